#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace codec {

// Names and comments of ZIP entries as text: UTF-8 when the entry's flag bit 11 says so,
// otherwise the OEM code page of the locale (CP936 in a Chinese locale, CP437 in any
// other). Decoding comes first, so a byte that is the second half of a CP936 character
// is never taken for a "\".
QString BytesToString(const uint8_t* bytes, size_t length, bool utf8);

// The text of an entry's name field or comment field (`bytes`), in the first form that
// applies, as Info-ZIP unzip reads them on a UTF-8 system:
// - UTF-8 when the entry's flag bit 11 says so;
// - the UTF-8 text of the entry's Info-ZIP Unicode field (`unicodeFieldId`: 0x7075 for the
//   path, 0x6375 for the comment) when that field's CRC-32 of the raw bytes matches them
//   (a field left behind by a tool that renamed the entry does not);
// - UTF-8 when the entry was made on Unix or macOS (the high byte of "version made by"
//   is 3 or 19) and the bytes are valid UTF-8: Linux tools write the names as they are
//   on disk, without the flag;
// - otherwise the OEM code page (BytesToString).
QString EntryText(const uint8_t* bytes, size_t length, uint16_t flags, uint16_t versionMadeBy,
                  const QByteArray& extra, uint16_t unicodeFieldId);

// The data of the first extra field `id` among the extra fields `extra`; null when there
// is none. A field whose length runs past the end is not found, nor any after it.
QByteArrayView FindExtraField(const QByteArray& extra, uint16_t id);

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

}  // namespace codec
