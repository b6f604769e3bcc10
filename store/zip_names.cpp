/*
 * Turns the raw bytes of ZIP entry names and comments into text, and judges entry names. Bytes not
 * flagged as UTF-8 go through a decoder for the system locale's OEM code page, falling back to
 * Latin-1 when no decoder exists for it. IsUnsafeEntryName reads "/" as the only separator, which
 * is the form EntryNameFromText produces.
 */
#include "store/zip_names.h"

#include <QLocale>
#include <QStringDecoder>

namespace store {

const char* OemCodePageFor(const QLocale& locale) {
    return locale.language() == QLocale::Chinese ? "CP936" : "IBM437";
}

QString DecodeEntryText(const uint8_t* bytes, size_t length, const char* codePage) {
    const QByteArrayView view(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
    QStringDecoder decoder(codePage);
    // An unknown code page gives an invalid decoder. Latin-1 then maps each byte to one character,
    // so no byte is lost.
    if (!decoder.isValid())
        return QString::fromLatin1(view);
    return decoder.decode(view);
}

QString BytesToString(const uint8_t* bytes, size_t length, bool utf8) {
    if (length == 0)
        return {};
    if (utf8) {
        return QString::fromUtf8(reinterpret_cast<const char*>(bytes),
                                 static_cast<qsizetype>(length));
    }
    // Static, so the locale is read once, on the first call. A later change of locale does not
    // switch the code page.
    static const char* const codePage = OemCodePageFor(QLocale::system());
    return DecodeEntryText(bytes, length, codePage);
}

QString EntryNameFromText(QString text) {
    return text.replace(u'\\', u'/');
}

bool IsUnsafeEntryName(const QString& name) {
    if (name.startsWith(u'/') || name.contains(u':'))
        return true;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    // Only a whole component equal to ".." is refused. Names such as "a..b" or "..." pass.
    for (const QStringView part : QStringView(name).split(u'/')) {
        if (part == u"..")
            return true;
    }
    return false;
}

}  // namespace store
