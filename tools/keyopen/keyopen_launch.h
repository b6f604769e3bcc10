#pragma once

#include <QString>
#include <QStringList>

#include "tools/keyword_list/keyword_program.h"

// keyopen started with a command line: one key, or several separated by ",". The target
// of every entry of data.txt whose keyword is a key is opened.
namespace keyopen {

// The editor's settings for keyopen (and keyopen2).
const keywordlist::KeywordProgram& Program();

// The targets to open for `commandText`, in the order of `entryLines` (the non-empty lines
// of data.txt). The command text is lowercased and nothing else: blanks are kept, and
// when it holds "," its parts, empty ones included, are the keys. An entry is opened once
// for every key that is its keyword.
QStringList KeyopenTargets(const QString& commandText, const QStringList& entryLines);

// Opens the targets for `commandText` from the list in `dataPath`.
void KeyopenLaunch(const QString& commandText, const QString& dataPath);

}  // namespace keyopen
