#include "engine/numbers.h"

#include <cfenv>
#include <cmath>

#include "engine/script_error.h"

namespace engine {
namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

[[noreturn]] void Mismatch(const QString& text) {
    throw ScriptError(QStringLiteral("Type mismatch: \"%1\" is no number").arg(text));
}

// Checks the shape of a decimal number: sign, digits, optional point and digits, optional
// exponent. At least one digit must stand before the exponent.
bool IsDecimal(QStringView s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    // The test unicode() < 128 keeps digits to ASCII 0-9, since isDigit alone also takes the
    // digits of other scripts.
    while (i < n && s[i].isDigit() && s[i].unicode() < 128)
        ++i, ++digits;
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i].unicode() < 128 && s[i].isDigit())
            ++i, ++digits;
    }
    // The count covers both sides of the point, so ".5" and "5." pass but "." or "-" alone fail.
    if (digits == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        qsizetype exp = 0;
        while (i < n && s[i].unicode() < 128 && s[i].isDigit())
            ++i, ++exp;
        // An exponent mark needs at least one digit after it: "1e" and "1e+" fail.
        if (exp == 0)
            return false;
    }
    // Anything left over, as in "12a" or "1.2.3", fails the shape.
    return i == n;
}

}  // namespace

double ToNumber(const QString& text) {
    qsizetype a = 0, b = text.size();
    while (a < b && IsBlank(text[a]))
        ++a;
    while (b > a && IsBlank(text[b - 1]))
        --b;
    QStringView core = QStringView(text).mid(a, b - a);
    if (!IsDecimal(core))
        Mismatch(text);
    bool ok = false;
    double value = core.toDouble(&ok);  // QString::toDouble always uses the C locale
    if (!ok || !std::isfinite(value)) {
        throw ScriptError(QStringLiteral("Overflow"));
    }
    return value;
}

double RoundHalfEven(double value) {
    // nearbyint rounds in the current mode; the default mode is to nearest, ties to even.
    const int saved = std::fegetround();
    // The mode is switched only when it differs and is put back after, so the caller's rounding
    // mode is left as found.
    if (saved != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    double r = std::nearbyint(value);
    if (saved != FE_TONEAREST)
        std::fesetround(saved);
    return r;
}

std::int16_t ToInt16(double value) {
    double r = RoundHalfEven(value);
    // Written negated so that NaN, whose comparisons are all false, also overflows. For example,
    // 32767.5 rounds to 32768 and overflows, while 32766.5 rounds to 32766.
    if (!(r >= -32768.0 && r <= 32767.0)) {
        throw ScriptError(QStringLiteral("Overflow"));
    }
    return static_cast<std::int16_t>(r);
}

std::int32_t ToInt32(double value) {
    double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
        throw ScriptError(QStringLiteral("Overflow"));
    }
    return static_cast<std::int32_t>(r);
}

std::int16_t ToInt16(const QString& text) {
    return ToInt16(ToNumber(text));
}
std::int32_t ToInt32(const QString& text) {
    return ToInt32(ToNumber(text));
}

}  // namespace engine
