/*
 * Checks the engine's number conversions. ToNumber accepts only plain decimal text, with optional
 * blanks around it, a sign, a fraction and an exponent, and throws ScriptError for anything else.
 * ToInt32 rounds halves to the even neighbour, and the 16- and 32-bit conversions check their
 * range only after rounding.
 */
#include <gtest/gtest.h>

#include "tests/support/qt_print.h"

#include "engine/numbers.h"
#include "engine/script_error.h"

using namespace engine;

TEST(Numbers, AcceptsDecimalTextWithBlanksSignFractionAndExponent) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12}, {" 7 ", 7},    {"-3.5", -3.5},   {"+4", 4},  {".5", 0.5},
        {"5.", 5},  {"1e3", 1000}, {"2.5E-1", 0.25}, {"\t9", 9}, {"0010", 10},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ToNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

TEST(Numbers, RejectsEverythingElse) {
    // Hexadecimal, the words inf and nan, a decimal comma, inner blanks, full-width digits and
    // text of blanks only are all rejected.
    for (const char* text :
         {"", " ", "x", "1x", "1,5", "--1", "e3", "1e", ".", "0x10", "inf", "nan", "1 2", "１２"}) {
        EXPECT_THROW(ToNumber(QString::fromUtf8(text)), ScriptError) << text;
    }
}

TEST(Numbers, RoundsHalfToEven) {
    const struct {
        double in;
        int out;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2},  {-3.5, -4},
                 {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(ToInt32(c.in), c.out) << c.in;
}

TEST(Numbers, SixteenBitRangeIsCheckedAfterRounding) {
    EXPECT_EQ(ToInt16(QStringLiteral("32767")), 32767);
    EXPECT_EQ(ToInt16(QStringLiteral("32767.4")), 32767);
    EXPECT_EQ(ToInt16(QStringLiteral("-32768.5")), -32768);  // the half goes to the even -32768
    // 32767.5 is halfway between 32767 and 32768, and half-to-even picks 32768, one past the
    // 16-bit maximum, so the call throws.
    EXPECT_THROW(ToInt16(QStringLiteral("32767.5")), ScriptError);
    EXPECT_THROW(ToInt16(QStringLiteral("-32769")), ScriptError);
    EXPECT_EQ(ToInt32(QStringLiteral("2147483647")), 2147483647);
    EXPECT_THROW(ToInt32(QStringLiteral("2147483648")), ScriptError);
    // 1e300 is valid number text but lies far outside the 32-bit range.
    EXPECT_THROW(ToInt32(QStringLiteral("1e300")), ScriptError);
}
