/*
 * Converts DOS date and time bit fields to a QDateTime, and such a date back to a file time.
 */
#include "codec/dos_time.h"

#include <QTimeZone>

namespace codec {

QDateTime DosDateTimeToDate(uint16_t date, uint16_t time) {
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    if (date == 0 && time == 0)
        return zero;
    // Date bits 9-15 are years since 1980, 5-8 the month and 0-4 the day; time bits 11-15 are the
    // hour, 5-10 the minute and 0-4 the seconds halved (15 gives 30).
    const int year = 1980 + (date >> 9);
    const int month = (date >> 5) & 0x0F;
    const int day = date & 0x1F;
    const int hour = time >> 11;
    const int minute = (time >> 5) & 0x3F;
    const int second = (time & 0x1F) * 2;
    // Built up unit by unit, so that out-of-range fields carry over instead of failing.
    const QDate d = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return QDateTime(d, QTime(0, 0), Qt::UTC).addSecs(hour * 3600 + minute * 60 + second);
}

struct timespec DateToFileTime(const QDateTime& local) {
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    struct timespec ts;
    ts.tv_sec = static_cast<time_t>(local.toSecsSinceEpoch() - offset);
    ts.tv_nsec = 0;
    return ts;
}

}  // namespace codec
