#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// websift and keyopen are one template: what tells them apart.
namespace keywordlist {

struct KeywordProgram {
    QString title;               // the editor's title, and the title of its messages
    QString helpQuery;           // query of the help page on the maker's web host
    QString emptyTargetMessage;  // shown when OK finds the second box empty
    QString lineBreakMessage;    // shown when OK finds a line break in the second box
    bool targetNeedsQuery;       // OK refuses a target without "{query}"
};

// The help page of `program`: an http address on the maker's web host.
QString HelpPageAddress(const KeywordProgram& program);

// Started with a command line, the program runs `launch` with the command text (its
// arguments joined by blanks) and the path of its data.txt, and ends; it needs no display
// then. Started without one, it shows the keyword-list editor until the editor closes.
// Returns the exit code.
using Launch = std::function<void(const QString& commandText, const QString& dataPath)>;
int RunKeywordProgram(int argc, char** argv, const KeywordProgram& program, const Launch& launch);

// The launch of both programs: opens, in order, every target `targets` gives for
// `commandText` and the entries of `dataPath`.
using Targets = QStringList (*)(const QString& commandText, const QStringList& entryLines);
void OpenTargets(const QString& commandText, const QString& dataPath, Targets targets);

}  // namespace keywordlist
