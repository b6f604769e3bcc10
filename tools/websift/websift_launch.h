#pragma once

#include <QString>
#include <QStringList>

#include "tools/keyword_list/keyword_program.h"

// websift started with a command line: a keyword, a blank and a query. Every entry of
// data.txt with that keyword is opened, its "{query}" replaced by the query.
namespace websift {

// The editor's settings for websift.
const keywordlist::KeywordProgram& Program();

// The addresses to open for `commandText`, in the order of `entryLines` (the non-empty
// lines of data.txt). The command text is lowercased, full-width commas become ",", and
// it is split at its first blank into the keyword and the query (a text without a blank
// is all query, with an empty keyword). Each "{query}", in any letter case, becomes the
// query as it stands: blanks kept, nothing encoded.
QStringList WebsiftTargets(const QString& commandText, const QStringList& entryLines);

// Opens the addresses for `commandText` from the list in `dataPath`.
void WebsiftLaunch(const QString& commandText, const QString& dataPath);

}  // namespace websift
