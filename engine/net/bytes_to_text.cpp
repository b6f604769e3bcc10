#include "engine/net/bytes_to_text.h"

#include <QStringDecoder>
#include <algorithm>

#include "engine/net/is_utf8.h"
#include "engine/net/strict_utf8_text.h"

namespace engine {

QString BytesToText(const QByteArray& bytes, QString recycled) {
    // Proper UTF-8 (the usual page) and ASCII take the quick road; what is left is decided
    // by IsUtf8's own, looser walk.
    if (bytes.size() >= 3) {
        if (auto text = StrictUtf8Text(bytes, std::move(recycled)))
            return *std::move(text);
    }
    if (IsUtf8(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8);  // the default flags drop a leading BOM
        return utf8.decode(bytes);
    }
    // "GB2312" is read as GB18030, which holds every GBK character and maps ASCII to itself.
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii)
        return QString::fromLatin1(bytes);
    QStringDecoder gb18030("GB18030");
    if (!gb18030.isValid())
        return QString::fromLatin1(bytes);
    return gb18030.decode(bytes);
}

}  // namespace engine
