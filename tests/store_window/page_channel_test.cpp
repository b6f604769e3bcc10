// file.call and the clipboard page channel in a launcher of this process: the store window
// shown as a page view with its loading panel, and pages handed over the clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "engine/engine.h"
#include "platform/clipboard.h"
#include "shell/store_link.h"
#include "store/web_view.h"
#include "tests/opener/recorder.h"
#include "tests/store_window/store_fixture.h"
#include "tests/support/qt_print.h"

namespace {

class PageChannelTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        runner = recorder.install(folder.file("sender"));
        qputenv("TARNEVIK_OPEN_RUNNER", runner.toLocal8Bit());
        StartLauncher();
        platform::ClearClipboard();
    }
    void TearDown() override {
        qunsetenv("TARNEVIK_OPEN_RUNNER");
        StoreTest::TearDown();
    }

    // Runs a workflow of the one statement `file.call <args>`.
    void FileCall(const QString& args) {
        folder.writeWorkflow("call", {"file.call " + args});
        launcher->RunWorkflow("call");
    }
    QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    void Send(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    // Waits for the tick to take the text off the clipboard.
    bool Taken() {
        return WaitUntil([&] { return Clipboard().isEmpty(); });
    }
    // True when the text stays on the clipboard over a few ticks.
    bool Stays(const QString& text) {
        QTest::qWait(1300);
        return Clipboard() == text;
    }

    testopener::Recorder recorder;
    QString runner;
};

TEST_F(PageChannelTest, FileCallShowsTheLoadingViewAndStartsThePolling) {
    EXPECT_EQ(launcher->Store().Loaded(), nullptr);
    EXPECT_FALSE(Channel().IsListening());
    folder.writeFile("tool", "#!/bin/sh\n");
    QFile::setPermissions(folder.file("tool"), QFile::ReadOwner | QFile::ExeOwner);
    FileCall("\"" + folder.file("tool") + "\",\"-x\",\"html\",\"400:300\"");
    store::StoreWindow& store = Store();
    EXPECT_TRUE(store.isVisible());
    EXPECT_TRUE(NamedChild(store, "loadingPanel")->isVisible());
    EXPECT_EQ(NamedChild<QLabel>(store, "loadingLabel")->text(), "Loading...");
    EXPECT_EQ(store.View().Widget()->size(), QSize(425, 325));
    EXPECT_EQ(store.size(), QSize(438, 358));
    EXPECT_TRUE(Channel().IsListening());
    EXPECT_EQ(Channel().IntervalMs(), 500);
    const auto started = recorder.next();
    ASSERT_TRUE(started.has_value());
    EXPECT_EQ(started->mid(1), (QStringList{folder.file("tool"), "-x"}));

    // Mode "": the view keeps its size, the program still starts, the window shows.
    store.HideWindow();
    FileCall("\"" + folder.file("tool") + "\",\"\",\"\",\"100:100\"");
    EXPECT_EQ(store.View().Widget()->size(), QSize(425, 325));
    EXPECT_TRUE(store.isVisible());
    EXPECT_TRUE(recorder.next().has_value());
    // "400" alone gives both sides.
    FileCall("\"" + folder.file("tool") + "\",\"\",\"html\",\"400\"");
    EXPECT_EQ(store.View().Widget()->size(), QSize(425, 425));
}

TEST_F(PageChannelTest, ProgressPagesKeepThePollingAndTheFinalPageEndsIt) {
    FileCall("\"" + folder.file("none") + "\",\"\",\"html\",\"400:300\"");
    store::StoreWindow& store = Store();
    for (const char* page : {"one", "two"}) {
        Send(QStringLiteral("##tarnevik:sending##<p>%1</p>").arg(page));
        ASSERT_TRUE(Taken());
        EXPECT_TRUE(WaitPageText(page));
        EXPECT_FALSE(NamedChild(store, "loadingPanel")->isVisible());
        EXPECT_TRUE(Channel().IsListening());
    }
    Send("##tarnevik:send##<p>three 中文</p>");
    ASSERT_TRUE(Taken());
    EXPECT_TRUE(WaitPageText("three 中文"));
    EXPECT_FALSE(Channel().IsListening());
    EXPECT_TRUE(store.isVisible());

    // While the timer is off nothing is read.
    Send("##tarnevik:send##<p>four</p>");
    EXPECT_TRUE(Stays("##tarnevik:send##<p>four</p>"));
}

TEST_F(PageChannelTest, FinalMarkerAloneShowsAnEmptyPage) {
    FileCall("\"" + folder.file("none") + "\",\"\",\"html\",\"400:300\"");
    Send("##tarnevik:sending##<p>before</p>");
    ASSERT_TRUE(Taken());
    ASSERT_TRUE(WaitPageText("before"));
    Send("##tarnevik:send##");
    ASSERT_TRUE(Taken());
    EXPECT_TRUE(WaitPageText(""));
    EXPECT_FALSE(Channel().IsListening());
}

TEST_F(PageChannelTest, TextsThatAreNoMarkersStayOnTheClipboard) {
    FileCall("\"" + folder.file("none") + "\",\"\",\"html\",\"400:300\"");
    store::StoreWindow& store = Store();
    // Sixteen characters or fewer: not even the loading panel goes.
    Send("##tarnevik:send#");
    EXPECT_TRUE(Stays("##tarnevik:send#"));
    EXPECT_TRUE(NamedChild(store, "loadingPanel")->isVisible());
    // Longer texts without a marker at their very start: only the loading panel goes.
    for (const QString& text :
         {QStringLiteral("##TARNEVIK:SEND##<p>x</p>"), QStringLiteral(" ##tarnevik:send##<p>x</p>"),
          QStringLiteral("some copied text, long enough")}) {
        store.SetLoadingShown(true);
        Send(text);
        EXPECT_TRUE(Stays(text));
        EXPECT_FALSE(NamedChild(store, "loadingPanel")->isVisible());
        EXPECT_TRUE(Channel().IsListening());
    }
}

TEST_F(PageChannelTest, LargePagesArriveWhole) {
    FileCall("\"" + folder.file("none") + "\",\"\",\"html\",\"\"");
    // Over 2 MB of text (hidden, so that its layout costs nothing): more than a data
    // address can carry.
    const QString word = QStringLiteral("abcdefghi ");
    QString body;
    for (int i = 0; i < 210000; ++i)
        body += word;
    Send("##tarnevik:send##<p hidden>" + body + "</p><p>end</p>");
    ASSERT_TRUE(Taken());
    const QString expected = "<p hidden=\"\">" + body + "</p><p>end</p>";
    ASSERT_TRUE(WaitUntil([&] { return Store().View().ReadyState() == 4; }));
    EXPECT_TRUE(PageHtml().contains(expected));
}

TEST_F(PageChannelTest, ClosingTheStoreWindowStopsThePolling) {
    FileCall("\"" + folder.file("none") + "\",\"\",\"html\",\"400:300\"");
    ASSERT_TRUE(Channel().IsListening());
    // Clicked once the window manager has placed the window, where the close picture is.
    ActivateThroughWindowManager(&Store());
    ASSERT_TRUE(WaitFocused(&Store()));
    ClickOn(NamedChild(Store(), "closePicture"));
    EXPECT_TRUE(WaitUntil([&] { return !Store().isVisible(); }));
    EXPECT_FALSE(Channel().IsListening());
    Send("##tarnevik:send##<p>late</p>");
    EXPECT_TRUE(Stays("##tarnevik:send##<p>late</p>"));
    EXPECT_FALSE(Store().isVisible());
}

}  // namespace
