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

#include "download/win_http_down.h"
#include "platform/text_file.h"
#include "shell/list_box.h"
#include "shell/package_install.h"
#include "shell/prompt_window.h"
#include "shell/store_link.h"
#include "store/web_view.h"
#include "tests/store_window/store_fixture.h"
#include "tests/support/qt_print.h"
#include "ui/click_label.h"

namespace {

using storetest::MakePackage;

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
        ServeStorePage(QStringLiteral("<a href=\"http://%1/one/download/%2.wfp\" "
                                      "style=\"display:block;height:2000px\">Get %2</a>")
                           .arg(server.host(), name));
        OpenStorePage("Get " + name);
    }
    void ServePackage(const QString& name, const QByteArray& script,
                      const QList<QPair<QString, QByteArray>>& more = {}) {
        server.addPackage("one/download/" + name + ".wfp",
                          QList<QPair<QString, QByteArray>>{{"main.wf", script}} + more);
    }
    void ClickPage() { ClickOn(Store().llq().Widget()); }
    QString Caption() { return Store().windowTitle(); }
    bool WaitCaption(const QString& text) {
        return WaitUntil([&] { return Caption() == text; });
    }
    QStringList ProgramFolderFiles() {
        return QDir(folder.path()).entryList({"*.wfp*"}, QDir::Files);
    }
    QStringList ConfigRows() {
        return platform::ReadLines(folder.file("config/load/config.txt")).value_or(QStringList());
    }
};

TEST_F(StoreWindowTest, NotMadeUntilFirstUse) {
    EXPECT_EQ(LoadedStoreWindow(), nullptr);
    ServeStorePage("store");
    launcher->store_Click();
    ASSERT_NE(LoadedStoreWindow(), nullptr);
    EXPECT_TRUE(Store().isVisible());
}

TEST_F(StoreWindowTest, StoreImageShowsTheStorePageLaidOutAroundTheView) {
    ServeStorePage("<p>Workflow store</p>");
    OpenStorePage("Workflow store");
    webbox& store = Store();
    EXPECT_EQ(store.llq().Address().toString(), server.url("/one/workflow_in/index.html?v=0.01"));
    EXPECT_TRUE(server.requests().contains("/one/workflow_in/index.html?v=0.01 -"));
    EXPECT_EQ(store.windowTitle(), "Tarnevik Run");
    EXPECT_TRUE(store.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(WindowStates(&store).contains("_NET_WM_STATE_SKIP_TASKBAR"));

    // The view at 15435 x 9375 twips (1029 x 625 pixels) and the window 200 by 505 twips
    // larger, centred, with the strips and the close picture at its edges.
    const auto layout = [&] {
        return QList<QRect>{store.geometry(),          store.llq().Widget()->geometry(),
                            store.wei[0]->geometry(),  store.wei[1]->geometry(),
                            store.weia[0]->geometry(), store.weia[1]->geometry(),
                            store.Image1->geometry()};
    };
    const QList<QRect> once = layout();
    EXPECT_EQ(store.size(), QSize(1042, 658));
    EXPECT_EQ(store.llq().Widget()->geometry(), QRect(7, 27, 1029, 625));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(store.geometry().center(), screen.center());
    const int w = store.width() * 15, h = store.height() * 15;
    EXPECT_EQ(store.Image1->x(), (w - 400) / 15);
    EXPECT_EQ(store.weia[0]->x(), (w - 100) / 15);
    EXPECT_EQ(store.weia[0]->height(), store.height());
    EXPECT_EQ(store.weia[1]->y(), (h - 100) / 15);
    EXPECT_EQ(store.wei[0]->width(), store.width());
    store.Command1_Click();
    EXPECT_EQ(layout(), once);
}

TEST_F(StoreWindowTest, HidingKeepsTheWindowSwitchesTheChannelOffAndClearsThePage) {
    ServeStorePage("<p>Workflow store</p>");
    const std::vector<std::pair<const char*, std::function<void(webbox&)>>> ways = {
        {"Esc in the page",
         [](webbox& s) {
             PressKey("Escape");
             (void)s;
         }},
        {"close picture", [](webbox& s) { ClickOn(s.Image1); }},
        {"close request", [](webbox& s) { s.close(); }},
    };
    for (const auto& [what, hide] : ways) {
        SCOPED_TRACE(what);
        OpenStorePage("Workflow store");
        webbox& store = Store();
        ActivateThroughWindowManager(&store);
        ASSERT_TRUE(WaitFocused(&store));
        launcher->checkresout->start();
        hide(store);
        EXPECT_TRUE(WaitUntil([&] { return !store.isVisible(); }));
        EXPECT_EQ(LoadedStoreWindow(), &store);
        EXPECT_FALSE(launcher->checkresout->isActive());
        EXPECT_TRUE(WaitPageText(""));
        store.Command1_Click();
        EXPECT_TRUE(store.isVisible());
    }
}

TEST_F(StoreWindowTest, PackageLinkOfTheStorePageInstallsIt) {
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
    EXPECT_EQ(launcher->List->Rows(), (QStringList{"pkg", "old"}));
    EXPECT_EQ(launcher->List2->List(0), "pkg");
    EXPECT_EQ(ConfigRows(), (QStringList{"pkg", "old"}));
    EXPECT_EQ(ProgramFolderFiles(), QStringList());
    EXPECT_EQ(Store().PackageName(), "pkg");
    EXPECT_TRUE(server.requests().contains("/one/download/pkg.wfp bytes=0-"));
    EXPECT_TRUE(PageText().contains("Get pkg"));  // the link itself is never loaded
}

TEST_F(StoreWindowTest, ExistingStorePackageAsksAndOverwriteReplacesTheWorkflow) {
    folder.writeWorkflow("pkg", {"set.v \"old\""});
    folder.writeFile("config/apps/pkg/extra.txt", "kept?");
    WriteLibraryOrder({"a", "pkg"});
    launcher.reset();
    StartLauncher();
    ServePackage("pkg", Script("set.v \"new\""));
    OpenStoreWithPackage("pkg");
    ClickPage();
    shurubox& prompt = launcher->Prompt();
    ASSERT_TRUE(WaitUntil([&] { return prompt.isVisible(); }));
    EXPECT_EQ(shell::pendingflag, 0);
    EXPECT_EQ(FrontPanel(prompt), prompt.setupbox);
    EXPECT_TRUE(WindowStates(&prompt).contains("_NET_WM_STATE_ABOVE"));
    EXPECT_TRUE(server.requests().filter("pkg.wfp").isEmpty());  // nothing fetched yet

    ClickOn(prompt.Label3);
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts, QStringList{"installed successfully"});
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(folder.readFile("config/apps/pkg/main.wf"), Script("set.v \"new\""));
    EXPECT_FALSE(folder.exists("config/apps/pkg/extra.txt"));      // replaced whole
    EXPECT_EQ(launcher->List->Rows(), (QStringList{"pkg", "a"}));  // listed once
    EXPECT_EQ(ConfigRows(), (QStringList{"pkg", "a"}));
}

TEST_F(StoreWindowTest, RenameInstallsTheStorePackageUnderTheNewName) {
    folder.writeWorkflow("pkg", {"set.v \"old\""});
    folder.writeWorkflow("taken", {"set.v \"t\""});
    ServePackage("pkg", Script("set.v \"new\""));
    OpenStoreWithPackage("pkg");
    ClickPage();
    shurubox& prompt = launcher->Prompt();
    ASSERT_TRUE(WaitUntil([&] { return prompt.isVisible(); }));
    ClickOn(prompt.Label4);
    EXPECT_EQ(FrontPanel(prompt), prompt.renamebox);
    prompt.Text4->setText("taken");
    ClickOn(prompt.Image2);
    EXPECT_EQ(prompt.Label6->text(), "taken  already exists");
    EXPECT_TRUE(prompt.isVisible());
    prompt.Text4->setText("abc");
    ClickOn(prompt.Image2);
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts, QStringList{"installed successfully"});
    EXPECT_EQ(folder.readFile("config/apps/abc/main.wf"), Script("set.v \"new\""));
    EXPECT_EQ(folder.readFile("config/apps/pkg/main.wf"), Script("set.v \"old\""));
    EXPECT_EQ(launcher->List->List(0), "abc");
    EXPECT_EQ(Store().PackageName(), "abc");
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
    webbox& store = Store();
    store.RequestPackage("pkg");  // exists: the prompt asks; its Overwrite is XzSet 0
    ASSERT_TRUE(WaitUntil([&] { return launcher->Prompt().isVisible(); }));
    launcher->Prompt().Unload();

    // Not on the server: status 404.
    store.XzSet(0, "ignored");
    EXPECT_TRUE(WaitCaption("连接服务器失败"));
    EXPECT_EQ(folder.readFile("config/apps/pkg/main.wf"), "set.v \"old\"\r\n");
    EXPECT_EQ(ProgramFolderFiles(), QStringList());

    // No archive at all.
    server.addFile("one/download/pkg.wfp", "this is no zip archive");
    store.XzSet(0, "ignored");
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts, QStringList{"Error"});
    EXPECT_EQ(folder.readFile("config/apps/pkg/main.wf"), "set.v \"old\"\r\n");
    EXPECT_EQ(QDir(folder.file("config/apps"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"pkg"});
    EXPECT_EQ(ProgramFolderFiles(), QStringList());
    EXPECT_EQ(ConfigRows(), QStringList{"pkg"});

    // One flipped bit in a stored entry, then in a deflated one: the CRC-32 (or the
    // decoder) finds it, and the install fails whole.
    const QByteArray script = QByteArray("set.v \"new\"\r\n").repeated(200);
    const QByteArray noise = storetest::PatternBytes(3000, 3);  // stored: zip cannot shrink it
    const QByteArray package = MakePackage({{"main.wf", script}, {"img/noise.bin", noise}});
    for (const QByteArray entry : {"img/noise.bin", "main.wf"}) {
        SCOPED_TRACE(entry.toStdString());
        const QByteArray damaged = storetest::FlipBitIn(package, entry);
        ASSERT_NE(damaged, package);
        server.addFile("one/download/pkg.wfp", damaged);
        messages.texts.clear();
        store.XzSet(0, "ignored");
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
    store.XzSet(0, "ignored");
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts, QStringList{"installed successfully"});
    EXPECT_EQ(folder.readFile("config/apps/pkg/img/noise.bin"), noise);
}

TEST_F(StoreWindowTest, LeftoverPackageInTheWayIsNotTheOneInstalled) {
    folder.writeFile("pkg.wfp", MakePackage({{"main.wf", Script("set.v \"stale\"")}}));
    ServePackage("pkg", Script("set.v \"fresh\""));
    ServeStorePage("store");
    OpenStorePage("store");
    Store().RequestPackage("pkg");
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(folder.readFile("config/apps/pkg/main.wf"), Script("set.v \"fresh\""));
    EXPECT_EQ(ProgramFolderFiles(), QStringList{"pkg.wfp"});  // the leftover stays
}

TEST_F(StoreWindowTest, RequestsAndXzSetRefuseUnplainNamesAndRunningDownloads) {
    ServeStorePage("store");
    OpenStorePage("store");
    webbox& store = Store();
    for (const QString& name : {QString(), QString("."), QString(".."), QString("a/b"),
                                QString("a\\b"), QString("c:d"), QString("x\ny")}) {
        store.RequestPackage(name);
        store.XzSet(1, name);
    }
    EXPECT_EQ(store.PackageName(), "");
    store.XzSet(0, "");  // no package asked for yet: nothing to fetch or remove
    QTest::qWait(200);
    EXPECT_TRUE(server.requests().filter("/one/download/").isEmpty());
    EXPECT_TRUE(folder.exists("config/apps"));

    // A download that stalls: further requests leave it alone.
    server.addFile("one/download/slow.wfp", storetest::PatternBytes(50000, 1));
    server.nextReply("stall 1000");
    store.RequestPackage("slow");
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(folder.file("slow.wfp.dl")).size() == 1000; }));
    store.RequestPackage("other");
    store.XzSet(1, "renamed");
    EXPECT_EQ(store.PackageName(), "slow");
    EXPECT_EQ(store.WinHttpDown1->FileName, folder.file("slow.wfp"));
    store.WinHttpDown1->GetStop();
    EXPECT_EQ(Caption(), "停止下载");
}

TEST_F(StoreWindowTest, OnlyTheStorePageAsksForPackages) {
    ServePackage("pkg", Script("set.v \"new\""));
    // A page written into the view (as the clipboard page channel writes them).
    launcher->store_Click();
    Store().llq().Write(QStringLiteral("<a href=\"http://%1/one/download/pkg.wfp\" "
                                       "style=\"display:block;height:2000px\">Get pkg</a>")
                            .arg(server.host()));
    ASSERT_TRUE(WaitPageText("Get pkg"));
    ClickPage();
    QTest::qWait(1000);
    EXPECT_TRUE(server.requests().filter("/one/download/").isEmpty());
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_FALSE(folder.exists("config/apps/pkg"));
}

TEST_F(StoreWindowTest, NewWindowsOpenInTheSystemBrowserForWebAddressesOnly) {
    // Stands in for the system's "open": records what would have been opened.
    const QString opened = folder.file("opened.txt");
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
    EXPECT_EQ(openedLines(), QStringList{"xdg-open " + target});

    // Clicked the same way, a link to a file opens nothing.
    ServeStorePage(
        "<a href=\"file:///etc/hostname\" target=\"_blank\" "
        "style=\"display:block;height:2000px\">File</a>");
    OpenStorePage("File");
    ClickPage();
    QTest::qWait(1500);
    EXPECT_EQ(openedLines().size(), 1);

    EXPECT_TRUE(Store().isVisible());
    EXPECT_EQ(Store().llq().Address().path(), "/one/workflow_in/index.html");
    qunsetenv("TARNEVIK_OPEN_RUNNER");
}

TEST(StoreUrls, RepurlShellUrlAndSecondOccurrence) {
    QString kw = "a\\b";
    EXPECT_EQ(webbox::repurl("a/b/c.txt", kw), "/c.txt");
    EXPECT_EQ(kw, "a/b");
    struct RepurlCase {
        QString url, kw, expected;
    };
    const RepurlCase repurls[] = {
        {"http://x/y/z", "x/", "y/z"},
        {"abcabc", "bc", "abc"},    // the first occurrence counts
        {"abcdef", "zz", "bcdef"},  // none: the last (6 - 0 - 2 + 1) characters
        {"ab", "abcd", ""},
        {"abc", "", "abc"},
    };
    for (const RepurlCase& c : repurls) {
        QString k = c.kw;
        EXPECT_EQ(webbox::repurl(c.url, k), c.expected) << c.url.toStdString();
    }
    EXPECT_EQ(webbox::ShellUrl("x#y#z#w"), (QStringList{"x#y#", "z#w"}));
    EXPECT_EQ(webbox::ShellUrl("x#y"), QStringList());
    EXPECT_EQ(webbox::ShellUrl(QVariant(12)), QStringList());
    EXPECT_EQ(FindSecondOccurrence("aXbXc", "X"), 4);
    EXPECT_EQ(FindSecondOccurrence("aaa", "aa"), 0);  // searched after the first's end
    EXPECT_EQ(FindSecondOccurrence("aaaa", "aa"), 3);
    EXPECT_EQ(FindSecondOccurrence("abc", "X"), 0);
}

}  // namespace
