// The key routines of the keyboard commands.

#include <QStringList>
#include <vector>

#include "engine/arguments.h"
#include "engine/commands/key_names.h"
#include "engine/commands/keyboard.h"
#include "engine/current_desktop.h"
#include "engine/wait.h"

namespace engine {
namespace {

const QString kColon = QStringLiteral(":");

// Key lists are cut at every "," before the items are evaluated, quotes notwithstanding.
QStringList Items(const QString& list) {
    return list.split(u',', Qt::KeepEmptyParts);
}

int ItemCode(const QString& item) {
    return KeyNameToCode(GetArgument(item, kColon, 0, 1));
}

}  // namespace

void TapKey(int code) {
    platform::Desktop& desktop = CurrentDesktop();
    desktop.keyDown(code);
    desktop.keyUp(code);
}

void PressKeys(const QString& list) {
    for (const QString& item : Items(list)) {
        TapKey(ItemCode(item));
        WaitMs(10.0);
    }
}

void PressHotkey(const QString& list) {
    std::vector<int> codes;
    for (const QString& item : Items(list))
        codes.push_back(ItemCode(item));
    platform::Desktop& desktop = CurrentDesktop();
    for (int code : codes)
        desktop.keyDown(code);
    for (int code : codes)
        desktop.keyUp(code);
}

void PressNamedKey(const QString& args) {
    CurrentDesktop().keyDown(KeyNameToCode(GetArgument(args, kColon, 0, 1)));
}

void ReleaseNamedKey(const QString& args) {
    CurrentDesktop().keyUp(KeyNameToCode(GetArgument(args, kColon, 0, 1)));
}

}  // namespace engine
