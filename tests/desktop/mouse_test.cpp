// The mouse word on the test desktop, where the X server shows what the X11 desktop does:
// the pointer is read back with xdotool, buttons are recorded by the test window. The
// word's logic (positions, offsets, event order, waits, counts) is tested on a recording
// desktop (recorded_mouse_test.cpp).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "engine/engine.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/support/program_folder_fixture.h"

namespace desktoptest {
namespace {

void MovePointer(int x, int y) {
    RunAndRead(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
}

// Button events with a press and the press of a double click both read as "down": the
// window's toolkit decides which presses it pairs into double clicks.
QStringList Buttons(const Peer& window) {
    QStringList out;
    for (const ButtonEvent& e : ButtonEvents(window)) {
        out << QStringLiteral("%1%2@%3,%4")
                   .arg(e.kind == u"release" ? u"up" : u"down")
                   .arg(e.button)
                   .arg(e.x)
                   .arg(e.y);
    }
    return out;
}

QStringList Repeat(const QStringList& pattern, int times) {
    QStringList out;
    for (int i = 0; i < times; ++i)
        out += pattern;
    return out;
}

class MouseTest : public ::testing::Test {
protected:
    // A window from (200, 150) to (600, 450), client area; the pointer rests inside it.
    void SetUp() override {
        ASSERT_TRUE(window.open({QStringLiteral("--rect"), QStringLiteral("200,150,400,300")}));
        MovePointer(400, 300);
        Settle(50);
    }
    // The button events that reached the window: waited for until `expected` many came
    // (a loaded machine may take its time), then a little longer for any beyond them.
    QStringList buttonsReaching(const QStringList& expected) {
        if (!expected.isEmpty()) {
            window.waitForLine(
                [&](const QString&) { return Buttons(window).size() >= expected.size(); }, 10000);
        }
        Settle(150);
        return Buttons(window);
    }
    TestWindow window;
};

TEST_F(MouseTest, ThePointerIsPlacedAndReadOnTheServer) {
    MovePointer(100, 100);
    RunScript({QStringLiteral("mouse.move \"300:200\"")});
    EXPECT_EQ(PointerPosition().x, 300);
    EXPECT_EQ(PointerPosition().y, 200);
    MovePointer(100, 100);
    RunScript({QStringLiteral("mouse.offset \"10.5:-3.5\"")});  // read, then placed
    EXPECT_EQ(PointerPosition().x, 110);
    EXPECT_EQ(PointerPosition().y, 96);

    MovePointer(123, 45);
    const engine::Variables vars = RunScript({
        QStringLiteral("mouse.get_xy \"p\""),
        QStringLiteral("set.q mouse.xy"),
    });
    EXPECT_EQ(vars.value(QStringLiteral("p")), QStringLiteral("123:45"));
    EXPECT_EQ(vars.value(QStringLiteral("q")), QStringLiteral("123:45"));
}

TEST_F(MouseTest, ButtonsActAtThePointer) {
    const QStringList click = {QStringLiteral("down1@400,300"), QStringLiteral("up1@400,300")};
    const QStringList right = {QStringLiteral("down3@400,300"), QStringLiteral("up3@400,300")};
    struct Case {
        const char* statement;
        QStringList expected;
    } cases[] = {
        {"mouse.click", click},
        {"mouse.r_click", right},
        {"mouse.l_down", {QStringLiteral("down1@400,300")}},
        {"mouse.l_up", {QStringLiteral("up1@400,300")}},
        {"mouse.r_down", {QStringLiteral("down3@400,300")}},
        {"mouse.r_up", {QStringLiteral("up3@400,300")}},
    };
    for (const Case& c : cases) {
        MovePointer(400, 300);
        window.clearLines();
        RunScript({QString::fromUtf8(c.statement)});
        EXPECT_EQ(buttonsReaching(c.expected), c.expected)
            << c.statement << window.lines().join(u'|').toStdString();
        EXPECT_EQ(PointerPosition().x, 400) << c.statement;
    }
}

TEST_F(MouseTest, ClickAndDoubleClickAtAnOffset) {
    MovePointer(10, 10);
    RunScript({QStringLiteral("mouse.after_offset \"300:200\",\"20:-10\",\"click\"")});
    const QStringList click = {QStringLiteral("down1@320,190"), QStringLiteral("up1@320,190")};
    EXPECT_EQ(buttonsReaching(click), click);
    window.clearLines();
    RunScript({QStringLiteral("mouse.after_offset \"300:200\",\"30:40\",\"d_click\"")});
    const QStringList doubleClick =
        Repeat({QStringLiteral("down1@330,240"), QStringLiteral("up1@330,240")}, 2);
    EXPECT_EQ(buttonsReaching(doubleClick), doubleClick);
    ASSERT_EQ(ButtonEvents(window).size(), 4) << window.lines().join(u"|").toStdString();
    EXPECT_EQ(ButtonEvents(window)[2].kind, QStringLiteral("dblclick"));  // a real double click
}

TEST_F(MouseTest, DragsPressAtTheStartAndReleaseAtTheEnd) {
    struct Case {
        const char* statement;
        QStringList expected;
        Point end;
    } cases[] = {
        {"mouse.drag_to \"250:200\",\"100:50\"",
         {QStringLiteral("down1@250,200"), QStringLiteral("up1@350,250")},
         {350, 250}},
        {"mouse.drag \"260:210\",\"500:400\"",
         {QStringLiteral("down1@260,210"), QStringLiteral("up1@500,400")},
         {500, 400}},
    };
    for (const Case& c : cases) {
        MovePointer(400, 300);
        window.clearLines();
        RunScript({QString::fromUtf8(c.statement)});
        EXPECT_EQ(buttonsReaching(c.expected), c.expected) << c.statement;
        EXPECT_EQ(PointerPosition().x, c.end.x) << c.statement;
        EXPECT_EQ(PointerPosition().y, c.end.y) << c.statement;
    }
}

TEST_F(MouseTest, WhileClickWithoutCountGoesOnUntilTheProgramEnds) {
    testsupport::TempProgramFolder folder;
    folder.copyProgram(QStringLiteral("tarnevik_one"));
    const QString script = folder.writeScript(
        QStringLiteral("clicks.wf"),
        {QStringLiteral("mouse.while_click \"\",\"click\",\"20\""), QStringLiteral("set.x \"1\"")});
    Peer program;
    ASSERT_TRUE(program.start(folder.file(QStringLiteral("tarnevik_one")), {script}));
    auto ups = [&] {
        int n = 0;
        for (const ButtonEvent& e : ButtonEvents(window))
            n += e.kind == u"release";
        return n;
    };
    EXPECT_TRUE(window.waitForLine([&](const QString&) { return ups() >= 4; }, 10000));
    EXPECT_TRUE(program.running());
}

TEST_F(MouseTest, TipsShowsThePointInAMessageBox) {
    RecordingHost host;  // shows the engine's boxes as tarnevik_one does
    QString text, title;
    bool onTop = false;
    Qt::WindowModality modality = Qt::NonModal;
    // The box holds the statement until it is closed: look at it and close it from a timer.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            text = box->text();
            title = box->windowTitle();
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            modality = box->windowModality();
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start(100);
    MovePointer(10, 10);
    RunScript({QStringLiteral("mouse.after_offset \"100:100\",\"5:5\",\"tips\"")}, &host);
    EXPECT_EQ(text, QStringLiteral("105:105"));
    EXPECT_EQ(title, QStringLiteral("Tarnevik one"));
    EXPECT_TRUE(onTop);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(PointerPosition().x, 10);  // the pointer stays
}

}  // namespace
}  // namespace desktoptest
