#pragma once

#include <QDateTime>
#include <cstdint>
#include <ctime>

namespace codec {

// DOS date and time fields as a local date and time. The fields are kept as they are: the
// result's time spec is UTC only so that no time-zone rule moves them. Both fields 0 give
// the zero date, 30 December 1899 00:00:00; fields out of range roll over into the next
// unit (month 13 is January of the next year).
QDateTime DosDateTimeToDate(uint16_t date, uint16_t time);

// A local date and time (its fields, as above) as a file time: converted to UTC with the
// offset from UTC in force now, whatever the offset on that date was.
struct timespec DateToFileTime(const QDateTime& local);

}  // namespace codec
