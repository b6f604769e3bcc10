#pragma once

#include <QLocale>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace store {

// Names and comments of ZIP entries as text: UTF-8 when the entry's flag bit 11 says so,
// otherwise the OEM code page of the locale (CP936 in a Chinese locale, CP437 in any
// other). Decoding comes first, so a byte that is the second half of a CP936 character
// is never taken for a "\".
QString BytesToString(const uint8_t* bytes, size_t length, bool utf8);

// The OEM code page of a locale, as the reader uses it.
const char* OemCodePageFor(const QLocale& locale);
// Bytes decoded from the code page `codePage`.
QString DecodeEntryText(const uint8_t* bytes, size_t length, const char* codePage);

// A name with "\" turned into "/", the separator of entry names here.
QString EntryNameFromText(QString text);

// Whether an entry name (separated by "/") could lead outside the target folder or to a
// name no folder should hold: a leading "/", a ":" (drive letters), a ".." component, a
// NUL or another control character.
bool IsUnsafeEntryName(const QString& name);

}  // namespace store
