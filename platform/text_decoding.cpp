#include "platform/text_decoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

TextEncoding EncodingOf(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);  // the decoding runs when it is converted
    (void)text;
    return utf8.hasError() ? TextEncoding::Gb18030 : TextEncoding::Utf8;
}

QString DecodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);  // the default flags drop a leading BOM
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb18030("GB18030");
    if (gb18030.isValid())
        return gb18030.decode(bytes);
    return QString::fromLatin1(bytes);
}

QByteArray EncodeText(const QString& text, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8)
        return text.toUtf8();
    QStringEncoder gb18030("GB18030");
    if (gb18030.isValid())
        return gb18030.encode(text);
    return text.toLatin1();
}

}  // namespace platform
