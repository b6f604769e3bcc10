/*
 * Tests EvalJavaScript, which takes source text, the name of a callable and an argument list
 * written as JavaScript, and returns the call's result as a QString. It checks how source and
 * arguments are prepared, that the engine offers nothing beyond the language itself, and how
 * numbers become text. Numbers keep at most 15 significant digits, negative zero prints as 0, and
 * from 1e21 up exponent form is used, with a sign and at least two exponent digits.
 */
#include <gtest/gtest.h>

#include "engine/js/eval_javascript.h"
#include "engine/script_error.h"

// Lets googletest print QString values readably when an expectation fails.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using engine::EvalJavaScript;

TEST(EvalJavaScript, CallText) {
    // CR LF pairs go, wherever they stand; "\" in the arguments reads as "/".
    EXPECT_EQ(EvalJavaScript(QStringLiteral("function f(){return 'x'}\r\n"), QStringLiteral("f"),
                             QString()),
              QStringLiteral("x"));
    // 'a\r\nb' would be 4 characters long; the result 2 shows the CR LF pair is dropped even
    // inside a string literal.
    EXPECT_EQ(EvalJavaScript(QStringLiteral("function f(s){return s.length}"), QStringLiteral("f"),
                             QStringLiteral("'a\r\nb'")),
              QStringLiteral("2"));
    EXPECT_EQ(EvalJavaScript(QStringLiteral("function f(s){return s}"), QStringLiteral("f"),
                             QStringLiteral("'C:\\dir\\f.txt'")),
              QStringLiteral("C:/dir/f.txt"));
    // The function may be any callable the language knows.
    EXPECT_EQ(EvalJavaScript(QString(), QStringLiteral("Math.max"), QStringLiteral("1,7,3")),
              QStringLiteral("7"));
}

TEST(EvalJavaScript, EngineIsBare) {
    // Each host name goes through typeof, so a missing one gives "undefined" instead of throwing a
    // ReferenceError.
    EXPECT_EQ(EvalJavaScript(QString(), QStringLiteral("String"),
                             QStringLiteral("[typeof console, typeof print, typeof Qt, "
                                            "typeof XMLHttpRequest, typeof require, "
                                            "typeof gc].join()")),
              QStringLiteral("undefined,undefined,undefined,undefined,undefined,undefined"));
}

TEST(EvalJavaScript, NumbersAsText) {
    const struct {
        const char* expression;
        const char* text;
    } cases[] = {
        {"3", "3"},
        {"-42", "-42"},
        {"-0", "0"},
        {"0.1+0.2", "0.3"},
        {"1/3", "0.333333333333333"},
        {"2/3", "0.666666666666667"},
        {"2147483648", "2147483648"},
        {"1e20", "100000000000000000000"},
        {"1e21", "1E+21"},
        {"1.5e-7", "1.5E-07"},
        {"123.456", "123.456"},
        {"1/0", "Infinity"},
        {"0/0", "NaN"},
    };
    for (const auto& c : cases) {
        // Each expression becomes the return value of f, so the formatting under test applies to
        // the number the call returns.
        EXPECT_EQ(EvalJavaScript(
                      QStringLiteral("function f(){return %1}").arg(QLatin1String(c.expression)),
                      QStringLiteral("f"), QString()),
                  QLatin1String(c.text))
            << c.expression;
    }
}

}  // namespace
