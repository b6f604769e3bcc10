#pragma once

#include <QString>
#include <array>

namespace engine {

// The statement interpreter.
//
// A script is the list of its lines (`Run().runlist`). `opendo` runs a range of them: it
// skips comments ("//" at the start) and empty lines, splits each statement into word,
// sub-command and argument text, waits 10 ms (handling events) and hands the statement
// to the handler of its word. It also owns the parts of the language that steer the run:
// the input and tip pauses, `while` loops and the end of a run.
//
// One run at a time: a run is Running while any call of opendo is under way, Paused after
// a pause statement returned, Idle otherwise. A pause ends every enclosing call (loop
// passes included); the resume runs from the line after the pause to the script's last
// line. Loops nest: each call keeps a stack of the loops it is inside.

enum class RunPhase { Idle, Running, Paused };

RunPhase CurrentPhase();

// Runs lines `first` to `last` of the script. Both bounds are read once.
void opendo(int first, int last);

// Resumes a paused run from the resume line (runrange(0)) to the script's last line.
void ResumeRun();

// Drops a paused run: it will not resume; its variables stay until the next run ends.
void DropPausedRun();

// A command handler: sub-command and argument text (after the comma escape).
using Handler = void (*)(const QString& sub, const QString& args);

struct DispatchEntry {
    const char16_t* word;
    Handler handler;
};

// The handlers of the words, in the order they are compared. Tests swap entries for
// recorders.
std::array<DispatchEntry, 12>& DispatchTable();

}  // namespace engine
