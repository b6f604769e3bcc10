#pragma once

#include <QString>
#include <optional>

namespace engine {

// One line of a script taken apart into the three texts its handler gets.
struct Statement {
    QString word;
    QString sub;
    QString args;  // with every comma escape "_,_" replaced by the comma marker
};

// A line that is neither empty nor begins with "//" is a statement. Its head runs to the
// first blank (the space character only) when that blank is not the line's first
// character, and the arguments are everything after that blank, unchanged; otherwise the
// whole line is the head and the arguments are empty. A head with a "." gives its first
// piece as the word and its second as the sub-command (further pieces are ignored); a head
// without one is the word itself, with an empty sub-command.
std::optional<Statement> SplitStatement(const QString& line);

}  // namespace engine
