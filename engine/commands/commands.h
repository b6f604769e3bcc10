#pragma once

#include <QString>

#include "engine/run_context.h"

namespace engine {

// The handlers of the command words. Each takes the run's context and the statement's
// sub-command and argument text, returns nothing, stores its results in the run's
// variables and throws ScriptError for a failing step that it does not skip itself.
void RunMouseCommand(RunContext& run, const QString& sub, const QString& args);     // mouse.cpp
void RunKeyboardCommand(RunContext& run, const QString& sub, const QString& args);  // keyboard.cpp
void RunFileCommand(RunContext& run, const QString& sub, const QString& args);      // file.cpp
void RunNetCommand(RunContext& run, const QString& sub, const QString& args);       // net.cpp
void RunTextCommand(RunContext& run, const QString& sub, const QString& args);      // text.cpp
void RunSetCommand(RunContext& run, const QString& sub, const QString& args);       // set.cpp
void RunWebboxCommand(RunContext& run, const QString& sub, const QString& args);    // webbox.cpp
void RunTimeCommand(RunContext& run, const QString& sub, const QString& args);      // time.cpp
void RunWindowCommand(RunContext& run, const QString& sub, const QString& args);    // window.cpp
void RunPrintCommand(RunContext& run, const QString& sub, const QString& args);     // print.cpp
void RunOsCommand(RunContext& run, const QString& sub, const QString& args);        // os.cpp
void RunInputCommand(RunContext& run, const QString& sub, const QString& args);     // input.cpp

}  // namespace engine
