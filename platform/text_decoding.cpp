#include "platform/text_decoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {

// Decodes as UTF-8 and tells whether the bytes are UTF-8. A character cut at the end is
// held back, not counted as an error: the decoder waits for the rest of it.
bool IsUtf8(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);  // the decoding runs when it is converted
    (void)text;
    return !utf8.hasError();
}

// The first bytes of `bytes` that continue a UTF-8 character begun before them (at most
// three).
qsizetype ContinuationBytes(const QByteArray& bytes) {
    qsizetype n = 0;
    while (n < 3 && n < bytes.size() && (uchar(bytes[n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

}  // namespace

TextEncoding EncodingOf(const QByteArray& bytes) {
    return IsUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Gb18030;
}

TextEncoding EncodingOfParts(const QByteArray& head, const QByteArray& tail) {
    const bool utf8 = IsUtf8(head) && IsUtf8(QByteArrayView(tail).sliced(ContinuationBytes(tail)));
    return utf8 ? TextEncoding::Utf8 : TextEncoding::Gb18030;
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

std::optional<QByteArray> EncodeExactly(const QString& text, TextEncoding encoding) {
    const QByteArray bytes = EncodeText(text, encoding);
    // Read back as it would be read within a file: a byte-order mark is a character here.
    const auto flags = QStringConverter::Flag::ConvertInitialBom;
    const bool gb18030 = encoding == TextEncoding::Gb18030;
    QStringDecoder decoder =
        gb18030 ? QStringDecoder("GB18030", flags) : QStringDecoder(QStringDecoder::Utf8, flags);
    const QString back = decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
    if (decoder.hasError() || back != text)
        return std::nullopt;
    return bytes;
}

std::vector<TextLine> DecodeLines(const QByteArray& bytes, TextEncoding encoding,
                                  bool* unreadable) {
    // One decoder runs over the lines in order, as over the whole text: a byte-order mark
    // is dropped at the start only, and a byte it cannot read is read the same way.
    QStringDecoder decoder = encoding == TextEncoding::Utf8 ? QStringDecoder(QStringDecoder::Utf8)
                                                            : QStringDecoder("GB18030");
    std::vector<TextLine> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        const qsizetype end = lf < 0 ? bytes.size() : lf + 1;
        TextLine line;
        line.bytes = bytes.mid(start, end - start);
        line.text = decoder.isValid() ? QString(decoder.decode(line.bytes))
                                      : QString::fromLatin1(line.bytes);
        lines.push_back(std::move(line));
        start = end;
    }
    if (unreadable)
        *unreadable = decoder.isValid() && decoder.hasError();
    return lines;
}

}  // namespace platform
