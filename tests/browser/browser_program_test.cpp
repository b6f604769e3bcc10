// browser as a whole program: the window's size and place from the command line, the
// page it shows, the ways it ends, and its drag strips.

#include <gtest/gtest.h>

#include <unistd.h>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <optional>

#include "platform/screen_capture.h"
#include "tests/browser/browser_run.h"
#include "tests/launcher_e2e/desktop.h"
#include "tests/support/qt_print.h"

namespace {

using desktop::Xdo;

const QColor kGreen(0, 160, 80);
const QColor kBlue(20, 40, 200);
const QColor kStrip(64, 64, 64);
const QString kGreenPage =
    QStringLiteral("<title>green</title><body style=\"margin:0;background:rgb(0,160,80)\">");
// Green only when the page arrived exactly as written: quotes, backslashes, a line break,
// "%1", a closing script tag in a text and letters beyond ASCII, compared with the same
// text spelt in escapes.
const QString kExactPage = QStringLiteral(
    "<body style=\"margin:0;background:rgb(200,0,0)\"><pre id=t>\"q\" 'a' \\b\\ %1\n"
    "&lt;/script&gt; 中文</pre><script>\n"
    "if (document.getElementById('t').textContent ==\n"
    "    '\"q\" \\'a\\' \\\\b\\\\ %1\\n<\\/script> \\u4e2d\\u6587')\n"
    "  document.body.style.background = 'rgb(0,160,80)';\n"
    "</script>");

constexpr int kDesignedWidth = 1079;  // 16185 x 9195 twips
constexpr int kDesignedHeight = 613;
constexpr int kDesignedViewTop = 25;  // the web view at 90, 375, 15885 x 8310 twips
constexpr int kDesignedViewWidth = 1059;
constexpr int kDesignedViewHeight = 554;

// The window around a web view of w x h pixels: 15 w + 200 by 15 h + 505 twips.
QSize WindowAround(int w, int h) {
    return QSize((15 * w + 200) / 15, (15 * h + 505) / 15);
}

QPoint Centred(QSize window) {
    const QSize screen = ScreenSize();
    return QPoint((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
}

struct GeometryCase {
    QString commandLine;
    QSize window;
    std::optional<QPoint> topLeft;  // none: centred
    QRect view;                     // the web view in the window
    QColor page;                    // the colour at the web view's centre
};

class BrowserProgram : public ::testing::Test {
protected:
    // Runs one case and checks the window against the X server and the page on screen.
    void CheckGeometry(const GeometryCase& c) {
        SCOPED_TRACE(c.commandLine.toStdString());
        BrowserRun browser({c.commandLine});
        const QString window = browser.WaitForWindow(c.window);
        ASSERT_FALSE(window.isEmpty());
        const QPoint topLeft = c.topLeft.value_or(Centred(c.window));
        EXPECT_TRUE(desktop::WaitUntil(
            [&] { return desktop::Geometry(window) == QRect(topLeft, c.window); }, 5000))
            << "window at " << desktop::Geometry(window).x() << "," << desktop::Geometry(window).y()
            << " size " << desktop::Geometry(window).width() << "x"
            << desktop::Geometry(window).height();
        const QPoint viewCentre = topLeft + c.view.center();
        if (c.page == Qt::white) {
            // Nothing written: give the page the time it takes a written one to show.
            QThread::msleep(2500);
            EXPECT_EQ(PixelAt(viewCentre), QColor(Qt::white));
        } else {
            EXPECT_TRUE(WaitForPixel(viewCentre, c.page))
                << PixelAt(viewCentre).name().toStdString();
        }
        EXPECT_EQ(Xdo({"getwindowname", window}), "Tarnevik Run");
        // One window for the life of the program: none was mapped and then replaced.
        EXPECT_EQ(browser.WindowsManaged(window), QStringList{window});
    }

    QTemporaryDir scratch;
};

TEST_F(BrowserProgram, DesignedSizeWithoutSizeField) {
    CheckGeometry({kGreenPage + "_air_,_",
                   QSize(kDesignedWidth, kDesignedHeight),
                   {},
                   QRect(6, kDesignedViewTop, kDesignedViewWidth, kDesignedViewHeight),
                   kGreen});
}

TEST_F(BrowserProgram, SizedViewCentredWithItsStripsAndOutOfTheTaskbar) {
    BrowserRun browser({kGreenPage + "_air_,_640:480"});
    // 9600 x 7200 twips of web view in a window of 9800 x 7705 twips.
    const QSize size = WindowAround(640, 480);
    ASSERT_EQ(size, QSize(653, 513));
    const QString window = browser.WaitForWindow(size);
    ASSERT_FALSE(window.isEmpty());
    const QPoint at = Centred(size);
    EXPECT_TRUE(desktop::WaitUntil([&] { return desktop::Geometry(window) == QRect(at, size); }));
    EXPECT_TRUE(WaitForPixel(at + QPoint(6 + 320, 27 + 240), kGreen));
    // The view's corners are the page's; the strips frame it.
    EXPECT_EQ(PixelAt(at + QPoint(6, 27)), kGreen);
    EXPECT_EQ(PixelAt(at + QPoint(6 + 639, 27 + 479)), kGreen);
    EXPECT_EQ(PixelAt(at + QPoint(300, 10)), kStrip);                 // title strip
    EXPECT_EQ(PixelAt(at + QPoint(2, 200)), kStrip);                  // left strip
    EXPECT_EQ(PixelAt(at + QPoint(size.width() - 5, 200)), kStrip);   // right strip
    EXPECT_EQ(PixelAt(at + QPoint(300, size.height() - 3)), kStrip);  // bottom strip
    // Asked of the window itself: a search over every window can fail when windows of
    // tests running beside this one vanish during it.
    EXPECT_EQ(Xdo({"getwindowname", window}), "Tarnevik Run");
    EXPECT_EQ(Xdo({"getwindowpid", window}), QString::number(browser.pid()));
    QProcess xprop;
    xprop.start("xprop", {"-id", window, "_NET_WM_STATE"});
    xprop.waitForFinished(5000);
    EXPECT_TRUE(xprop.readAllStandardOutput().contains("_NET_WM_STATE_SKIP_TASKBAR"));
}

TEST_F(BrowserProgram, SizesPlacesAndForms) {
    QFile page(scratch.filePath("page.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<body style=\"margin:0;background:rgb(20,40,200)\">");
    page.close();
    const QString pageUrl = QUrl::fromLocalFile(page.fileName()).toString();

    const GeometryCase cases[] = {
        // At the screen's top left corner.
        {kGreenPage + "_air_,_640:480:0:0", WindowAround(640, 480), QPoint(0, 0),
         QRect(6, 27, 640, 480), kGreen},
        // Anything after a second separator is ignored.
        {kGreenPage + "_air_,_300:200:100:50_air_,_9:9", WindowAround(300, 200), QPoint(100, 50),
         QRect(6, 27, 300, 200), kGreen},
        // Three size fields: an empty window of the designed size.
        {kGreenPage + "_air_,_640:480:0",
         QSize(kDesignedWidth, kDesignedHeight),
         {},
         QRect(6, kDesignedViewTop, kDesignedViewWidth, kDesignedViewHeight),
         Qt::white},
        // tarnevik_one's web view and print commands.
        {"_tarnevik_html_|||" + kGreenPage + "|||400:300",
         WindowAround(400, 300),
         {},
         QRect(6, 27, 400, 300),
         kGreen},
        {"_tarnevik_url_|||" + pageUrl + "|||400:300:20:30", WindowAround(400, 300), QPoint(20, 30),
         QRect(6, 27, 400, 300), kBlue},
        {kGreenPage + "|||",
         QSize(kDesignedWidth, kDesignedHeight),
         {},
         QRect(6, kDesignedViewTop, kDesignedViewWidth, kDesignedViewHeight),
         kGreen},
        // The HTML is written unchanged.
        {kExactPage + "_air_,_400:300", WindowAround(400, 300), {}, QRect(6, 27, 400, 300), kGreen},
    };
    for (const GeometryCase& c : cases)
        CheckGeometry(c);
}

TEST_F(BrowserProgram, UnreadableCommandLinesEndWithoutAWindow) {
    const QStringList cases = {
        "",
        "<p>no separator</p>",
        "<p>x</p>_air_,_abc:100",
        "<p>x</p>_air_,_640:-1",
        "<p>x</p>_air_,_2172:480",
        "<p>x</p>_air_,_640:2151",
        "<p>x</p>_air_,_640:480:x:0",
    };
    for (const QString& commandLine : cases) {
        SCOPED_TRACE(commandLine.toStdString());
        const auto result = testsupport::RunProgram(
            testsupport::DistFolder() + "/config/module/net/browser/browser", {commandLine}, 10000,
            BrowserEnvironment(true));
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 1);
    }
}

TEST_F(BrowserProgram, EscCloseImageAndCloseRequestEndIt) {
    enum class Way { EscInPage, CloseImage, CloseRequest };
    for (const Way way : {Way::EscInPage, Way::CloseImage, Way::CloseRequest}) {
        SCOPED_TRACE(static_cast<int>(way));
        BrowserRun browser({kGreenPage + "_air_,_640:480:100:100"});
        const QString window = browser.WaitForWindow(WindowAround(640, 480));
        ASSERT_FALSE(window.isEmpty());
        const QPoint at(100, 100);
        ASSERT_TRUE(desktop::WaitUntil([&] { return desktop::Geometry(window).topLeft() == at; }));
        ASSERT_TRUE(WaitForPixel(at + QPoint(300, 200), kGreen));
        switch (way) {
            case Way::EscInPage:
                // The page holds the focus; the window sees the key first.
                desktop::ClickAt(at + QPoint(300, 200));
                Xdo({"key", "Escape"});
                break;
            case Way::CloseImage:
                // The close picture: 300 twips square, 400 twips from the right edge.
                desktop::ClickAt(at + QPoint((9800 - 400) / 15 + 10, 3 + 10));
                break;
            case Way::CloseRequest:
                Xdo({"windowactivate", "--sync", window});
                Xdo({"key", "alt+F4"});
                break;
        }
        EXPECT_EQ(browser.WaitForEnd(), 0);
    }
}

// Started while another program's window is active, browser's window becomes the active
// window with the keyboard: Esc reaches it without a click first.
TEST_F(BrowserProgram, TakesTheKeyboardBesideAnActiveWindow) {
    desktop::OtherActiveWindow other;
    ASSERT_FALSE(other.window().isEmpty());
    BrowserRun browser({kGreenPage + "_air_,_640:480"});
    const QString window = browser.WaitForWindow(WindowAround(640, 480));
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(desktop::WaitUntil([&] {
        return desktop::ActiveWindow() == window && Xdo({"getwindowfocus"}) == window;
    })) << "active "
        << desktop::ActiveWindow().toStdString();
    Xdo({"key", "Escape"});
    EXPECT_EQ(browser.WaitForEnd(), 0);
}

TEST_F(BrowserProgram, DraggedByTitleAndLeftStripOnly) {
    BrowserRun browser({kGreenPage + "_air_,_640:480:200:200"});
    const QString window = browser.WaitForWindow(WindowAround(640, 480));
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(desktop::WaitUntil(
        [&] { return desktop::Geometry(window).topLeft() == QPoint(200, 200); }));
    ASSERT_TRUE(WaitForPixel(QPoint(200 + 300, 200 + 200), kGreen));

    // The window manager takes over after the first step or so of the pointer.
    desktop::Drag(QPoint(200 + 300, 200 + 10), QPoint(100, 60));
    const QPoint afterTitle = desktop::Geometry(window).topLeft();
    EXPECT_GE(afterTitle.x() - 200, 50);
    EXPECT_LE(afterTitle.x() - 200, 100);
    EXPECT_GE(afterTitle.y() - 200, 30);
    EXPECT_LE(afterTitle.y() - 200, 60);

    desktop::Drag(afterTitle + QPoint(2, 200), QPoint(-100, 50));
    const QPoint afterLeft = desktop::Geometry(window).topLeft();
    EXPECT_LE(afterLeft.x() - afterTitle.x(), -50);
    EXPECT_GE(afterLeft.x() - afterTitle.x(), -100);
    EXPECT_GE(afterLeft.y() - afterTitle.y(), 25);
    EXPECT_LE(afterLeft.y() - afterTitle.y(), 50);

    // Not by the page.
    desktop::Drag(afterLeft + QPoint(300, 200), QPoint(100, 100));
    EXPECT_EQ(desktop::Geometry(window).topLeft(), afterLeft);
}

// The title " Tarnevik Run" shows whole beside the left strip: the strip's columns and the
// blank before the title hold no letter, and the first letter follows the blank.
TEST_F(BrowserProgram, TitleShowsItsFirstLetterBesideTheLeftStrip) {
    BrowserRun browser({kGreenPage + "_air_,_640:480:0:0"});
    const QString window = browser.WaitForWindow();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(
        desktop::WaitUntil([&] { return desktop::Geometry(window).topLeft() == QPoint(0, 0); }));
    ASSERT_TRUE(WaitForPixel(QPoint(6 + 320, 27 + 240), kGreen));
    // The columns of the title strip (27 pixels high) that hold a letter's light pixels.
    const auto letterColumns = [] {
        const platform::BgrxImage strip = platform::CaptureScreen(0, 0, 60, 27);
        QList<int> columns;
        for (int x = 0; x < strip.width; ++x) {
            for (int y = 0; y < strip.height; ++y) {
                if (qGray(QRgb(strip.at(x, y))) > 160) {
                    columns << x;
                    break;
                }
            }
        }
        return columns;
    };
    QList<int> columns;
    ASSERT_TRUE(desktop::WaitUntil([&] { return !(columns = letterColumns()).isEmpty(); }));
    const int strip = 100 / 15;  // the left strip, 100 twips
    EXPECT_GT(columns.first(), strip) << "first letter at column " << columns.first();
    EXPECT_LE(columns.first(), strip + 8) << "first letter at column " << columns.first();
}

// A command line holding web engine switches shows them as text: they never reach the
// engine (here: no debugging port is opened). The engine reads switches from the
// arguments only while its flags variable is unset.
TEST_F(BrowserProgram, CommandLineTextNeverBecomesAnEngineSwitch) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    BrowserRun browser({"--webEngineArgs", QStringLiteral("--remote-debugging-port=%1").arg(port),
                        kGreenPage + "_air_,_300:200:0:0"},
                       BrowserEnvironment(true, false));
    ASSERT_FALSE(browser.WaitForWindow(WindowAround(300, 200)).isEmpty());
    ASSERT_TRUE(WaitForPixel(QPoint(6 + 150, 27 + 150), kGreen));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(socket.waitForConnected(1000));
}

TEST_F(BrowserProgram, RefusesToRunAsRootWithTheSandbox) {
    if (geteuid() != 0)
        GTEST_SKIP() << "runs only as root";
    BrowserRun browser({kGreenPage + "_air_,_"}, BrowserEnvironment(false));
    const QString window = browser.WaitForWindow(std::nullopt, "browser");
    ASSERT_FALSE(window.isEmpty());
    EXPECT_EQ(Xdo({"getwindowname", window}), "browser");
    Xdo({"windowactivate", "--sync", window});
    Xdo({"key", "Return"});
    EXPECT_EQ(browser.WaitForEnd(), 1);
}

}  // namespace
