#pragma once

#include <QString>
#include <cstdint>

namespace engine {

// One conversion of text to numbers for the whole engine: decimal text with optional
// surrounding blanks, an optional sign, fraction and exponent ("12", " -3.5 ", "1e3",
// ".5"). Anything else, the empty text included, throws ScriptError (type mismatch).
// Independent of the C locale.
double ToNumber(const QString& text);

// Rounds to the nearest integer, a half to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// Whole numbers: the value rounded half to even, then range-checked; out of range throws
// ScriptError (overflow).
std::int16_t ToInt16(double value);
std::int32_t ToInt32(double value);
std::int16_t ToInt16(const QString& text);
std::int32_t ToInt32(const QString& text);

}  // namespace engine
