/*
 * Parses six hexadecimal digits into an Rgb, one pair per channel, and throws ScriptError for any
 * other text.
 */
#include "engine/search/colour_text.h"

#include "engine/script_error.h"

namespace engine {
namespace {

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

}  // namespace

Rgb ParseColourText(const QString& text) {
    int value[6];
    // ok starts false for any other length, so the loop never reads past the text.
    bool ok = text.size() == 6;
    for (int i = 0; ok && i < 6; ++i) {
        value[i] = HexDigit(text.at(i));
        ok = value[i] >= 0;
    }
    if (!ok) {
        throw ScriptError(
            QStringLiteral("\"%1\" is not a colour of six hexadecimal digits").arg(text));
    }
    // Each pair is the high digit times 16 plus the low: "58" gives 5 * 16 + 8 = 88.
    return {value[0] * 16 + value[1], value[2] * 16 + value[3], value[4] * 16 + value[5]};
}

}  // namespace engine
