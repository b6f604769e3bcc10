#include "engine/commands/os.h"
#include "engine/arguments.h"
#include "engine/commands/commands.h"
#include "engine/commands/window.h"
#include "engine/host.h"
#include "engine/script_error.h"
#include "engine/search/find_act.h"
#include "engine/trace.h"
#include "platform/clipboard.h"
#include "platform/session.h"

namespace engine {
namespace {

using platform::session::Action;

const QString kComma = QStringLiteral(",");

// The shutdown commands fail their statement when their program cannot be started.
void StartOrFail(Action action) {
    if (!platform::session::Run(action)) {
        throw ScriptError(
            QStringLiteral("cannot start the %1 command").arg(platform::session::Word(action)));
    }
}

}  // namespace

void LockScreen() {
    platform::session::Run(Action::Lock);
}

void TurnOffMonitor(RunContext& run) {
    run.host().loadTrayWindow();
    platform::session::Run(Action::MonitorOff);
}

void LogOff() {
    StartOrFail(Action::LogOff);
}
void ShutDown() {
    StartOrFail(Action::ShutDown);
}
void Restart() {
    StartOrFail(Action::Restart);
}

// The os word. The interpreter pauses the run after `os.tips`.
void RunOsCommand(RunContext& run, const QString& sub, const QString& args) {
    if (sub == u"find_pic") {
        FindPictureAndAct(run, args);
    } else if (sub == u"find_color") {
        FindColorAndAct(run, args);
    } else if (sub == u"set_clipboard") {
        // Emptied first: an argument that reads the clipboard reads it empty.
        platform::ClearClipboard();
        platform::SetClipboardText(GetArgument(run, args, kComma, 0, 1));
    } else if (sub == u"get_clipboard") {
        const QString name = GetArgument(run, args, kComma, 0, 1);
        run.variables.set(name, platform::ClipboardText());
    } else if (sub == u"tips") {
        run.host().showTip(GetArgument(run, args, QStringLiteral(":"), 0, 0));
    } else if (sub == u"lock_screen") {
        LockScreen();
    } else if (sub == u"off_monitor") {
        TurnOffMonitor(run);
    } else if (sub == u"log_off") {
        LogOff();
    } else if (sub == u"shut_down") {
        ShutDown();
    } else if (sub == u"restart") {
        Restart();
    } else if (sub == u"窗口最小化") {
        // The raw argument text is the title: not evaluated, quotes and all.
        if (const WindowHandle handle = FindWindowByTitle(run.desktop(), args))
            MinimizeWindow(run.desktop(), handle);
    } else {
        TraceUnknownSubCommand(u"os", sub);
    }
}

}  // namespace engine
