// The actions of the colour search on a recording desktop's screen: which rectangle is read,
// where the pointer goes and which buttons are sent for a hit. No display is needed.
#include <gtest/gtest.h>

#include "engine/host.h"
#include "engine/run_context.h"
#include "engine/script_error.h"
#include "engine/search/find_act.h"
#include "tests/support/qt_print.h"
#include "tests/support/recording_desktop.h"

namespace {

using testsupport::RecordingDesktop;

// A 400 x 300 screen of one colour with a red dot at (120, 130); the pointer at (7, 8).
class RecordedSearch : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_.screen = QSize(400, 300);
        desktop_.screenPixels.width = 400;
        desktop_.screenPixels.height = 300;
        desktop_.screenPixels.pixels.assign(400 * 300, 0x1e3c5a);
        desktop_.screenPixels.pixels[130 * 400 + 120] = 0xff0000;
        desktop_.pointer = {7, 8};
    }
    engine::EngineHost host_;
    RecordingDesktop desktop_;
    engine::RunContext run{host_, desktop_};
};

TEST_F(RecordedSearch, AHitActsAtItsPlacePlusRectangleAndOffset) {
    const QString whole = QStringLiteral("grab 0,0 400x300");
    auto click = [](int x, int y) {
        return QStringList{QStringLiteral("press left at %1,%2").arg(x).arg(y),
                           QStringLiteral("release left at %1,%2").arg(x).arg(y)};
    };
    struct Case {
        const char* args;
        QStringList expected;
    } cases[] = {
        {R"("ff0000","","","move")", {whole, "move to 120,130"}},
        {R"("ff0000","","","click")", QStringList{whole, "move to 120,130"} + click(120, 130)},
        {R"("ff0000","100:100:50:50","5:5","click")",
         QStringList{"grab 100,100 50x50", "move to 125,135"} + click(125, 135)},
        {R"("ff0000","","0:-10","d_click")",
         QStringList{whole, "move to 120,120"} + click(120, 120) + click(120, 120)},
        {R"("ff0000","","-200:-200","move")", {whole, "move to -80,-70"}},
        {R"("ff0000","","","r_click")",
         QStringList{whole} + QStringList{"press right at 7,8", "release right at 7,8"}},
        {R"("ff0000","","","get_xy")", {whole}},  // a variable, no event
        {R"("123456","","","click")", {whole}},   // nothing found, nothing done
        {R"("ff0000","200:200:50:50","","click")", {"grab 200,200 50x50"}},
    };
    for (const Case& c : cases) {
        desktop_.clearEvents();
        desktop_.pointer = {7, 8};
        engine::FindColorAndAct(run, QString::fromUtf8(c.args));
        EXPECT_EQ(desktop_.events, c.expected) << c.args;
    }
    engine::FindColorAndAct(run, R"("ff0000","100:100:50:50","5:5","get_xy")");
    EXPECT_EQ(run.variables.value(QStringLiteral("tarnevik_xy")), QStringLiteral("125:135"));
}

// The hit plus the offset must be a 16-bit position: beyond it the statement fails after
// the search, before any event; an offset beyond 16 bits fails before the screen is read.
TEST_F(RecordedSearch, PositionsBeyondSixteenBitsFailWithoutActing) {
    struct Case {
        const char* args;
        QStringList expected;
    } cases[] = {
        {R"("ff0000","","32767:0","click")", {"grab 0,0 400x300"}},
        {R"("ff0000","","40000:0","click")", {}},
        {R"("ff0000","","x:0","click")", {}},
    };
    for (const Case& c : cases) {
        desktop_.clearEvents();
        EXPECT_THROW(engine::FindColorAndAct(run, QString::fromUtf8(c.args)), engine::ScriptError)
            << c.args;
        EXPECT_EQ(desktop_.events, c.expected) << c.args;
    }
    // At the edge of the range the action still happens.
    desktop_.clearEvents();
    engine::FindColorAndAct(run, R"("ff0000","","32647:0","move")");
    EXPECT_EQ(desktop_.events, (QStringList{"grab 0,0 400x300", "move to 32767,130"}));
}

}  // namespace
