// The key routines of the keyboard commands.

#include <QStringList>
#include <vector>

#include "engine/arguments.h"
#include "engine/commands/key_names.h"
#include "engine/commands/keyboard.h"
#include "engine/wait.h"

namespace engine {
namespace {

const QString kColon = QStringLiteral(":");

// Key lists are cut at every "," before the items are evaluated, quotes notwithstanding.
QStringList Items(const QString& list) {
    // KeepEmptyParts keeps an empty item, so "a,,b" gives three items and the middle one is still
    // evaluated and sent like the others.
    return list.split(u',', Qt::KeepEmptyParts);
}

// Only field 0 of the item, cut at ":", names the key; "ctrl:x" is evaluated as ctrl.
int ItemCode(RunContext& run, const QString& item) {
    return KeyNameToCode(GetArgument(run, item, kColon, 0, 1));
}

}  // namespace

void TapKey(platform::Desktop& desktop, int code) {
    desktop.keyDown(code);
    desktop.keyUp(code);
}

void PressKeys(RunContext& run, const QString& list) {
    for (const QString& item : Items(list)) {
        TapKey(run.desktop(), ItemCode(run, item));
        // The pause follows every tap, the last one included, so a list of n keys takes at least n
        // times 10 ms.
        WaitMs(10.0);
    }
}

void PressHotkey(RunContext& run, const QString& list) {
    std::vector<int> codes;
    for (const QString& item : Items(list))
        codes.push_back(ItemCode(run, item));
    platform::Desktop& desktop = run.desktop();
    // Release follows press order, not the reverse: for "ctrl","v" the events are ctrl down, v
    // down, ctrl up, v up.
    for (int code : codes)
        desktop.keyDown(code);
    for (int code : codes)
        desktop.keyUp(code);
}

void PressNamedKey(RunContext& run, const QString& args) {
    run.desktop().keyDown(KeyNameToCode(GetArgument(run, args, kColon, 0, 1)));
}

void ReleaseNamedKey(RunContext& run, const QString& args) {
    run.desktop().keyUp(KeyNameToCode(GetArgument(run, args, kColon, 0, 1)));
}

}  // namespace engine
