/*
 * Runs the mouse word's sub-commands, evaluating comma-separated argument fields and handing
 * cursor moves, clicks and button events to the shared mouse routines. Coordinates come as "x:y"
 * pairs that are split without further evaluation and turned into 16-bit integers before use. A
 * computed point goes to the cursor, to a host message or to a named variable. The drag
 * sub-commands convert every number before the first pointer event, so a bad number sends nothing.
 */
#include "engine/commands/mouse.h"
#include "engine/arguments.h"
#include "engine/commands/commands.h"
#include "engine/host.h"
#include "engine/numbers.h"
#include "engine/trace.h"
#include "engine/wait.h"

namespace engine {
namespace {

const QString kComma = QStringLiteral(",");
const QString kColon = QStringLiteral(":");

// A pair "x:y" taken apart without further evaluation; a text without ":" serves both.
struct Pair {
    QString x;
    QString y;
};
Pair SplitPair(const QString& text) {
    return {GetField(text, kColon, 0), GetField(text, kColon, 1)};
}

struct Point {
    std::int16_t x;
    std::int16_t y;
};

// A point given as a pair plus an offset pair, each part a 16-bit integer, the sums too.
Point OffsetPoint(const QString& at, const QString& offset) {
    const Pair p = SplitPair(at);
    const Pair d = SplitPair(offset);
    const std::int16_t x = ToInt16(p.x), y = ToInt16(p.y);
    const std::int16_t dx = ToInt16(d.x), dy = ToInt16(d.y);
    // The sum is formed in double and converted again, so it is range-checked like its parts:
    // 30000 plus 5000 gives 35000, which ToInt16 rejects instead of letting it wrap.
    return {ToInt16(double(x) + dx), ToInt16(double(y) + dy)};
}

QString PointText(Point p) {
    return QStringLiteral("%1:%2").arg(p.x).arg(p.y);
}

// `mouse.while_click N,action,ms`: an empty N repeats until the program ends.
void WhileClick(platform::Desktop& desktop, const QString& count, const QString& action,
                const QString& ms) {
    auto pass = [&] {
        // An action other than click or d_click clicks nothing but still waits ms on each pass.
        if (action == u"click") {
            LeftClick(desktop, 1);
        } else if (action == u"d_click") {
            DoubleClick(desktop, 1);
        }
        WaitMs(ms);
    };
    if (count.isEmpty()) {
        for (;;)
            pass();
    }
    // A count that is not empty is converted here; 0 or a negative count runs no pass.
    const std::int16_t n = ToInt16(count);
    for (int i = 1; i <= n; ++i)
        pass();
}

void AfterOffset(RunContext& run, const QString& at, const QString& offset, const QString& action) {
    platform::Desktop& desktop = run.desktop();
    // The point is computed before the action is checked, so a bad pair fails the statement
    // whatever the action.
    const Point p = OffsetPoint(at, offset);
    // An empty action moves the cursor, the same as move.
    if (action.isEmpty() || action == u"move") {
        MoveCursorTo(desktop, p.x, p.y);
    } else if (action == u"click") {
        MoveCursorTo(desktop, p.x, p.y);
        LeftClick(desktop, 1);
    } else if (action == u"d_click") {
        MoveCursorTo(desktop, p.x, p.y);
        DoubleClick(desktop, 1);
    } else if (action == u"r_click") {
        // r_click clicks where the cursor already is; the computed point is not used.
        RightClick(desktop);
    } else if (action == u"tips") {
        run.host().showMessage(PointText(p), QString(), EngineHost::MessageIcon::None);
    } else {
        // Any other action text names a variable that receives the point: at 100:200 with offset
        // 5:-10 it stores "105:190".
        run.variables.set(action, PointText(p));
    }
}

// Every number is converted before the first event, so a bad one sends nothing.
void Drag(platform::Desktop& desktop, Point from, Point to) {
    MoveCursorTo(desktop, from.x, from.y);
    WaitMs(200.0);
    LeftButtonDown(desktop);
    WaitMs(200.0);
    MoveCursorTo(desktop, to.x, to.y);
    WaitMs(200.0);
    LeftButtonUp(desktop);
}

}  // namespace

void RunMouseCommand(RunContext& run, const QString& sub, const QString& args) {
    platform::Desktop& desktop = run.desktop();
    // Field 0 is evaluated up front for every sub-command, click included; later fields are
    // evaluated only when a branch asks for them.
    const QString a0 = GetArgument(run, args, kComma, 0, 1);
    auto field = [&](int k) { return GetArgument(run, args, kComma, k, 1); };

    if (sub == u"click") {
        LeftClick(desktop, 1);
    } else if (sub == u"d_click") {
        DoubleClick(desktop, 1);
    } else if (sub == u"move") {
        // An empty first field does nothing instead of failing.
        if (a0.isEmpty())
            return;
        const Pair p = SplitPair(a0);
        // The text overload of MoveCursorTo does the 16-bit conversion of both parts.
        MoveCursorTo(desktop, p.x, p.y);
    } else if (sub == u"r_click") {
        RightClick(desktop);
    } else if (sub == u"get_xy") {
        run.variables.set(a0, GetCursorXY(desktop));
    } else if (sub == u"while_click") {
        const QString action = field(1);
        const QString ms = field(2);
        WhileClick(desktop, a0, action, ms);
    } else if (sub == u"get_x") {
        // get_x and get_y keep one field of the cursor text: "640:480" gives 640 or 480.
        run.variables.set(a0, GetField(GetCursorXY(desktop), kColon, 0));
    } else if (sub == u"get_y") {
        run.variables.set(a0, GetField(GetCursorXY(desktop), kColon, 1));
    } else if (sub == u"offset") {
        if (a0.isEmpty())
            return;
        const Pair d = SplitPair(a0);
        // The offset parts may be fractions; MoveCursorBy adds them to the current position before
        // converting.
        MoveCursorBy(desktop, d.x, d.y);
    } else if (sub == u"after_offset") {
        const QString offset = field(1);
        const QString action = field(2);
        AfterOffset(run, a0, offset, action);
    } else if (sub == u"drag") {
        const Pair from = SplitPair(a0);
        const Pair to = SplitPair(field(1));
        Drag(desktop, {ToInt16(from.x), ToInt16(from.y)}, {ToInt16(to.x), ToInt16(to.y)});
    } else if (sub == u"drag_to") {
        const Pair from = SplitPair(a0);
        // drag_to starts at the given point and ends at that point plus field 1: 100:100 with 50:0
        // drags to 150:100.
        Drag(desktop, {ToInt16(from.x), ToInt16(from.y)}, OffsetPoint(a0, field(1)));
    } else if (sub == u"l_down") {
        LeftButtonDown(desktop);
    } else if (sub == u"l_up") {
        LeftButtonUp(desktop);
    } else if (sub == u"r_down") {
        RightButtonDown(desktop);
    } else if (sub == u"r_up") {
        RightButtonUp(desktop);
    } else {
        TraceUnknownSubCommand(u"mouse", sub);
    }
}

}  // namespace engine
