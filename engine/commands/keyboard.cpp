/*
 * Runs the keyboard word's sub-commands, picked by exact, case-sensitive name, through the key
 * routines and the clipboard paste. Any other name is only traced and sends no key.
 */
#include "engine/commands/keyboard.h"
#include "engine/commands/commands.h"
#include "engine/trace.h"

namespace engine {

void RunKeyboardCommand(RunContext& run, const QString& sub, const QString& args) {
    if (sub == u"hotkey") {
        PressHotkey(run, args);
    } else if (sub == u"key") {
        PressKeys(run, args);
    } else if (sub == u"send") {
        SendTextByClipboard(run, args);
    } else if (sub == u"ensend") {
        // ensend de-scrambles the evaluated text before the paste.
        SendScrambledTextByClipboard(run, args);
    } else if (sub == u"key_down") {
        PressNamedKey(run, args);
    } else if (sub == u"key_up") {
        ReleaseNamedKey(run, args);
    } else {
        TraceUnknownSubCommand(u"keyboard", sub);
    }
}

}  // namespace engine
