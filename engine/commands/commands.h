#pragma once

#include <QString>

namespace engine {

// The handlers of the command words. Each takes the statement's sub-command and argument
// text, returns nothing, stores its results in the script variables and throws
// ScriptError for a failing step that it does not skip itself.
void RunMouseCommand(const QString& sub, const QString& args);     // mouse.cpp
void RunKeyboardCommand(const QString& sub, const QString& args);  // keyboard.cpp
void RunFileCommand(const QString& sub, const QString& args);      // file.cpp
void RunNetCommand(const QString& sub, const QString& args);       // net.cpp
void RunTextCommand(const QString& sub, const QString& args);      // text.cpp
void RunSetCommand(const QString& sub, const QString& args);       // set.cpp
void RunWebboxCommand(const QString& sub, const QString& args);    // webbox.cpp
void RunTimeCommand(const QString& sub, const QString& args);      // time.cpp
void RunWindowCommand(const QString& sub, const QString& args);    // window.cpp
void RunPrintCommand(const QString& sub, const QString& args);     // print.cpp
void RunOsCommand(const QString& sub, const QString& args);        // os.cpp
void RunInputCommand(const QString& sub, const QString& args);     // input.cpp

}  // namespace engine
