#pragma once

#include <QString>

#include "engine/run_context.h"

namespace engine {

// The key routines of the keyboard commands. Keys go to whatever window has the keyboard
// focus. Codes are virtual-key codes (KeyNameToCode); code 0 sends nothing.

// Key down, then at once key up.
void TapKey(platform::Desktop& desktop, int code);
// A key list ("," separated; each item evaluated as field 0 of ":"): each key tapped in
// order, followed by 10 ms.
void PressKeys(RunContext& run, const QString& list);
// A key chord: every item of the list is evaluated first, then every key goes down in
// order, then every key goes up in the same order, with no waits. A list with an item that
// cannot be evaluated sends nothing, so no key is left held.
void PressHotkey(RunContext& run, const QString& list);
// Field 0 (":" separated) of the argument text names one key that goes down / up.
void PressNamedKey(RunContext& run, const QString& args);
void ReleaseNamedKey(RunContext& run, const QString& args);

// Pastes field 0 (":" separated) of the argument text into the focused window through the
// clipboard with Ctrl+V; see PasteText.
void SendTextByClipboard(RunContext& run, const QString& args);
// `keyboard.ensend`: the text is taken as for SendTextByClipboard and de-scrambled first.
void SendScrambledTextByClipboard(RunContext& run, const QString& args);

// The plain text of a scrambled text: after a 30-character header whose 11th and 27th
// characters give the key K (a decimal number from 0 to 255), each character's low byte
// XOR K. A key that is no such number throws ScriptError.
QString DescrambleText(const QString& text);

}  // namespace engine
