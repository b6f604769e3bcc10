// The store window in a launcher of this process: made on first use, the store page and
// its layout, hiding, packages asked for by the store page and installed, the package
// prompt for a store package, failed downloads and damaged packages, new windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "download/download.h"
#include "library/package_installer.h"
#include "platform/text_file.h"
#include "shell/list_box.h"
#include "shell/prompt_window.h"
#include "shell/store_link.h"
#include "store/web_view.h"
#include "tests/codec/unzip_fixture.h"
#include "tests/store_window/install_hazards.h"
#include "tests/store_window/store_fixture.h"
#include "tests/support/qt_print.h"
#include "ui/click_label.h"

namespace {

using downloadtest::MakePackage;

// Scripts as packages carry them: UTF-8 with a CRLF ending. Installed main.wf files are compared
// against this form.
QByteArray Script(const QString& text) {
    return text.toUtf8() + "\r\n";
}

class StoreWindowTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        StartLauncher();
    }

    // A store page whose whole surface is a link to the package `name` on the download
    // host, so that a click anywhere on the view asks for it.
    void OpenStoreWithPackage(const QString& name) {
        // display:block with a height of 2000px stretches the link over the whole view, so a click
        // at any point of the view lands on it.
        ServeStorePage(QStringLiteral("<a href=\"http://%1/one/download/%2.wfp\" "
                                      "style=\"display:block;height:2000px\">Get %2</a>")
                           .arg(server.host(), name));
        OpenStorePage("Get " + name);
    }
    void ServePackage(const QString& name, const QByteArray& script,
                      const QList<QPair<QString, QByteArray>>& more = {}) {
        // Every served package holds main.wf with `script`, followed by any extra entries.
        server.addPackage("one/download/" + name + ".wfp",
                          QList<QPair<QString, QByteArray>>{{"main.wf", script}} + more);
    }
    void ClickPage() { ClickOn(Store().View().Widget()); }
    QString Caption() { return Store().windowTitle(); }
    bool WaitCaption(const QString& text) {
        return WaitUntil([&] { return Caption() == text; });
    }
    // Package files and partial downloads (names such as pkg.wfp or slow.wfp.dl) in the program
    // folder. Most install tests expect none to be left.
    QStringList ProgramFolderFiles() {
        return QDir(folder.path()).entryList({"*.wfp*"}, QDir::Files);
    }
    QStringList ConfigRows() {
        // A missing config file reads as an empty list.
        return platform::ReadLines(folder.file("config/load/config.txt")).value_or(QStringList());
    }
};

TEST_F(StoreWindowTest, NotMadeUntilFirstUse) {
    // Loaded() is null until OpenStore first makes the window.
    EXPECT_EQ(launcher->Store().Loaded(), nullptr);
    ServeStorePage("store");
    launcher->OpenStore();
    ASSERT_NE(launcher->Store().Loaded(), nullptr);
    EXPECT_TRUE(Store().isVisible());
}

TEST_F(StoreWindowTest, StoreImageShowsTheStorePageLaidOutAroundTheView) {
    ServeStorePage("<p>Workflow store</p>");
    OpenStorePage("Workflow store");
    store::StoreWindow& store = Store();
    EXPECT_EQ(store.View().Address().toString(), server.url("/one/workflow_in/index.html?v=0.01"));
    // The request log entry ends in "-" here, where package downloads log "bytes=0-", so the page
    // was fetched without a range.
    EXPECT_TRUE(server.requests().contains("/one/workflow_in/index.html?v=0.01 -"));
    EXPECT_EQ(store.windowTitle(), "Tarnevik Run");
    EXPECT_TRUE(store.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(WindowStates(&store).contains("_NET_WM_STATE_SKIP_TASKBAR"));

    // The view at 15435 x 9375 twips (1029 x 625 pixels) and the window 200 by 505 twips
    // larger, centred, with the strips and the close picture at its edges.
    const auto layout = [&] {
        // Takes the rectangles of the window, the view, the four strips and the close picture, so
        // that a second fit can be compared with the first.
        return QList<QRect>{store.geometry(),
                            store.View().Widget()->geometry(),
                            NamedChild(store, "titleStrip")->geometry(),
                            NamedChild(store, "leftStrip")->geometry(),
                            NamedChild(store, "rightStrip")->geometry(),
                            NamedChild(store, "bottomStrip")->geometry(),
                            NamedChild(store, "closePicture")->geometry()};
    };
    const QList<QRect> once = layout();
    // 1029 + 13 = 1042 and 625 + 33 = 658: the 200 and 505 twips come to 13.3 and 33.7 pixels at
    // 15 twips each, and the sizes use 13 and 33.
    EXPECT_EQ(store.size(), QSize(1042, 658));
    EXPECT_EQ(store.View().Widget()->geometry(), QRect(7, 27, 1029, 625));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(store.geometry().center(), screen.center());
    // The size in twips: 1042 * 15 = 15630 and 658 * 15 = 9870.
    const int w = store.width() * 15, h = store.height() * 15;
    // (15630 - 400) / 15 = 1015 with integer division. The right strip's x is likewise (15630 -
    // 100) / 15 = 1035, and the bottom strip's y is (9870 - 100) / 15 = 651.
    EXPECT_EQ(NamedChild(store, "closePicture")->x(), (w - 400) / 15);
    EXPECT_EQ(NamedChild(store, "rightStrip")->x(), (w - 100) / 15);
    EXPECT_EQ(NamedChild(store, "rightStrip")->height(), store.height());
    EXPECT_EQ(NamedChild(store, "bottomStrip")->y(), (h - 100) / 15);
    EXPECT_EQ(NamedChild(store, "titleStrip")->width(), store.width());
    // Fitting a window that is already shown must leave every rectangle unchanged.
    store.FitAndShow();
    EXPECT_EQ(layout(), once);
}

TEST_F(StoreWindowTest, HidingKeepsTheWindowSwitchesTheChannelOffAndClearsThePage) {
    ServeStorePage("<p>Workflow store</p>");
    const std::vector<std::pair<const char*, std::function<void(store::StoreWindow&)>>> ways = {
        {"Esc in the page",
         [](store::StoreWindow& s) {
             // Escape goes to the focused widget, which is why each pass activates the window and
             // waits for focus before hiding it.
             PressKey("Escape");
             (void)s;
         }},
        {"close picture", [](store::StoreWindow& s) { ClickOn(NamedChild(s, "closePicture")); }},
        {"close request", [](store::StoreWindow& s) { s.close(); }},
    };
    for (const auto& [what, hide] : ways) {
        SCOPED_TRACE(what);
        OpenStorePage("Workflow store");
        store::StoreWindow& store = Store();
        ActivateThroughWindowManager(&store);
        ASSERT_TRUE(WaitFocused(&store));
        // The channel is started by hand, so the test can see that each way of hiding also stops
        // it.
        Channel().Start();
        hide(store);
        EXPECT_TRUE(WaitUntil([&] { return !store.isVisible(); }));
        // Hiding keeps the same window object; it is not destroyed.
        EXPECT_EQ(launcher->Store().Loaded(), &store);
        EXPECT_FALSE(Channel().IsListening());
        // The hidden window's page is cleared, and the next pass loads the store page again
        // through OpenStorePage.
        EXPECT_TRUE(WaitPageText(""));
        store.FitAndShow();
        EXPECT_TRUE(store.isVisible());
    }
}

TEST_F(StoreWindowTest, PackageLinkOfTheStorePageInstallsIt) {
    // The library order and the old workflow are written first, and the launcher is restarted so
    // that it reads them.
    WriteLibraryOrder({"old"});
    folder.writeWorkflow("old", {"set.x \"1\""});
    launcher.reset();
    StartLauncher();
    ServePackage("pkg", Script("set.v \"new\""), {{"img/a.txt", "picture"}});
    OpenStoreWithPackage("pkg");
    ClickPage();
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts, QStringList{"installed successfully"});
    EXPECT_TRUE(WaitCaption("Download completed"));
    EXPECT_EQ(folder.readFile("config/apps/pkg/main.wf"), Script("set.v \"new\""));
    EXPECT_EQ(folder.readFile("config/apps/pkg/img/a.txt"), "picture");
    // The new package goes to the top of the list, ahead of "old", and config.txt keeps the same
    // order.
    EXPECT_EQ(LibraryList()->Rows(), (QStringList{"pkg", "old"}));
    EXPECT_EQ(MatchList()->List(0), "pkg");
    EXPECT_EQ(ConfigRows(), (QStringList{"pkg", "old"}));
    // The downloaded package file is removed from the program folder once it is installed.
    EXPECT_EQ(ProgramFolderFiles(), QStringList());
    EXPECT_EQ(Store().PackageName(), "pkg");
    // The package is fetched with a range starting at byte 0.
    EXPECT_TRUE(server.requests().contains("/one/download/pkg.wfp bytes=0-"));
    EXPECT_TRUE(PageText().contains("Get pkg"));  // the link itself is never loaded
}

TEST_F(StoreWindowTest, ExistingStorePackageAsksAndOverwriteReplacesTheWorkflow) {
    // An existing workflow with an extra file, and the launcher restarted so that it lists "pkg".
    folder.writeWorkflow("pkg", {"set.v \"old\""});
    folder.writeFile("config/apps/pkg/extra.txt", "kept?");
    WriteLibraryOrder({"a", "pkg"});
    launcher.reset();
    StartLauncher();
    ServePackage("pkg", Script("set.v \"new\""));
    OpenStoreWithPackage("pkg");
    ClickPage();
    shell::PromptWindow& prompt = launcher->Prompt();
    ASSERT_TRUE(WaitUntil([&] { return prompt.isVisible(); }));
    // A store package waits undownloaded: it has no package file yet.
    EXPECT_EQ(installer.Waiting().name, "pkg");
    EXPECT_TRUE(installer.Waiting().package.isEmpty());
    EXPECT_EQ(FrontPanel(prompt), NamedChild(&prompt, "existsPanel"));
    EXPECT_TRUE(WindowStates(&prompt).contains("_NET_WM_STATE_ABOVE"));
    EXPECT_TRUE(server.requests().filter("pkg.wfp").isEmpty());  // nothing fetched yet

    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "overwriteButton"));
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts, QStringList{"installed successfully"});
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(folder.readFile("config/apps/pkg/main.wf"), Script("set.v \"new\""));
    EXPECT_FALSE(folder.exists("config/apps/pkg/extra.txt"));     // replaced whole
    EXPECT_EQ(LibraryList()->Rows(), (QStringList{"pkg", "a"}));  // listed once
    EXPECT_EQ(ConfigRows(), (QStringList{"pkg", "a"}));
}

TEST_F(StoreWindowTest, RenameInstallsTheStorePackageUnderTheNewName) {
    folder.writeWorkflow("pkg", {"set.v \"old\""});
    folder.writeWorkflow("taken", {"set.v \"t\""});
    ServePackage("pkg", Script("set.v \"new\""));
    OpenStoreWithPackage("pkg");
    ClickPage();
    shell::PromptWindow& prompt = launcher->Prompt();
    ASSERT_TRUE(WaitUntil([&] { return prompt.isVisible(); }));
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "renameButton"));
    EXPECT_EQ(FrontPanel(prompt), NamedChild(&prompt, "packageRenamePanel"));
    NamedChild<QLineEdit>(&prompt, "packageNameBox")->setText("taken");
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "packageNameOk"));
    // The name is refused with a message, and the prompt stays open for another try.
    EXPECT_EQ(NamedChild<QLabel>(&prompt, "packageMessage")->text(), "taken  already exists");
    EXPECT_TRUE(prompt.isVisible());
    NamedChild<QLineEdit>(&prompt, "packageNameBox")->setText("abc");
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "packageNameOk"));
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts, QStringList{"installed successfully"});
    EXPECT_EQ(folder.readFile("config/apps/abc/main.wf"), Script("set.v \"new\""));
    // The old workflow under "pkg" is left untouched; only the new name gets the package.
    EXPECT_EQ(folder.readFile("config/apps/pkg/main.wf"), Script("set.v \"old\""));
    EXPECT_EQ(LibraryList()->List(0), "abc");
    EXPECT_EQ(Store().PackageName(), "abc");
    // The prompt and the rename lead to exactly one download of pkg.wfp, made once the name is
    // settled.
    EXPECT_EQ(server.requests().filter("/one/download/").size(), 1);
    EXPECT_TRUE(server.requests().contains("/one/download/pkg.wfp bytes=0-"));
    EXPECT_EQ(ProgramFolderFiles(), QStringList());
}

TEST_F(StoreWindowTest, FailedDownloadsAndDamagedPackagesLeaveTheLibraryAsItWas) {
    folder.writeWorkflow("pkg", {"set.v \"old\""});
    WriteLibraryOrder({"pkg"});
    launcher.reset();
    StartLauncher();
    ServeStorePage("store");
    OpenStorePage("store");
    store::StoreWindow& store = Store();
    store.RequestPackage("pkg");  // exists: the prompt asks; its Overwrite reinstalls
    ASSERT_TRUE(WaitUntil([&] { return launcher->Prompt().isVisible(); }));
    // The prompt is put away without a choice, so each case below drives the reinstall directly
    // through ReinstallPackage.
    launcher->Prompt().Unload();

    // Not on the server: status 404.
    store.ReinstallPackage();
    // Without an archive to fetch, the failure shows in the window caption rather than in a
    // message box, and the old workflow stays as it was.
    EXPECT_TRUE(WaitCaption("连接服务器失败"));
    EXPECT_EQ(folder.readFile("config/apps/pkg/main.wf"), "set.v \"old\"\r\n");
    EXPECT_EQ(ProgramFolderFiles(), QStringList());

    // No archive at all.
    server.addFile("one/download/pkg.wfp", "this is no zip archive");
    store.ReinstallPackage();
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts, QStringList{"Error"});
    EXPECT_EQ(folder.readFile("config/apps/pkg/main.wf"), "set.v \"old\"\r\n");
    // Nothing is left beside pkg in the apps folder, hidden staging folders included.
    EXPECT_EQ(QDir(folder.file("config/apps"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"pkg"});
    EXPECT_EQ(ProgramFolderFiles(), QStringList());
    EXPECT_EQ(ConfigRows(), QStringList{"pkg"});

    // One flipped bit in a stored entry, then in a deflated one: the CRC-32 (or the
    // decoder) finds it, and the install fails whole.
    const QByteArray script = QByteArray("set.v \"new\"\r\n").repeated(200);
    const QByteArray noise = downloadtest::PatternBytes(3000, 3);  // stored: zip cannot shrink it
    const QByteArray package = MakePackage({{"main.wf", script}, {"img/noise.bin", noise}});
    for (const QByteArray entry : {"img/noise.bin", "main.wf"}) {
        SCOPED_TRACE(entry.toStdString());
        // FlipBitIn changes one bit inside the named entry's data; the ASSERT_NE shows that the
        // flip really happened.
        const QByteArray damaged = downloadtest::FlipBitIn(package, entry);
        ASSERT_NE(damaged, package);
        server.addFile("one/download/pkg.wfp", damaged);
        // The texts are cleared so that waitFor(1) waits for this pass's own message.
        messages.texts.clear();
        store.ReinstallPackage();
        ASSERT_TRUE(messages.waitFor(1));
        EXPECT_EQ(messages.texts, QStringList{"Error"});
        EXPECT_EQ(folder.readFile("config/apps/pkg/main.wf"), "set.v \"old\"\r\n");
        EXPECT_FALSE(folder.exists("config/apps/pkg/img"));
        EXPECT_EQ(QDir(folder.file("config/apps"))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"pkg"});
        EXPECT_EQ(ProgramFolderFiles(), QStringList());
    }
    // The same package undamaged installs.
    server.addFile("one/download/pkg.wfp", package);
    messages.texts.clear();
    store.ReinstallPackage();
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts, QStringList{"installed successfully"});
    EXPECT_EQ(folder.readFile("config/apps/pkg/img/noise.bin"), noise);
}

// Folders and links named as staging folders once were (".<name>.unpack") are the user's:
// a new install and a reinstall leave them and what they lead to as they are, and leave
// nothing hidden of their own behind.
TEST_F(StoreWindowTest, FoldersNamedLikeStagingFoldersAreLeftAlone) {
    folder.writeWorkflow("pkg", {"set.v \"old\""});
    // The lookalike folders and links for "pkg" and "new" are made before either install, so both
    // a fresh install and a reinstall meet them.
    const installtest::StagingLookalikes lookalikes(folder.path(), "pkg", "new");
    ServePackage("pkg", Script("set.v \"pkg\""));
    ServePackage("new", Script("set.v \"new\""));
    ServeStorePage("store");
    OpenStorePage("store");
    Store().RequestPackage("new");
    ASSERT_TRUE(messages.waitFor(1));
    Store().RequestPackage("pkg");
    ASSERT_TRUE(WaitUntil([&] { return launcher->Prompt().isVisible(); }));
    launcher->Prompt().Unload();
    Store().ReinstallPackage();
    // The texts are not cleared between the two installs, so waitFor(2) counts both messages.
    ASSERT_TRUE(messages.waitFor(2));
    EXPECT_EQ(messages.texts, (QStringList{"installed successfully", "installed successfully"}));
    EXPECT_EQ(folder.readFile("config/apps/new/main.wf"), Script("set.v \"new\""));
    EXPECT_EQ(folder.readFile("config/apps/pkg/main.wf"), Script("set.v \"pkg\""));
    lookalikes.ExpectUntouched();
}

// A reinstall over a workflow holding a folder whose contents cannot be removed: the new
// workflow takes the old one's place whole, and what could not be removed of the old one
// stays in one hidden folder beside it, never half in the workflow.
TEST_F(StoreWindowTest, ReinstallOverFilesThatCannotBeRemoved) {
    folder.writeWorkflow("pkg", {"set.v \"old\""});
    folder.writeFile("config/apps/pkg/extra.txt", "old extra");
    installtest::UnremovableFolder stuck(folder.path(), folder.file("config/apps/pkg/stuck"));
    // When the folder cannot be made unremovable here, the test is skipped with the reason.
    if (!stuck.failure().isEmpty())
        GTEST_SKIP() << stuck.failure().toStdString();
    ServePackage("pkg", Script("set.v \"new\""));
    ServeStorePage("store");
    OpenStorePage("store");
    Store().RequestPackage("pkg");
    ASSERT_TRUE(WaitUntil([&] { return launcher->Prompt().isVisible(); }));
    launcher->Prompt().Unload();
    Store().ReinstallPackage();
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts, QStringList{"installed successfully"});
    const std::map<QString, QByteArray> installed = {{"main.wf", Script("set.v \"new\"")}};
    // The workflow holds only the new main.wf: neither extra.txt nor the stuck folder is left in
    // it.
    EXPECT_EQ(codectest::Tree(folder.file("config/apps/pkg")), installed);
    // TreeAs gives the stuck folder's contents under the name "stuck", for comparison with the
    // single hidden folder beside the workflow.
    const std::map<QString, QByteArray> left = stuck.TreeAs("stuck");
    const QStringList hidden = installtest::HiddenEntries(folder.file("config/apps"));
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_EQ(codectest::Tree(folder.file("config/apps/" + hidden.first())), left);
}

// Packages made to fill the disk (entries sharing one record; entries claiming sizes
// their data cannot fill): "Error" and nothing installed, new or reinstalled; the
// library's folder never takes more than a small part of a megabyte on the way.
TEST_F(StoreWindowTest, HostilePackagesInstallNothingAndTakeNoSpace) {
    folder.writeWorkflow("pkg", {"set.v \"old\""});
    ServeStorePage("store");
    OpenStorePage("store");
    for (const installtest::HostilePackage& c : installtest::HostilePackages()) {
        // Each hostile package is tried both as a fresh name and as a reinstall over the existing
        // pkg.
        for (const QString name : {"fresh", "pkg"}) {
            SCOPED_TRACE(std::string(c.what) + " as " + name.toStdString());
            server.addFile("one/download/" + name + ".wfp", c.bytes);
            messages.texts.clear();
            // Watches the apps folder during this one install and keeps its largest size.
            installtest::DiskUseMonitor disk(folder.file("config/apps"));
            Store().RequestPackage(name);
            if (name == "pkg") {
                ASSERT_TRUE(WaitUntil([&] { return launcher->Prompt().isVisible(); }));
                launcher->Prompt().Unload();
                Store().ReinstallPackage();
            }
            ASSERT_TRUE(messages.waitFor(1));
            EXPECT_EQ(messages.texts, QStringList{"Error"});
            // 256 * 1024 = 262144 bytes at most at any moment.
            EXPECT_LT(disk.peak(), 256 * 1024);
            EXPECT_EQ(QDir(folder.file("config/apps"))
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"pkg"});
            EXPECT_EQ(folder.readFile("config/apps/pkg/main.wf"), "set.v \"old\"\r\n");
            EXPECT_EQ(ProgramFolderFiles(), QStringList());
        }
    }
}

TEST_F(StoreWindowTest, LeftoverPackageInTheWayIsNotTheOneInstalled) {
    // A stale package sits in the program folder under the same name the download will use.
    folder.writeFile("pkg.wfp", MakePackage({{"main.wf", Script("set.v \"stale\"")}}));
    ServePackage("pkg", Script("set.v \"fresh\""));
    ServeStorePage("store");
    OpenStorePage("store");
    Store().RequestPackage("pkg");
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(folder.readFile("config/apps/pkg/main.wf"), Script("set.v \"fresh\""));
    EXPECT_EQ(ProgramFolderFiles(), QStringList{"pkg.wfp"});  // the leftover stays
}

TEST_F(StoreWindowTest, RequestsAndInstallsRefuseUnplainNamesAndRunningDownloads) {
    ServeStorePage("store");
    OpenStorePage("store");
    store::StoreWindow& store = Store();
    // The empty name, dot names, hidden names, path separators, a colon and a newline. None of
    // them may set PackageName or reach the server.
    for (const QString& name :
         {QString(), QString("."), QString(".."), QString(".wfp"), QString(".hidden"),
          QString("a/b"), QString("a\\b"), QString("c:d"), QString("x\ny")}) {
        store.RequestPackage(name);
        store.InstallPackageAs(name);
    }
    EXPECT_EQ(store.PackageName(), "");
    store.ReinstallPackage();  // no package asked for yet: nothing to fetch or remove
    // 200 ms gives any request time to reach the server before the log is checked.
    QTest::qWait(200);
    EXPECT_TRUE(server.requests().filter("/one/download/").isEmpty());
    // The apps folder itself is still there: nothing was removed.
    EXPECT_TRUE(folder.exists("config/apps"));

    // A download that stalls: further requests leave it alone.
    server.addFile("one/download/slow.wfp", downloadtest::PatternBytes(50000, 1));
    server.nextReply("stall 1000");
    store.RequestPackage("slow");
    // The download of slow.wfp is in progress once its partial file holds 1000 bytes.
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(folder.file("slow.wfp.dl")).size() == 1000; }));
    // While that download runs, another request and a rename leave the name and the target as they
    // are.
    store.RequestPackage("other");
    store.InstallPackageAs("renamed");
    EXPECT_EQ(store.PackageName(), "slow");
    EXPECT_EQ(store.Download().TargetPath(), folder.file("slow.wfp"));
    store.Download().Stop();
    EXPECT_EQ(Caption(), "停止下载");
}

TEST_F(StoreWindowTest, OnlyTheStorePageAsksForPackages) {
    ServePackage("pkg", Script("set.v \"new\""));
    // A page written into the view (as the clipboard page channel writes them).
    launcher->OpenStore();
    // A page written into the view, not loaded from the store address: a click on its package link
    // must fetch and install nothing.
    Store().View().Write(QStringLiteral("<a href=\"http://%1/one/download/pkg.wfp\" "
                                        "style=\"display:block;height:2000px\">Get pkg</a>")
                             .arg(server.host()));
    ASSERT_TRUE(WaitPageText("Get pkg"));
    ClickPage();
    // One second for any request to reach the server before the log is checked.
    QTest::qWait(1000);
    EXPECT_TRUE(server.requests().filter("/one/download/").isEmpty());
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_FALSE(folder.exists("config/apps/pkg"));
}

TEST_F(StoreWindowTest, NewWindowsOpenInTheSystemBrowserForWebAddressesOnly) {
    // Stands in for the system's "open": records what would have been opened.
    const QString opened = folder.file("opened.txt");
    // The script appends its arguments as one line to opened.txt.
    folder.writeFile(
        "opener",
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\n").arg(opened).toUtf8());
    QFile::setPermissions(folder.file("opener"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("TARNEVIK_OPEN_RUNNER", folder.file("opener").toLocal8Bit());
    const auto openedLines = [&] {
        return QString::fromUtf8(folder.readFile("opened.txt")).split('\n', Qt::SkipEmptyParts);
    };

    const QString target = server.url("/elsewhere.html");
    ServeStorePage(QStringLiteral("<a href=\"%1\" target=\"_blank\" "
                                  "style=\"display:block;height:2000px\">Out</a>")
                       .arg(target));
    OpenStorePage("Out");
    ClickPage();
    EXPECT_TRUE(WaitUntil([&] { return !openedLines().isEmpty(); }));
    // One line, the system opener command with the link address, shows that the runner got exactly
    // that one call.
    EXPECT_EQ(openedLines(), QStringList{"xdg-open " + target});

    // Clicked the same way, a link to a file opens nothing.
    ServeStorePage(
        "<a href=\"file:///etc/hostname\" target=\"_blank\" "
        "style=\"display:block;height:2000px\">File</a>");
    OpenStorePage("File");
    ClickPage();
    QTest::qWait(1500);
    // After 1.5 s there is still only the first line: the file link opened nothing.
    EXPECT_EQ(openedLines().size(), 1);

    EXPECT_TRUE(Store().isVisible());
    // Links with target _blank leave the view on the store page.
    EXPECT_EQ(Store().View().Address().path(), "/one/workflow_in/index.html");
    qunsetenv("TARNEVIK_OPEN_RUNNER");
}

}  // namespace
