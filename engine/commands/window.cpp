/*
 * Runs `window.get` and `window.set`. Field 0 names the operation, field 1 a window handle given
 * as a number (or, for two get operations, a variable), and later fields the target variable or a
 * position. Get operations store the foreground window, the window under the cursor or one part of
 * a window's rectangle; set operations close, activate, hide, show, minimise, maximise or move a
 * window. Numbers that cannot be read become 0, and exceptions are traced instead of failing the
 * statement.
 */
#include "engine/commands/window.h"
#include "engine/arguments.h"
#include "engine/commands/commands.h"
#include "engine/numbers.h"
#include "engine/trace.h"

namespace engine {
namespace {

const QString kComma = QStringLiteral(",");

// A 32-bit number; anything that is no number counts as 0.
std::int32_t NumberOrZero(const QString& text) {
    try {
        return ToInt32(text);
    } catch (const std::exception&) {
        // Any std::exception from the conversion gives 0, so a handle written as "abc" becomes
        // handle 0.
        return 0;
    }
}

// The rectangle part that a `window.get` operation reads, or nothing.
QString RectPartOf(const QString& operation) {
    static const QStringList parts = {QStringLiteral("xy"),     QStringLiteral("left"),
                                      QStringLiteral("top"),    QStringLiteral("right"),
                                      QStringLiteral("bottom"), QStringLiteral("width"),
                                      QStringLiteral("height")};
    if (!operation.startsWith(u"window_"))
        return {};
    // Seven is the length of "window_", so "window_width" yields "width"; a part outside the list
    // yields an empty text and the operation counts as unknown.
    const QString part = operation.mid(7);
    return parts.contains(part) ? part : QString();
}

void RunGet(RunContext& run, const QString& operation, const QString& args) {
    if (operation == u"active_window") {
        // For active_window and mouse_window, field 1 names the variable and the handle is stored
        // in decimal.
        run.variables.set(OptionalArgument(run, args, 1),
                          QString::number(GetForegroundHandle(run.desktop())));
    } else if (operation == u"mouse_window") {
        run.variables.set(OptionalArgument(run, args, 1),
                          QString::number(GetWindowUnderCursor(run.desktop())));
    } else if (const QString part = RectPartOf(operation); !part.isEmpty()) {
        // Rectangle reads take the handle from field 1 and the variable from field 2.
        const WindowHandle handle = NumberOrZero(OptionalArgument(run, args, 1));
        run.variables.set(OptionalArgument(run, args, 2),
                          GetWindowRectPart(run.desktop(), handle, part));
    } else {
        TraceWhy(QStringLiteral("unknown operation \"%1\" of window.get").arg(operation));
    }
}

void RunSet(RunContext& run, const QString& operation, const QString& args) {
    // The handle is read before the operation is checked, so field 1 is evaluated even for an
    // unknown operation.
    const WindowHandle handle = NumberOrZero(OptionalArgument(run, args, 1));
    if (operation == u"close") {
        SendCloseMessage(run.desktop(), handle);
    } else if (operation == u"active_window") {
        ActivateWindow(run.desktop(), handle);
    } else if (operation == u"hide_window") {
        HideWindow(run.desktop(), handle);
    } else if (operation == u"show_window") {
        ShowHiddenWindow(run.desktop(), handle);
    } else if (operation == u"mix_window") {
        MinimizeWindow(run.desktop(), handle);
    } else if (operation == u"max_window") {
        MaximizeWindow(run.desktop(), handle);
    } else if (operation == u"move_window") {
        const QString position = OptionalArgument(run, args, 2);
        // Field 2 holds "x:y"; a part that is no number becomes 0, so "200:abc" moves the window
        // to 200, 0.
        MoveWindowTo(run.desktop(), handle,
                     NumberOrZero(GetField(position, QStringLiteral(":"), 0)),
                     NumberOrZero(GetField(position, QStringLiteral(":"), 1)));
    } else {
        TraceWhy(QStringLiteral("unknown operation \"%1\" of window.set").arg(operation));
    }
}

}  // namespace

// `window.get <operation>,...` and `window.set <operation>,<handle>,...`. The handler never
// fails a statement: a missing or bad field reads as empty (a handle or position as 0).
void RunWindowCommand(RunContext& run, const QString& sub, const QString& args) {
    try {
        if (sub == u"get") {
            // The operation is matched exactly as written; RunGet and RunSet read their later
            // fields again from the same argument text.
            RunGet(run, OptionalArgument(run, args, 0), args);
        } else if (sub == u"set") {
            RunSet(run, OptionalArgument(run, args, 0), args);
        } else {
            TraceUnknownSubCommand(u"window", sub);
        }
    } catch (const std::exception& e) {
        // Nothing of a window command ends the statement with a failure.
        TraceWhy(QString::fromUtf8(e.what()));
    }
}

}  // namespace engine
