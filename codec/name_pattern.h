#pragma once

#include <QString>

namespace codec {

// Whether `text` matches `pattern`: "?" one character, "*" any run of characters (none
// too), "#" one digit, "[list]" one character of the list and "[!list]" one character not
// in it, where a list may hold ranges such as "a-z". Characters are compared exactly. A
// pattern with an unclosed "[" matches nothing.
bool MatchesNamePattern(QStringView text, QStringView pattern);

}  // namespace codec
