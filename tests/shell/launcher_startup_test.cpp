// Launcher-mode start-up: the library list, the window as laid out, activation, drops on
// the keyword box, and the exit routine.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "platform/single_instance.h"
#include "shell/list_box.h"
#include "shell/prompt_window.h"
#include "tests/shell/launcher_fixture.h"
#include "tests/support/default_locale.h"
#include "ui/click_label.h"

namespace {

class StartupTest : public LauncherTest {};

TEST_F(StartupTest, LibraryListFromOrderFileThenFolders) {
    for (const char* name : {"beta", "Alpha", "中文工作", "_x", "alpha2", "10", "9", "ärger"})
        QDir(folder.path()).mkpath(QString("config/apps/") + name);
    // As a person reads them (here with no language set): letter case second, "ä" beside
    // "a", numbers by their value.
    const DefaultLocale noLanguage(QLocale::c());
    const QStringList folders = {"_x", "9", "10", "Alpha", "alpha2", "ärger", "beta", "中文工作"};
    struct Case {
        const char* name;
        std::optional<QByteArray> orderFile;
        QStringList head;  // rows from the file, before any folder names
        bool foldersFollow;
    };
    const std::vector<Case> cases = {
        {"no order file", std::nullopt, {}, true},
        {"empty order file", QByteArray(), {}, true},
        {"order file alone", QByteArray("beta\r\nAlpha\r\n"), {"beta", "Alpha"}, false},
        {"last line without CR LF",
         QByteArray("beta\r\n//x\r\n\r\nAlpha"),
         {"beta", "//x", "", "Alpha"},
         false},
        {"empty first line", QByteArray("\r\nbeta\r\n"), {"", "beta"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.file("config/load/config.txt"));
        if (c.orderFile)
            folder.writeFile("config/load/config.txt", *c.orderFile);
        StartLauncher();
        const QStringList rows = LibraryList()->Rows();
        ASSERT_EQ(rows.mid(0, c.head.size()), c.head);
        const QStringList rest = rows.mid(c.head.size());
        EXPECT_EQ(rest, c.foldersFollow ? folders : QStringList());
        launcher.reset();
    }
}

// A folder whose name holds a line break or another control character names no workflow:
// it is not listed, so the order file written from the list keeps one name per line.
TEST_F(StartupTest, FoldersNamedWithControlCharactersAreNotListed) {
    for (const char* name : {"nl\nname", "tab\there", "cr\r", "esc\x1b", "del\x7f", "ok"})
        ASSERT_TRUE(QDir(folder.path()).mkpath(QString("config/apps/") + name)) << name;
    StartLauncher();
    EXPECT_EQ(LibraryList()->Rows(), QStringList{"ok"});
    library.Save();
    EXPECT_EQ(folder.readFile("config/load/config.txt"), "ok\r\n");
}

TEST_F(StartupTest, NoLibraryFolderGivesAnEmptyList) {
    QDir(folder.file("config/apps")).removeRecursively();
    StartLauncher();
    EXPECT_EQ(LibraryList()->ListCount(), 0);
}

TEST_F(StartupTest, WindowAsLaidOutAndKeywordBoxFocused) {
    StartLauncher();
    EXPECT_EQ(launcher->size(), QSize(444, 210));
    EXPECT_TRUE(launcher->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Part<QLabel>("launcherTitle")->text(), "Tarnevik One");
    EXPECT_EQ(KeywordBox()->geometry(), QRect(5, 22, 434, 23));
    EXPECT_EQ(LibraryList()->geometry(), QRect(5, 49, 434, 155));
    EXPECT_EQ(MatchList()->geometry(), LibraryList()->geometry());
    EXPECT_EQ(Part<ui::ClickLabel>("mainMenuImage")->toolTip(), "More Functions");
    // The store, Online and settings images lie below the panel's lower edge.
    for (QWidget* image : {static_cast<QWidget*>(Part<ui::ClickLabel>("storeImage")),
                           static_cast<QWidget*>(Part<ui::ClickLabel>("learnMoreImage")),
                           static_cast<QWidget*>(Part<ui::ClickLabel>("hotkeyImage"))}) {
        EXPECT_GE(image->y(), Part("launcherPanel")->height());
    }
    EXPECT_FALSE(Part("renamePanel")->isVisible());
    EXPECT_FALSE(Part("editPanel")->isVisible());
    const QRect screen = launcher->screen()->geometry();
    EXPECT_EQ(launcher->pos(), QPoint(screen.width() / 2 - 222, screen.height() / 2 - 105));
    EXPECT_TRUE(KeywordBox()->hasFocus());
    EXPECT_EQ(launcher->FrontList(), LibraryList());
    EXPECT_TRUE(WindowStates(launcher.get()).contains("_NET_WM_STATE_SKIP_TASKBAR"));
}

// The rows of `image` that hold ink: pixels much brighter than the keyword box's grey.
QList<int> InkRows(const QImage& image) {
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 200) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

// Every typed character shows whole in the keyword box, on the screen: "_" at all, and
// "gjpqy_" from the top of its tallest letter to the foot of its descenders.
TEST_F(StartupTest, KeywordBoxShowsEveryTypedCharacterWhole) {
    StartLauncher();
    QLineEdit* box = KeywordBox();
    const auto screenshot = [&] {
        const QPoint at = box->mapToGlobal(QPoint(0, 0));
        return box->screen()->grabWindow(0, at.x(), at.y(), box->width(), box->height()).toImage();
    };
    TypeKeyword("_");
    QList<int> ink;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(ink = InkRows(screenshot())).isEmpty(); }, 5000))
        << "\"_\" does not show";

    // The same text drawn in the box's font where nothing cuts it.
    const auto inkHeight = [](const QList<int>& rows) {
        return rows.isEmpty() ? 0 : rows.last() - rows.first() + 1;
    };
    QImage uncut(400, 100, QImage::Format_RGB32);
    uncut.fill(QColor(143, 143, 143));
    {
        QPainter painter(&uncut);
        painter.setFont(box->font());
        painter.setPen(Qt::white);
        painter.drawText(QPoint(10, 60), "gjpqy_");
    }
    const int height = inkHeight(InkRows(uncut));
    ASSERT_GT(height, 10);

    box->clear();
    TypeKeyword("gjpqy_");
    const bool whole = QTest::qWaitFor(
        [&] {
            ink = InkRows(screenshot());
            return inkHeight(ink) >= height - 1;
        },
        5000);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(whole);
    EXPECT_GE(inkHeight(ink), height - 1)
        << "ink rows " << ink.first() << " to " << ink.last() << " of " << box->height();
}

TEST_F(StartupTest, ActivationFromAnotherWindowOfTheProgramFocusesKeywordBox) {
    folder.writeWorkflow("ask", {"input.text \"v\",\"Question\""});
    StartLauncher();
    TypeKeyword("ask");
    Key(KeywordBox(), Qt::Key_Down);
    ASSERT_TRUE(MatchList()->hasFocus());
    PressKey("Return");
    shell::PromptWindow& prompt = launcher->Prompt();
    ASSERT_TRUE(WaitFocused(&prompt));
    PressKey("Escape");
    ASSERT_TRUE(WaitFocused(launcher.get()));
    EXPECT_TRUE(KeywordBox()->hasFocus());

    // Shown again after being hidden.
    MatchList()->setFocus();
    launcher->hide();
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }));
    launcher->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(launcher.get()));
    ActivateThroughWindowManager(launcher.get());
    ASSERT_TRUE(WaitFocused(launcher.get()));
    EXPECT_TRUE(KeywordBox()->hasFocus());
}

TEST_F(StartupTest, ComingBackFromAnotherApplicationKeepsTheFocus) {
    StartLauncher();
    Key(KeywordBox(), Qt::Key_Down);
    ASSERT_TRUE(LibraryList()->hasFocus());
    QProcess other;
    other.start("xmessage", {"-name", "tarnevik-other-app", "another application"});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }, 10000));
    ActivateThroughWindowManager(launcher.get());
    ASSERT_TRUE(WaitFocused(launcher.get()));
    EXPECT_TRUE(LibraryList()->hasFocus());
    other.kill();
    other.waitForFinished();
}

TEST_F(StartupTest, PressOnPanelBackgroundFocusesKeywordBox) {
    StartLauncher();
    LibraryList()->setFocus();
    QTest::mouseClick(Part("launcherPanel"), Qt::RightButton, {}, QPoint(200, 207));
    EXPECT_TRUE(KeywordBox()->hasFocus());
    LibraryList()->setFocus();
    QTest::mouseClick(Part<QLabel>("launcherTitle"), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_FALSE(KeywordBox()->hasFocus());  // the title is no background
}

TEST_F(StartupTest, DropOnKeywordBoxSetsTheDroppedFile) {
    folder.writeFile("target.txt", "t");
    folder.writeFile("second.txt", "s");
    folder.writeFile("plain.txt", "p");
    ASSERT_TRUE(QFile::link(folder.file("target.txt"), folder.file("x.lnk")));
    ASSERT_TRUE(QFile::link(folder.file("target.txt"), folder.file("X.LNK")));
    StartLauncher();
    TypeKeyword("kw");
    struct Case {
        const char* name;
        std::unique_ptr<QMimeData> data;
        QString droppedFile;
    };
    Case cases[] = {
        {"shortcut: its target", FileDrop({folder.file("x.lnk")}), folder.file("target.txt")},
        {"upper-case extension: the file itself", FileDrop({folder.file("X.LNK")}),
         folder.file("X.LNK")},
        {"two files: the first", FileDrop({folder.file("plain.txt"), folder.file("second.txt")}),
         folder.file("plain.txt")},
        {"plain text: unchanged", TextDrop("some text"), folder.file("plain.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropOn(KeywordBox(), c.data.get());
        EXPECT_EQ(host->droppedFile(), c.droppedFile);
        EXPECT_EQ(KeywordBox()->text(), "kw");
    }
}

TEST_F(StartupTest, ExitRoutineEndsTheProcessFromInsideAWaitingRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    folder.writeWorkflow("wait", {"time.sleep \"3000\""});
    // Ending through the event loop would let the run finish its wait and return here.
    EXPECT_EXIT(
        {
            StartLauncher();
            QTimer::singleShot(200, [&] { launcher->ExitProgram(); });
            launcher->RunWorkflow("wait");
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SingleInstance, OneLockPerProgramFolderWhateverItsSpelling) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::link(dir.path(), dir.path() + "-link"));
    EXPECT_EQ(platform::InstanceLockPath(dir.path()),
              platform::InstanceLockPath(dir.path() + "-link/"));
    EXPECT_NE(platform::InstanceLockPath(dir.path()),
              platform::InstanceLockPath(dir.path() + "/x"));
    QFile::remove(dir.path() + "-link");
}

}  // namespace

namespace {

// Script mode never makes the launcher's controls nor reads the library; a workflow
// installed from the store window there must still keep every workflow of the order file.
TEST_F(StartupTest, InstallWithoutTheLauncherKeepsTheLibraryOrder) {
    WriteLibraryOrder({"first", "second"});
    MakeLauncher();
    EXPECT_EQ(LibraryList(), nullptr);  // nothing of the launcher is made up front
    EXPECT_EQ(host->keywordText(), QString());

    library.PutFirst("fresh");
    EXPECT_EQ(folder.readFile("config/load/config.txt"), "fresh\r\nfirst\r\nsecond\r\n");
    EXPECT_EQ(library.Names(), (QStringList{"fresh", "first", "second"}));
    // The list, made when the launcher is first shown, shows the library as it now is.
    launcher->EnsureControls();
    EXPECT_EQ(LibraryList()->Rows(), (QStringList{"fresh", "first", "second"}));
}

}  // namespace
