// The key routines of the keyboard commands.

#include <QStringList>
#include <vector>

#include "engine/arguments.h"
#include "engine/commands/key_names.h"
#include "engine/commands/keyboard.h"
#include "engine/wait.h"
#include "platform/keyboard.h"

namespace engine {
namespace {

const QString kColon = QStringLiteral(":");

// Key lists are cut at every "," before the items are evaluated, quotes notwithstanding.
QStringList Items(const QString& list) {
    return list.split(u',', Qt::KeepEmptyParts);
}

int ItemCode(RunContext& run, const QString& item) {
    return KeyNameToCode(GetArgument(run, item, kColon, 0, 1));
}

}  // namespace

void TapKey(int code) {
    platform::keyboard::KeyDown(code);
    platform::keyboard::KeyUp(code);
}

void PressKeys(RunContext& run, const QString& list) {
    for (const QString& item : Items(list)) {
        TapKey(ItemCode(run, item));
        WaitMs(10.0);
    }
}

void PressHotkey(RunContext& run, const QString& list) {
    std::vector<int> codes;
    for (const QString& item : Items(list))
        codes.push_back(ItemCode(run, item));
    for (int code : codes)
        platform::keyboard::KeyDown(code);
    for (int code : codes)
        platform::keyboard::KeyUp(code);
}

void PressNamedKey(RunContext& run, const QString& args) {
    platform::keyboard::KeyDown(KeyNameToCode(GetArgument(run, args, kColon, 0, 1)));
}

void ReleaseNamedKey(RunContext& run, const QString& args) {
    platform::keyboard::KeyUp(KeyNameToCode(GetArgument(run, args, kColon, 0, 1)));
}

}  // namespace engine
