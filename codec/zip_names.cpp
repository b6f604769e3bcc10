/*
 * Turns the raw name and comment bytes of ZIP entries into text, and judges entry names. EntryText
 * tries the UTF-8 flag, then a Unicode extra field located by FindExtraField and checked by
 * CRC-32, then strict UTF-8 for Unix or macOS makers, and last BytesToString, whose code page is
 * chosen from the system locale once per process. IsUnsafeEntryName splits only on "/", the form
 * EntryNameFromText gives.
 */
#include "codec/zip_names.h"

#include <QLocale>
#include <QStringDecoder>

#include "codec/crc32.h"

namespace codec {

namespace {

constexpr uint16_t kUtf8Flag = 0x0800;
constexpr uint8_t kHostUnix = 3;
constexpr uint8_t kHostMac = 19;

// Little-endian, as ZIP fields are; reads two bytes without bounds checks, so every caller must
// already know they exist.
uint16_t U16(const char* p) {
    return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
}

// The UTF-8 text of `bytes`, or a null text when they are not valid UTF-8.
QString StrictUtf8(QByteArrayView bytes) {
    // Stateless decoding with hasError turns any invalid sequence into a null text instead of
    // replacement characters, which the callers test with isNull.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

}  // namespace

QByteArrayView FindExtraField(const QByteArray& extra, uint16_t id) {
    qsizetype at = 0;
    // Each field is a 4-byte header (id, length) then its data; with 9 bytes of extra, a first
    // field of length 5 is read whole, one of length 6 ends the walk.
    while (extra.size() - at >= 4) {
        const uint16_t fieldId = U16(extra.constData() + at);
        const uint16_t length = U16(extra.constData() + at + 2);
        if (extra.size() - at - 4 < length)
            break;
        if (fieldId == id)
            return QByteArrayView(extra.constData() + at + 4, length);
        at += 4 + length;
    }
    return {};
}

// Format notes: both Info-ZIP Unicode fields hold a version byte (1), the CRC-32 of the
// standard field's bytes (4 bytes), then the UTF-8 text to the end of the field.
QString EntryText(const uint8_t* bytes, size_t length, uint16_t flags, uint16_t versionMadeBy,
                  const QByteArray& extra, uint16_t unicodeFieldId) {
    if (flags & kUtf8Flag)
        return BytesToString(bytes, length, true);
    const QByteArrayView field = FindExtraField(extra, unicodeFieldId);
    if (field.size() >= 5 && field[0] == 1) {
        // The CRC is stored little-endian; reading the low half at offset 1 and the high half at
        // offset 3 rebuilds it.
        const uint32_t crc = static_cast<uint32_t>(U16(field.data() + 1)) |
                             static_cast<uint32_t>(U16(field.data() + 3)) << 16;
        if (crc == Crc32(0, bytes, length)) {
            const QString text = StrictUtf8(field.sliced(5));
            if (!text.isNull())
                return text;
        }
    }
    const uint8_t host = static_cast<uint8_t>(versionMadeBy >> 8);
    if (length > 0 && (host == kHostUnix || host == kHostMac)) {
        const QString text = StrictUtf8(
            QByteArrayView(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length)));
        if (!text.isNull())
            return text;
    }
    return BytesToString(bytes, length, false);
}

const char* OemCodePageFor(const QLocale& locale) {
    // Any language other than Chinese, whatever its territory, gets IBM437.
    return locale.language() == QLocale::Chinese ? "CP936" : "IBM437";
}

QString DecodeEntryText(const uint8_t* bytes, size_t length, const char* codePage) {
    const QByteArrayView view(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
    QStringDecoder decoder(codePage);
    // A code page this Qt build cannot decode falls back to Latin-1, one character per byte.
    if (!decoder.isValid())
        return QString::fromLatin1(view);
    return decoder.decode(view);
}

QString BytesToString(const uint8_t* bytes, size_t length, bool utf8) {
    // Empty bytes give a null text.
    if (length == 0)
        return {};
    if (utf8) {
        return QString::fromUtf8(reinterpret_cast<const char*>(bytes),
                                 static_cast<qsizetype>(length));
    }
    // Static, so the system locale is read at the first non-UTF-8 call only; later locale changes
    // do not alter it.
    static const char* const codePage = OemCodePageFor(QLocale::system());
    return DecodeEntryText(bytes, length, codePage);
}

QString EntryNameFromText(QString text) {
    return text.replace(u'\\', u'/');
}

bool IsUnsafeEntryName(const QString& name) {
    // Any colon is refused, not only one after a drive letter.
    if (name.startsWith(u'/') || name.contains(u':'))
        return true;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    // Only an exact ".." part is refused: "..." and "a..b" pass, and empty parts from "a//b" are
    // allowed.
    for (const QStringView part : QStringView(name).split(u'/')) {
        if (part == u"..")
            return true;
    }
    return false;
}

}  // namespace codec
