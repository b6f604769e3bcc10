#pragma once

#include <QString>
#include <QStringView>

// The statement trace (the category tarnevik.engine, see platform/trace.h): each statement
// as it runs, with its line number as an editor shows it (the first line is 1), and for a
// statement that did nothing or failed, one line saying why; a statement whose argument is
// likely not what was meant gets a note:
//
//   tarnevik: line 3: fiel.save "/tmp/x.txt","line"
//   tarnevik: line 3: did nothing: unknown word "fiel"
//   tarnevik: line 4: time.sleep "half"
//   tarnevik: line 4: failed: Type mismatch: "half" is no number
//   tarnevik: line 5: set.name world
//   tarnevik: line 5: note: the bare word world is an empty text (a text is written ...)
//
// Handlers and the helpers they call say why through TraceWhy and TraceNote; the
// interpreter prints what was said when the statement is done. Arguments named there show
// as the script wrote them (a comma escape as "_,_"), and a line longer than a few hundred
// characters shows only its start and its end.
namespace engine {

// True while the statement trace is on: the work of finding out why is done only then.
bool TraceOn();

// Why the statement being run does nothing, or not what it was asked, in words: "file.save
// could not write /x/y.txt: No such file or directory". Each distinct reason of a
// statement is printed once. Nothing happens while the trace is off or outside a
// statement.
void TraceWhy(const QString& why);

// How an argument of the statement being run was read, when that is likely not what the
// script meant (a bare word, an unclosed quote); printed as a note, with `hint` (what to
// write instead) once after the notes of the statement.
void TraceNote(const QString& note, const QString& hint = QString());

// Handlers: `sub` is none of the sub-commands of `word`, so the statement does nothing.
void TraceUnknownSubCommand(QStringView word, const QString& sub);

// The interpreter: a statement at `index` (the script line counted from 0) starts, or is
// done; `failure` is the reason it was abandoned, empty when it was not. Statements nest:
// a loop's passes run inside its `while.end`.
void TraceStatementStart(int index, const QString& line);
void TraceStatementEnd(const QString& failure = QString());

}  // namespace engine
