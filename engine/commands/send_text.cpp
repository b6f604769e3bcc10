// The paste of `keyboard.send` and `keyboard.ensend` through the clipboard.

#include <functional>

#include "engine/arguments.h"
#include "engine/commands/keyboard.h"
#include "engine/wait.h"
#include "platform/clipboard.h"

namespace engine {
namespace {

// Saves everything on the clipboard, puts the text there, presses Ctrl+V, and puts the
// saved contents back (or clears the clipboard when it held nothing): 100 ms before the
// text goes on the clipboard, 100 ms before the keys, 100 ms after them. What was saved
// goes back only while the clipboard still holds the pasted text: anything another
// program copied in the meantime stays.
void PasteText(RunContext& run, const std::function<QString()>& takeText) {
    const platform::ClipboardContents saved = platform::SaveClipboard();
    const QString text = takeText();  // a failure here has changed nothing
    WaitMs(100.0);
    platform::SetClipboardText(text);
    WaitMs(100.0);
    PressHotkey(run, QStringLiteral("\"ctrl\",\"v\""));
    WaitMs(100.0);
    if (platform::ClipboardStillHolds(text))
        platform::RestoreClipboard(saved);
}

const QString kColon = QStringLiteral(":");

}  // namespace

void SendTextByClipboard(RunContext& run, const QString& args) {
    PasteText(run, [&] { return GetArgument(run, args, kColon, 0, 1); });
}

void SendScrambledTextByClipboard(RunContext& run, const QString& args) {
    PasteText(run, [&] { return DescrambleText(GetArgument(run, args, kColon, 0, 1)); });
}

}  // namespace engine
