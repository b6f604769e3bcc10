// The searches on the test desktop: a scene window puts exact pixels on the screen, then
// the statements' entry points are called as the os handler calls them, and the capture,
// the pointer, the mouse presses the scene receives, the clipboard and the variables show
// what happened.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <climits>
#include <memory>

#include "cut_bmp.h"
#include "engine/run_context.h"
#include "engine/script_error.h"
#include "engine/search/find_act.h"
#include "engine/search/find_color.h"
#include "engine/search/find_pic.h"
#include "engine/variables.h"
#include "engine/wait.h"
#include "platform/clipboard.h"
#include "platform/program_folder.h"
#include "platform/screen_capture.h"
#include "platform/x11_desktop.h"
#include "scene_window.h"
#include "search_images.h"
#include "tests/support/message_box_host.h"

namespace {

using platform::BgrxImage;
using namespace searchtest;

// The scene's ground colour; written as hex it is 1E3C5A, the colour some of the failing
// statements search for.
const QColor kGround(30, 60, 90);

// One desktop shared by all tests: the tests capture and move the pointer through it, and the
// statements act on it through run.
platform::X11Desktop g_desktop;

QPoint Pointer() {
    return g_desktop.pointerPosition().value_or(QPoint());
}

// Compares only the low 24 bits, the colour, of each captured pixel with the image pixel at (x0 +
// x, y0 + y). The image must be 32 bits per pixel, as scene_ is, and must hold the whole
// rectangle. Using capture.stride lets a view with wider rows be compared.
bool SameAsImage(const platform::PixelView& capture, const QImage& image, int x0, int y0) {
    for (int y = 0; y < capture.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y0 + y));
        for (int x = 0; x < capture.width; ++x) {
            if ((capture.pixels[y * capture.stride + x] & 0xffffff) != (row[x0 + x] & 0xffffff))
                return false;
        }
    }
    return true;
}

// A copied capture is compared through a view of it, so both kinds of capture share one
// comparison.
bool SameAsImage(const BgrxImage& capture, const QImage& image, int x0, int y0) {
    return SameAsImage(platform::ViewOf(capture), image, x0, y0);
}

class ScreenSearch : public ::testing::Test {
protected:
    void SetUp() override {
        // SceneWindow is a widget, so a QApplication, not only a core application, must exist.
        ASSERT_TRUE(qobject_cast<QApplication*>(QCoreApplication::instance()));
        ASSERT_TRUE(platform::ScreenSize(&width_, &height_));
        // Format_RGB32 keeps every scanline as 32-bit 0xffRRGGBB words, which is the layout
        // SameAsImage reads.
        scene_ = QImage(width_, height_, QImage::Format_RGB32);
        scene_.fill(kGround);
        ASSERT_TRUE(files_.isValid());
    }

    void TearDown() override {
        // The window is destroyed before events are processed, so its closing is handled before
        // the next test shows its own scene.
        window_.reset();
        QCoreApplication::processEvents();
    }

    // This only changes scene_; the screen shows the change after the next Show.
    void Dot(int x, int y, QColor colour) { scene_.setPixelColor(x, y, colour); }

    // Shows the scene and waits until the whole screen shows it, pixel for pixel.
    void Show() {
        // The window copies scene_ here, so Dot and PlacePicture must come before Show.
        window_ = std::make_unique<SceneWindow>(scene_);
        window_->show();
        QElapsedTimer clock;
        clock.start();
        bool shown = false;
        // Polls for up to five seconds, with 20 ms pauses, capturing the whole screen each round;
        // a scene that never fully appears fails the test.
        while (!shown && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            shown = SameAsImage(platform::CaptureScreen(0, 0, width_, height_), scene_, 0, 0);
            if (!shown)
                QThread::msleep(20);
        }
        ASSERT_TRUE(shown) << "the scene never reached the screen";
        // Presses received while the window appeared are dropped, so each test counts only its
        // own.
        window_->presses.clear();
    }

    // Saves `picture` as a BMP file and paints it into the scene at (x, y).
    QString PlacePicture(const QImage& picture, int x, int y, const QString& name = "pic.bmp") {
        // The file goes to the fixture's temporary folder, which is removed with the fixture.
        const QString path = files_.filePath(name);
        EXPECT_TRUE(picture.save(path, "bmp"));
        QPainter painter(&scene_);
        painter.drawImage(x, y, picture);
        return path;
    }

    // Lets the presses sent so far reach the scene.
    void Settle() { engine::WaitMs(100.0); }

    int width_ = 0, height_ = 0;
    QImage scene_;
    std::unique_ptr<SceneWindow> window_;
    QTemporaryDir files_;
    testsupport::MessageBoxHost host_;  // shows the engine's boxes
    // The context of the statements: their variables and workflow, the boxes through host_.
    engine::RunContext run{host_, g_desktop};
};

// A 24 x 16 picture without background, with red and blue in it.
QImage Picture() {
    // Red is 200, green is 10 times x and blue is 15 times y, with red and blue corners added. The
    // four corners differ, so the searches compare the whole picture, not a box.
    QImage image(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x)
            image.setPixelColor(x, y, QColor(200, 10 * x, 15 * y));
    }
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(23, 15, QColor(0, 0, 255));
    return image;
}

TEST_F(ScreenSearch, CaptureShowsTheScreenInBlueGreenRedOrder) {
    Dot(100, 50, QColor(255, 0, 0));
    Dot(101, 50, QColor(0, 0, 255));
    Dot(102, 50, QColor(0, 255, 0));
    Show();
    // Both capture methods must give the same result: the colour as 0xRRGGBB in each 32-bit value.
    for (auto method : {platform::CaptureMethod::Shm, platform::CaptureMethod::GetImage}) {
        const BgrxImage dots = platform::CaptureScreen(100, 50, 3, 1, method);
        ASSERT_EQ(dots.pixels.size(), 3u);
        EXPECT_EQ(dots.pixels[0] & 0xffffff, 0xff0000u);
        EXPECT_EQ(dots.pixels[1] & 0xffffff, 0x0000ffu);
        EXPECT_EQ(dots.pixels[2] & 0xffffff, 0x00ff00u);
        EXPECT_TRUE(
            SameAsImage(platform::CaptureScreen(0, 0, width_, height_, method), scene_, 0, 0));
    }
    // Read in place from the shared segment; a second capture while the first is read is
    // copied and leaves the first one's pixels as they were.
    const platform::ScreenCapture dots(100, 50, 3, 1);
    ASSERT_TRUE(dots.inPlace());
    ASSERT_EQ(dots.view().width, 3);
    ASSERT_EQ(dots.view().height, 1);
    EXPECT_TRUE(SameAsImage(dots.view(), scene_, 100, 50));
    {
        const platform::ScreenCapture whole(0, 0, width_, height_);
        EXPECT_FALSE(whole.inPlace());
        EXPECT_TRUE(SameAsImage(whole.view(), scene_, 0, 0));
    }
    // Checked after the second capture is gone: its copy left the first view's pixels unchanged.
    EXPECT_TRUE(SameAsImage(dots.view(), scene_, 100, 50));
    EXPECT_EQ(dots.view().pixels[0] & 0xffffff, 0xff0000u);
}

TEST_F(ScreenSearch, CaptureReadInPlaceShowsTheRectangle) {
    for (int x = 0; x < 64; ++x)
        Dot(200 + x, 120 + x % 7, QColor(4 * x, 255 - 4 * x, 100));
    Show();
    for (QRect r : {QRect(0, 0, width_, height_), QRect(190, 115, 90, 20),
                    QRect(width_ - 7, height_ - 5, 7, 5)}) {
        const platform::ScreenCapture capture(r.x(), r.y(), r.width(), r.height());
        // With only one capture alive at a time, every rectangle here is read in place, even the
        // whole screen and one ending in the bottom-right corner.
        EXPECT_TRUE(capture.inPlace());
        ASSERT_EQ(capture.view().width, r.width());
        ASSERT_EQ(capture.view().height, r.height());
        EXPECT_TRUE(SameAsImage(capture.view(), scene_, r.x(), r.y()))
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
}

TEST_F(ScreenSearch, CaptureIsClippedToTheScreenAndBlackOutside) {
    Show();
    struct Case {
        int x, y, w, h;
    } cases[] = {
        {-10, -5, 30, 20},                  // over the top-left corner
        {width_ - 5, height_ - 3, 10, 10},  // over the bottom-right corner
        {5000, 5000, 8, 8},                 // wholly off the screen
        {-100, -100, 8, 8},
        {INT_MAX - 5, 0, 10, 2},  // the far edge beyond 32 bits
        {INT_MIN, INT_MIN, 4, 4},
    };
    for (const Case& c : cases) {
        const BgrxImage copy = platform::CaptureScreen(c.x, c.y, c.w, c.h);
        ASSERT_EQ(copy.width, c.w);
        ASSERT_EQ(copy.height, c.h);
        // What the searches read: a copy, as the rectangle is not wholly on the screen.
        const platform::ScreenCapture read(c.x, c.y, c.w, c.h);
        EXPECT_FALSE(read.inPlace());
        const platform::PixelView capture = read.view();
        ASSERT_EQ(capture.width, c.w);
        ASSERT_EQ(capture.height, c.h);
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                // The sum is widened to long long because c.x + x would overflow int in the
                // INT_MAX case.
                const long long sx = static_cast<long long>(c.x) + x,
                                sy = static_cast<long long>(c.y) + y;
                const bool on = sx >= 0 && sy >= 0 && sx < width_ && sy < height_;
                const std::uint32_t want =
                    on ? scene_.pixel(static_cast<int>(sx), static_cast<int>(sy)) & 0xffffff : 0;
                ASSERT_EQ(copy.at(x, y) & 0xffffff, want)
                    << c.x << "," << c.y << " at " << x << "," << y;
                ASSERT_EQ(capture.pixels[y * capture.stride + x] & 0xffffff, want)
                    << c.x << "," << c.y << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(ScreenSearch, ColourFoundInRowMajorOrder) {
    Dot(300, 200, QColor(255, 0, 0));
    Dot(250, 201, QColor(255, 0, 0));
    Dot(400, 300, QColor(0, 0, 255));
    Dot(350, 300, QColor(0, 0, 255));
    Show();
    // Order is row-major: (300, 200) comes before (250, 201) because its row is earlier, and (350,
    // 300) comes before (400, 300) in the same row.
    EXPECT_EQ(engine::FindColorOnScreen(g_desktop, 0, 0, width_, height_, "FF0000"), "300,200");
    EXPECT_EQ(engine::FindColorOnScreen(g_desktop, 0, 0, width_, height_, "0000ff"), "350,300");
    // Results are relative to the rectangle: (300, 200) minus (260, 150) gives 40,50. The dot at x
    // 250 lies left of the rectangle.
    EXPECT_EQ(engine::FindColorOnScreen(g_desktop, 260, 150, 100, 100, "FF0000"), "40,50");
    // FE0000 differs from the dot by one in red and is not found, so the colour must match
    // exactly.
    EXPECT_EQ(engine::FindColorOnScreen(g_desktop, 0, 0, width_, height_, "FE0000"), "");

    engine::FindColorAndAct(run, R"("FF0000","","","get_xy")");
    // The statement stores the absolute position, with a colon between x and y.
    EXPECT_EQ(run.variables.value("tarnevik_xy"), "300:200");
}

TEST_F(ScreenSearch, ColourActionsAtTheHitWithRectangleAndOffset) {
    Dot(120, 130, QColor(255, 0, 0));
    Show();
    struct Case {
        const char* action;
        const char* variable;
        const char* value;
    } cases[] = {
        {"get_xy", "tarnevik_xy", "125:135"},
        {"get_x", "tarnevik_xy", "125"},
        {"get_y", "tarnevik_xy", "135"},
        {"pos", "pos", "125:135"},
    };
    // The hit (120, 130) plus the offset 5:5 gives 125:135, an absolute position even though the
    // rectangle starts at 100:100. get_x and get_y also write tarnevik_xy, while pos writes a
    // variable named pos.
    for (const Case& c : cases) {
        engine::FindColorAndAct(
            run, QStringLiteral(R"("ff0000","100:100:50:50","5:5","%1")").arg(c.action));
        EXPECT_EQ(run.variables.value(c.variable), c.value) << c.action;
    }

    platform::SetClipboardText("before");
    engine::FindColorAndAct(run, R"("ff0000","100:100:50:50","5:5","set_clipboard")");
    EXPECT_EQ(platform::ClipboardText(), "125:135");
    // set_clipboard writes only the clipboard and creates no variable.
    EXPECT_FALSE(run.variables.contains("set_clipboard"));

    g_desktop.movePointer(10, 10);
    engine::FindColorAndAct(run, R"("ff0000","100:100:50:50","5:5","move")");
    EXPECT_EQ(Pointer(), QPoint(125, 135));
}

TEST_F(ScreenSearch, ClickActionsUseTheSharedMouseRoutines) {
    Dot(600, 400, QColor(0, 255, 255));
    Show();

    engine::FindColorAndAct(run, R"("00FFFF","","","click")");
    // Settle before reading presses, because they reach the scene through the event loop.
    Settle();
    EXPECT_EQ(Pointer(), QPoint(600, 400));
    ASSERT_EQ(window_->presses.size(), 1u);
    EXPECT_EQ(window_->presses[0].button, Qt::LeftButton);
    EXPECT_EQ(window_->presses[0].at, QPoint(600, 400));

    window_->presses.clear();
    engine::FindColorAndAct(run, R"("00FFFF","","0:-10","click")");
    Settle();
    ASSERT_EQ(window_->presses.size(), 1u);
    EXPECT_EQ(window_->presses[0].at, QPoint(600, 390)) << "the offset moves the click";

    window_->presses.clear();
    engine::FindColorAndAct(run, R"("00FFFF","","","d_click")");
    Settle();
    ASSERT_FALSE(window_->presses.empty());
    // A double click is checked by its last press, which arrives through mouseDoubleClickEvent.
    EXPECT_TRUE(window_->presses.back().doubleClick);
    EXPECT_EQ(window_->presses.back().at, QPoint(600, 400));

    window_->presses.clear();
    // r_click presses where the pointer already is, so the pointer is first moved away from the
    // hit.
    g_desktop.movePointer(700, 700);
    engine::FindColorAndAct(run, R"("00FFFF","","","r_click")");
    Settle();
    EXPECT_EQ(Pointer(), QPoint(700, 700)) << "r_click does not move";
    ASSERT_EQ(window_->presses.size(), 1u);
    EXPECT_EQ(window_->presses[0].button, Qt::RightButton);
    EXPECT_EQ(window_->presses[0].at, QPoint(700, 700));
}

TEST_F(ScreenSearch, NothingFoundChangesNothing) {
    const QString path = PlacePicture(Picture(), 500, 500);
    QImage absent = Picture();
    absent.setPixelColor(10, 10, QColor(0, 255, 0));  // red 200 -> 0: far outside
    const QString absentPath = files_.filePath("absent.bmp");
    ASSERT_TRUE(absent.save(absentPath, "bmp"));
    Show();

    run.variables.set("tarnevik_xy", "before");
    platform::SetClipboardText("before");
    g_desktop.movePointer(40, 40);
    // Each action runs with both statements. 123456 is nowhere on the screen, and the absent
    // picture differs in one pixel, so none of them may change the variable, the clipboard, the
    // pointer or the scene's presses.
    for (const char* action : {"click", "move", "get_xy", "set_clipboard", "pos", "r_click"}) {
        engine::FindColorAndAct(run, QStringLiteral(R"("123456","","","%1")").arg(action));
        engine::FindPictureAndAct(run,
                                  QStringLiteral(R"("%1","","","%2")").arg(absentPath, action));
    }
    Settle();
    EXPECT_EQ(run.variables.value("tarnevik_xy"), "before");
    EXPECT_FALSE(run.variables.contains("pos"));
    EXPECT_EQ(platform::ClipboardText(), "before");
    EXPECT_EQ(Pointer(), QPoint(40, 40));
    EXPECT_TRUE(window_->presses.empty());
    (void)path;
}

TEST_F(ScreenSearch, PictureFoundWithRectangleAndOffset) {
    const QString path = PlacePicture(Picture(), 1500, 800);
    Show();
    struct Case {
        const char* area;
        const char* offset;
        const char* expected;
    } cases[] = {
        {"", "", "1500:800"},
        {"1400:700:300:200", "3:4", "1503:804"},
        {"1480:790:44:26", "", "1500:800"},  // the picture at the rectangle's bottom-right
        {"1500:800:24:16", "", "1500:800"},  // a rectangle of the picture's own size
        {"1500:800:23:16", "", ""},          // one column too narrow
        {"1501:800:24:16", "", ""},
    };
    // 1480:790:44:26 ends at 1524, 816, exactly the picture's right and bottom edges.
    // 1500:800:23:16 lacks the picture's last column, and 1501:800 lacks its first.
    for (const Case& c : cases) {
        // The variable is emptied before each case, so an expected "" means a miss left it
        // unchanged.
        run.variables.set("tarnevik_xy", "");
        engine::FindPictureAndAct(
            run, QStringLiteral(R"("%1","%2","%3","get_xy")").arg(path, c.area, c.offset));
        EXPECT_EQ(run.variables.value("tarnevik_xy"), c.expected) << c.area << " " << c.offset;
    }
    // FindPictureOnScreen answers relative to the rectangle: 1500 - 1400 and 800 - 700 give
    // 100,100.
    EXPECT_EQ(engine::FindPictureOnScreen(run, 1400, 700, 300, 200, path, "58DDFF"), "100,100");
}

TEST_F(ScreenSearch, PictureTolerancesOnTheScreen) {
    // The picture on the screen with every pixel's red moved by 88 passes; by 89, fails.
    QImage picture = Picture();
    picture.setPixelColor(23, 15, QColor(100, 0, 255));  // red stays at 89 or above
    QImage near88 = picture, near89 = picture;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // near88 also mirrors blue as 255 - b and must still be found, so the blue tolerance
            // allows that change.
            near88.setPixelColor(x, y, QColor(c.red() - 88, c.green(), 255 - c.blue()));
            near89.setPixelColor(x, y, QColor(c.red() - 89, c.green(), c.blue()));
        }
    }
    const QString path = files_.filePath("pic.bmp");
    ASSERT_TRUE(picture.save(path, "bmp"));
    QPainter painter(&scene_);
    painter.drawImage(200, 300, near88);
    painter.drawImage(900, 300, near89);
    painter.end();
    Show();
    // A row-major search over the whole screen meets near88 at 200, 300 first.
    EXPECT_EQ(engine::FindPictureOnScreen(run, 0, 0, width_, height_, path, "58DDFF"), "200,300");
    // Starting from x 800, only near89 lies inside the rectangle, and it is not found.
    EXPECT_EQ(engine::FindPictureOnScreen(run, 800, 0, 1000, 1000, path, "58DDFF"), "");
}

TEST_F(ScreenSearch, BoxPictureGivesItsBoxCorner) {
    // Black background, a foreground box from (3, 2) to (16, 9).
    QImage picture(20, 12, QImage::Format_RGB32);
    // All four corners are black, so only the box from (3, 2) to (16, 9) is compared. Each of its
    // pixels differs from black in all three channels.
    picture.fill(Qt::black);
    for (int y = 2; y <= 9; ++y) {
        for (int x = 3; x <= 16; ++x)
            picture.setPixelColor(x, y, QColor(220, 100 + x, 100 + y));
    }
    const QString path = PlacePicture(picture, 1000, 600);
    Show();
    engine::FindPictureAndAct(run, QStringLiteral(R"("%1","","","get_xy")").arg(path));
    // The result is the box's corner, 1000 + 3 and 600 + 2, not the picture's corner.
    EXPECT_EQ(run.variables.value("tarnevik_xy"), "1003:602");
    // Results are relative to the rectangle; the box may touch its right and bottom edges,
    // also in a rectangle smaller than the whole picture.
    EXPECT_EQ(engine::FindPictureOnScreen(run, 1000, 600, 20, 12, path, "58DDFF"), "3,2");
    // 17 x 10 covers columns 0 to 16 and rows 0 to 9, exactly the box. At 16 columns wide, column
    // 16 is left out and nothing is found.
    EXPECT_EQ(engine::FindPictureOnScreen(run, 1000, 600, 17, 10, path, "58DDFF"), "3,2");
    EXPECT_EQ(engine::FindPictureOnScreen(run, 1000, 600, 16, 10, path, "58DDFF"), "");
}

TEST_F(ScreenSearch, PicturePathBesideTheRunningWorkflow) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("config/apps/demo"));
    // _pfold_ in the path resolves under the program folder's config/apps/<workflow name>, so the
    // test points both at its own temporary folder.
    platform::SetProgramFolderForTesting(folder.path());
    run.workflowName = "demo";
    const QImage picture = Picture();
    ASSERT_TRUE(picture.save(folder.path() + "/config/apps/demo/ok.bmp", "bmp"));
    QPainter(&scene_).drawImage(50, 900, picture);
    Show();
    engine::FindPictureAndAct(run, R"("_pfold_\ok.bmp","","","get_xy")");
    EXPECT_EQ(run.variables.value("tarnevik_xy"), "50:900");
    // Both are reset so later tests do not resolve paths into this folder, which is removed when
    // the test ends.
    run.workflowName.clear();
    platform::SetProgramFolderForTesting({});
}

// Watches for modal boxes while a statement runs: records the first and closes each.
class ModalWatcher {
public:
    // The timer fires inside the modal box's own event loop, so every 50 ms it can see the box and
    // close it. Without it, the statement would wait for a user.
    ModalWatcher() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Only the first box is recorded; later boxes are still closed.
            if (!seen) {
                seen = true;
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                modality = box->windowModality();
                onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                okOnly = box->standardButtons() == QMessageBox::Ok;
            }
            // Ok is clicked when the box has it, otherwise the box is rejected; either way the
            // blocked statement continues.
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                ok->click();
            } else {
                box->reject();
            }
        });
        timer_.start(50);
    }
    bool seen = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
    bool onTop = false;
    bool okOnly = false;

private:
    QTimer timer_;
};

TEST_F(ScreenSearch, MissingPictureShowsTheErrorBoxAndNothingElse) {
    Show();
    run.variables.set("tarnevik_xy", "before");
    g_desktop.movePointer(40, 40);
    const QString path = files_.filePath("missing.bmp");
    ModalWatcher watcher;
    // This call blocks on the error box until the watcher closes it.
    engine::FindPictureAndAct(run, QStringLiteral(R"("%1","","","click")").arg(path));
    ASSERT_TRUE(watcher.seen);
    EXPECT_EQ(watcher.title, "ERR : Wrong !");
    EXPECT_EQ(watcher.text, "image" + path + "can not finf");
    EXPECT_EQ(watcher.icon, QMessageBox::Critical);
    EXPECT_EQ(watcher.modality, Qt::ApplicationModal);
    EXPECT_TRUE(watcher.onTop);
    EXPECT_TRUE(watcher.okOnly);
    Settle();
    // After the box, the statement does nothing more: the variable, the pointer and the scene's
    // presses stay as they were.
    EXPECT_EQ(run.variables.value("tarnevik_xy"), "before");
    EXPECT_EQ(Pointer(), QPoint(40, 40));
    EXPECT_TRUE(window_->presses.empty());
}

TEST_F(ScreenSearch, BadStatementsFailWithoutActing) {
    const QString path = PlacePicture(Picture(), 300, 300);
    const QString junk = files_.filePath("junk.png");
    const QString large = files_.filePath("large.bmp");  // claims 8000 x 4000, holds a row
    for (const auto& [name, bytes] :
         {std::pair{junk, QByteArray("no picture")}, std::pair{large, CutBmp(8000, 4000)}}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    Show();
    using Statement = void (*)(engine::RunContext&, const QString&);
    // Function pointers let both statements share one loop over the cases.
    const Statement colour = engine::FindColorAndAct, picture = engine::FindPictureAndAct;
    const std::pair<Statement, QString> cases[] = {
        {colour, R"("FF000","","","get_xy")"},
        {colour, R"("","","","get_xy")"},
        {colour, R"("FF0000")"},  // one argument: its rectangle is the colour text
        {colour, R"("1E3C5A","0:0:0:10","","get_xy")"},
        {colour, R"("1E3C5A","0:0:10:-1","","get_xy")"},
        {colour, R"("1E3C5A","1:2:3","","get_xy")"},
        {colour, R"("1E3C5A","a:b:c:d","","get_xy")"},
        {colour, R"("1E3C5A","0:0:100000:100000","","get_xy")"},  // larger than any screen
        {colour, R"("1E3C5A","","x:y","get_xy")"},
        {colour, R"("1E3C5A","","40000:0","get_xy")"},
        {colour, R"("000000","40000:0:10:10","","get_xy")"},  // found off the screen: X too big
        {colour, R"("1E3C5A","","")"},  // found, and then the action field is missing
        {picture, QStringLiteral(R"("%1","0:0:0:0","","get_xy")").arg(path)},
        {picture, QStringLiteral(R"("%1","","","get_xy")").arg(junk)},
        {picture, QStringLiteral(R"("%1","","","get_xy")").arg(large)},  // larger than the screen
        {picture, R"("","","","get_xy")"},
        {picture, R"("_pfoldx\a.png","","","get_xy")"},
    };
    // The watcher would close any box that appeared; seen must stay false, as these failures throw
    // ScriptError instead of showing a box.
    ModalWatcher watcher;
    for (const auto& [statement, args] : cases) {
        run.variables.set("tarnevik_xy", "before");
        EXPECT_THROW(statement(run, args), engine::ScriptError) << args.toStdString();
        // A failing statement leaves the variable untouched.
        EXPECT_EQ(run.variables.value("tarnevik_xy"), "before") << args.toStdString();
    }
    EXPECT_FALSE(watcher.seen) << "no box for statements that fail";
}

}  // namespace
