#pragma once

#include <QString>
#include <QStringList>

namespace engine {

// The shared state of one run, program-wide. It holds one run at a time; the interpreter
// (interpreter.h) decides when a run may start, pause, resume or end.
struct RunState {
    // Every line of the script being run, comments and empty lines included, so that an
    // item's index is the line's number counted from 0.
    QStringList runlist;
    // (0) first line to run, rewritten to the resume line of a pause; (1) last line of the
    // run; (2) 1 when the program was started with a script on its command line.
    int runrange[3] = {0, 0, 0};
    // (0) full path of the running script; (1) run mode: "jb" (script mode) or "bao"
    // (launcher).
    QString runinfo[2];
    // Name of the running workflow; empty in script mode.
    QString curapp;
    // Path of the file last dropped on the launcher's keyword box (shortcuts resolved).
    QString dragfile;
};

RunState& Run();

inline const QString kScriptMode = QStringLiteral("jb");
inline const QString kLauncherMode = QStringLiteral("bao");

}  // namespace engine
