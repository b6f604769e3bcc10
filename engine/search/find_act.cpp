/*
 * Runs the find-and-act commands: it reads a comma-separated argument string whose field 0 is the
 * picture path or colour text, field 1 the area, field 2 the offset and field 3 the action. It
 * searches the area, then acts only when there is a hit. The area and the offset are read before
 * the search. The action field is read only after a hit.
 */
#include "engine/search/find_act.h"

#include "engine/arguments.h"
#include "engine/commands/mouse.h"
#include "engine/filefunc.h"
#include "engine/numbers.h"
#include "engine/search/find_color.h"
#include "engine/search/find_pic.h"
#include "platform/clipboard.h"

namespace engine {
namespace {

const QString kComma = QStringLiteral(",");
const QString kColon = QStringLiteral(":");

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

// Field 1: "x:y:w:h", or the whole screen when empty.
Area ReadArea(RunContext& run, const QString& args) {
    const QString text = GetArgument(run, args, kComma, 1, 1);
    Area area;
    // An empty area field means the whole screen from (0, 0). When the screen size is unknown, the
    // width and height are 0.
    if (text.isEmpty()) {
        const QSize screen = run.desktop().screenSize().value_or(QSize(0, 0));
        area.w = screen.width();
        area.h = screen.height();
        return area;
    }
    area.x = ToInt32(GetField(text, kColon, 0));
    area.y = ToInt32(GetField(text, kColon, 1));
    area.w = ToInt32(GetField(text, kColon, 2));
    area.h = ToInt32(GetField(text, kColon, 3));
    return area;
}

// Field 2: "dx:dy", or no offset when empty.
void ReadOffset(RunContext& run, const QString& args, int* dx, int* dy) {
    const QString text = GetArgument(run, args, kComma, 2, 1);
    *dx = 0;
    *dy = 0;
    // An empty offset field leaves both offsets at 0.
    if (text.isEmpty())
        return;
    *dx = ToInt16(GetField(text, kColon, 0));
    *dy = ToInt16(GetField(text, kColon, 1));
}

// On a hit, the action of field 3 at the hit position: the result plus the rectangle's
// corner plus the offset. The action field is read only here, after a hit.
void ActOnHit(RunContext& run, const QString& args, const QString& result, const Area& area, int dx,
              int dy) {
    // An empty result means no hit, so nothing is done and the action field is never read.
    if (result.isEmpty())
        return;
    // The result is column "," row relative to the searched rectangle.
    const int column = GetField(result, kComma, 0).toInt();
    const int row = GetField(result, kComma, 1).toInt();
    // Each coordinate is summed in double, so the sum cannot overflow int before ToInt16 converts
    // it; e.g. column 5, area.x 100, dx -3 gives X 102.
    const int X = ToInt16(static_cast<double>(column) + area.x + dx);
    const int Y = ToInt16(static_cast<double>(row) + area.y + dy);
    const QString action = GetArgument(run, args, kComma, 3, 1);
    if (action.isEmpty())
        return;
    const QString xy = QStringLiteral("%1:%2").arg(X).arg(Y);
    if (action == u"click") {
        MoveCursorTo(run.desktop(), X, Y);
        LeftClick(run.desktop(), 1);
    } else if (action == u"d_click") {
        MoveCursorTo(run.desktop(), X, Y);
        DoubleClick(run.desktop(), 1);
    } else if (action == u"r_click") {
        // Unlike click and d_click, this does not move the cursor first; it right-clicks wherever
        // the cursor already is.
        RightClick(run.desktop());
    } else if (action == u"move") {
        MoveCursorTo(run.desktop(), X, Y);
    } else if (action == u"get_xy") {
        run.variables.set(QStringLiteral("tarnevik_xy"), xy);
    } else if (action == u"get_x") {
        // get_x and get_y write to the same variable as get_xy, holding only the one number.
        run.variables.set(QStringLiteral("tarnevik_xy"), QString::number(X));
    } else if (action == u"get_y") {
        run.variables.set(QStringLiteral("tarnevik_xy"), QString::number(Y));
    } else if (action == u"set_clipboard") {
        platform::ClearClipboard();
        platform::SetClipboardText(xy);
    } else {
        // Any other action word is taken as the name of the variable that receives "X:Y".
        run.variables.set(action, xy);
    }
}

}  // namespace

void FindPictureAndAct(RunContext& run, const QString& args) {
    QString path = GetArgument(run, args, kComma, 0, 1);
    path = ResolvePackagePath(run, path);
    const Area area = ReadArea(run, args);
    int dx = 0, dy = 0;
    ReadOffset(run, args, &dx, &dy);
    const QString result =
        FindPictureOnScreen(run, area.x, area.y, area.w, area.h, path, QStringLiteral("58DDFF"));
    ActOnHit(run, args, result, area, dx, dy);
}

void FindColorAndAct(RunContext& run, const QString& args) {
    const QString colour = GetArgument(run, args, kComma, 0, 1);
    const Area area = ReadArea(run, args);
    int dx = 0, dy = 0;
    ReadOffset(run, args, &dx, &dy);
    const QString result = FindColorOnScreen(run.desktop(), area.x, area.y, area.w, area.h, colour);
    ActOnHit(run, args, result, area, dx, dy);
}

}  // namespace engine
