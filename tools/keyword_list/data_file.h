#pragma once

#include <QString>
#include <QStringList>

class QListWidget;

// data.txt, the keyword list of websift and keyopen, kept beside the program: one entry
// per line, the keyword, ":" and the target. Lines are read at their first ":", so a target
// may hold ":" (addresses do) and a keyword cannot. Written as UTF-8 with CR LF after each
// line; read as UTF-8, or GB18030 for lists written on legacy systems.
namespace keywordlist {

// The data.txt beside the running program.
QString DataFilePath();

// Side "l": the text before the first ":" (empty when there is none); side "r": the text
// after it (the whole text when there is none); any other side: empty.
QString SplitAtColon(const QString& text, const QString& side);

// The whole text of a file. Mode 1 puts CR LF before every line (the text begins with
// CR LF); mode 0 joins the lines with nothing between them. An unreadable file gives "".
QString LoadTextFile(const QString& path, int mode);

// Adds every line of a file, empty ones included, to the end of `list`; a file that
// cannot be opened adds nothing.
void LoadListFromFile(const QString& path, QListWidget* list);

// The non-empty lines of a file, in order: the entries the launches go through.
QStringList EntryLines(const QString& path);

// Whether an entry's keyword is `key`, a key taken from a lowercased command line.
// Keywords are stored as typed; a keyword typed with capitals is found by its lowercase
// command as well.
bool KeywordMatches(const QString& entryKeyword, const QString& key);

// Writes `entries` in order, each followed by CR LF (no entry: CR LF alone), replacing the
// file whole; an entry that is a line of the file keeps the bytes it has there, so a byte
// of a legacy list that no code page reads survives on the lines not changed. On failure
// (a changed entry the file's code page cannot hold included) the old file stays and
// `error` says why.
bool SaveEntries(const QString& path, const QStringList& entries, QString* error);

}  // namespace keywordlist
