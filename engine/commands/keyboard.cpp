#include "engine/commands/keyboard.h"
#include "engine/commands/commands.h"
#include "engine/trace.h"

namespace engine {

void RunKeyboardCommand(const QString& sub, const QString& args) {
    if (sub == u"hotkey") {
        PressHotkey(args);
    } else if (sub == u"key") {
        PressKeys(args);
    } else if (sub == u"send") {
        SendTextByClipboard(args);
    } else if (sub == u"ensend") {
        SendScrambledTextByClipboard(args);
    } else if (sub == u"key_down") {
        PressNamedKey(args);
    } else if (sub == u"key_up") {
        ReleaseNamedKey(args);
    } else {
        TraceUnknownSubCommand(u"keyboard", sub);
    }
}

}  // namespace engine
