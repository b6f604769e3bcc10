/*
 * Splits one script line into its word, sub-command and arguments, as statement.h describes, then
 * replaces each "_,_" in the arguments with the comma marker.
 */
#include "engine/statement.h"

#include "engine/arguments.h"

namespace engine {

std::optional<Statement> SplitStatement(const QString& line) {
    if (line.isEmpty() || line.startsWith(u"//"))
        return std::nullopt;
    Statement statement;
    const qsizetype blank = line.indexOf(u' ');
    QString head = line;
    // A blank at index 0 does not split: " a" keeps " a" as the word and has no arguments.
    if (blank >= 1) {
        head = line.left(blank);
        statement.args = line.mid(blank + 1);
    }
    statement.word = head;
    const qsizetype dot = head.indexOf(u'.');
    if (dot >= 0) {
        statement.word = head.left(dot);
        const qsizetype next = head.indexOf(u'.', dot + 1);
        // For the head "a.b.c", dot is 1 and next is 3, so sub is "b"; with no second dot, the
        // sub-command runs to the end of the head.
        statement.sub = head.mid(dot + 1, next < 0 ? -1 : next - dot - 1);
    }
    statement.args.replace(QStringLiteral("_,_"), kCommaMarker);
    return statement;
}

}  // namespace engine
