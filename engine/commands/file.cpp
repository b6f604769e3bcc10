#include <optional>

#include "engine/arguments.h"
#include "engine/commands/commands.h"
#include "engine/commands/show_on_start.h"
#include "engine/filefunc.h"
#include "engine/host.h"
#include "engine/js/eval_javascript.h"
#include "engine/net/http_get.h"
#include "engine/numbers.h"
#include "engine/script_error.h"
#include "engine/trace.h"
#include "platform/opener.h"
#include "platform/text_file.h"

namespace engine {
namespace {

// Tells the trace why the file at `path` (already resolved) gave no text, when it could
// not be read at all; `what` says what the statement did instead.
void TraceUnreadable(const QString& what, const QString& path) {
    QString error;
    if (TraceOn() && !platform::ReadLines(path, &error))
        TraceWhy(QStringLiteral("%1: could not read %2: %3").arg(what, path, error));
}

// `file.read path,mode,var`: mode "" joins the lines, "r" ends each with CR LF, a number n
// reads line n. A read that fails stores "".
void FileRead(RunContext& run, const QString& args) {
    const QString var = OptionalArgument(run, args, 2);
    QString path = OptionalArgument(run, args, 0);
    const QString mode = OptionalArgument(run, args, 1);
    const QString file = ResolvePackagePath(run, path);
    QString text;
    try {
        if (mode.isEmpty()) {
            text = ReadTextFile(file, 0);
        } else if (mode == u"r") {
            text = ReadTextFile(file, 1);
        } else {
            text = ReadNthLine(file, ToInt16(mode));
        }
    } catch (const ScriptError& e) {
        text.clear();
        TraceWhy(QStringLiteral("file.read stored \"\": ") + e.reason());
    }
    if (text.isEmpty() && (mode.isEmpty() || mode == u"r"))
        TraceUnreadable(QStringLiteral("file.read stored \"\""), file);
    run.variables.set(var, text);
}

// `file.save path,var,mode`: writes the variable's value and CR LF; mode "" or "覆盖"
// replaces the file, "append" adds. The path is used as written ("_pfold_" is not
// expanded), except that "\" separates folders as in every other file command, so a
// script saves where it later reads.
void FileSave(RunContext& run, const QString& args) {
    QString mode = OptionalArgument(run, args, 2);
    if (mode.isEmpty())
        mode = QStringLiteral("覆盖");
    const QString path = OptionalArgument(run, args, 0).replace(u'\\', u'/');
    try {
        SaveTextFile(path, run.variables.value(OptionalArgument(run, args, 1)), mode);
    } catch (const ScriptError& e) {
        // A file that cannot be written and an unknown mode write nothing; nothing is shown.
        if (e.kind() == ScriptError::Kind::UnknownMode) {
            TraceWhy(QStringLiteral("file.save: unknown mode \"%1\" (\"\", \"覆盖\" or "
                                    "\"append\")")
                         .arg(mode));
        } else {
            TraceWhy(QStringLiteral("file.save could not write %1: %2").arg(path, e.reason()));
        }
    }
}

// The show number of `file.open`: "" normal (1), "hide" 0, "min" 6, "max" 3, any other
// text the number itself; nothing when that text is no number.
std::optional<int> ShowNumber(const QString& text) {
    if (text.isEmpty())
        return 1;
    if (text == u"hide")
        return 0;
    if (text == u"min")
        return 6;
    if (text == u"max")
        return 3;
    try {
        return ToInt32(text);
    } catch (const ScriptError&) {
        return std::nullopt;
    }
}

// `file.open path,params,show`: opens a file, folder, program or address, and gives the
// started program's window the show number once it appears. A show text that is no number
// skips the start.
void FileOpen(RunContext& run, const QString& args) {
    QString path = OptionalArgument(run, args, 0);
    path = ResolvePackagePath(run, path);
    const QString params = OptionalArgument(run, args, 1);
    const std::optional<int> show = ShowNumber(OptionalArgument(run, args, 2));
    if (!show)
        return;
    if (path.isEmpty())
        return;
    qint64 pid = 0;
    if (platform::OpenWithShell(path, params, &pid))
        ApplyShowOnStart(run.desktop(), pid, *show);
}

// One side of the store window's web view for `file.call`: the size given plus a margin of
// 25 pixels; nothing when the text is no number or the side would be negative.
std::optional<int> ViewSide(const QString& text) {
    try {
        const int side = ToInt32(ToNumber(text) + 25);
        if (side >= 0)
            return side;
    } catch (const ScriptError&) {
    }
    return std::nullopt;
}

// `file.call path,params,mode,size`: starts a program that delivers an HTML page through
// the clipboard page channel and shows the store window with its loading panel meanwhile.
// Mode "html" first sizes the view (w + 25 by h + 25; "400" alone serves both sides) and
// blanks it. Returns at once.
void FileCall(RunContext& run, const QString& args) {
    QString path = OptionalArgument(run, args, 0);
    path = ResolvePackagePath(run, path);
    const QString params = OptionalArgument(run, args, 1);
    const QString mode = OptionalArgument(run, args, 2);
    if (mode == u"html") {
        const QString size = OptionalArgument(run, args, 3);
        std::optional<int> width, height;
        if (!size.isEmpty()) {
            width = ViewSide(GetField(size, QStringLiteral(":"), 0));
            try {
                height = ViewSide(GetField(size, QStringLiteral(":"), 1));
            } catch (const ScriptError&) {
                // "400:" and the like: no second side, that dimension stays.
            }
        }
        run.host().prepareStorePageView(width, height);
    }
    // Started hidden: the program delivers its page through the clipboard, not a window.
    qint64 pid = 0;
    if (!path.isEmpty() && platform::OpenWithShell(path, params, &pid))
        ApplyShowOnStart(run.desktop(), pid, 0);
    run.host().showStoreLoading();
}

// `file.call_js source,func,args,var`: the source is fetched when it begins with "http"
// (exact case), else read from a file with its lines joined; the value of func(args) goes
// into var, "" when anything fails. With var "html" nothing is stored.
void FileCallJs(RunContext& run, const QString& args) {
    QString source = OptionalArgument(run, args, 0);
    const QString func = OptionalArgument(run, args, 1);
    const QString callArgs = OptionalArgument(run, args, 2);
    const QString var = OptionalArgument(run, args, 3);
    QString code;
    if (source.left(4) == u"http") {
        try {
            code = HttpGet(source, {}, kMaxJavaScriptSource);
        } catch (const ScriptError&) {
            code.clear();
        }
    } else {
        const QString file = ResolvePackagePath(run, source);
        code = ReadTextFile(file, 0);
        if (code.isEmpty())
            TraceUnreadable(QStringLiteral("file.call_js has no code"), file);
    }
    QString result;
    try {
        result = EvalJavaScript(code, func, callArgs);
    } catch (const ScriptError&) {
        result.clear();
    }
    if (var != u"html")
        run.variables.set(var, result);
}

}  // namespace

void RunFileCommand(RunContext& run, const QString& sub, const QString& args) {
    const QString command = sub.toLower();
    if (command == u"open") {
        FileOpen(run, args);
    } else if (command == u"call") {
        FileCall(run, args);
    } else if (command == u"call_js") {
        FileCallJs(run, args);
    } else if (command == u"read") {
        FileRead(run, args);
    } else if (command == u"save") {
        FileSave(run, args);
    } else {
        TraceUnknownSubCommand(u"file", sub);
    }
}

}  // namespace engine
