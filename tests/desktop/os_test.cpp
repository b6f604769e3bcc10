// The os word on the test desktop: the clipboard read back by xclip, minimise by a real
// window's title, and the clipboard handed to a clipboard manager when the process ends at
// once.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "platform/clipboard.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    for (int waited = 0; !done(); waited += 20) {
        if (waited > timeoutMs)
            return false;
        Settle(20);
    }
    return true;
}

TEST(OsClipboardTest, SetClipboardPutsTheTextThere) {
    struct Case {
        const char* statement;
        QByteArray expected;
    } cases[] = {
        {"os.set_clipboard \"from a script\"", "from a script"},
        {"os.set_clipboard \"a,b\"", "a,b"},  // one quoted literal holds the comma
        {"os.set_clipboard \"a\",\"b\"", "a"},
        {"os.set_clipboard \"剪贴板\"", "剪贴板"},
        {"os.set_clipboard +?+!+(set.v)", "1!"},
        {"os.set_clipboard", ""},
    };
    for (const Case& c : cases) {
        RunScript({QStringLiteral("set.v \"1\""), QString::fromUtf8(c.statement)});
        EXPECT_EQ(ReadClipboard(), c.expected) << c.statement;
    }
}

TEST(OsClipboardTest, SetClipboardEmptiesTheClipboardBeforeReadingItsArgument) {
    Peer owner;
    ASSERT_TRUE(OfferClipboard(owner, "old text"));
    RunScript({QStringLiteral("os.set_clipboard os.get_clipboard")});
    EXPECT_EQ(ReadClipboard(), QByteArray());
}

TEST(OsClipboardTest, GetClipboardReadsAnotherProgramsText) {
    Peer owner;
    ASSERT_TRUE(OfferClipboard(owner, "从别处复制 copied"));
    const engine::Variables vars = RunScript({
        QStringLiteral("os.get_clipboard \"c\""),
        QStringLiteral("set.d os.get_clipboard"),
    });
    EXPECT_EQ(vars.value(QStringLiteral("c")), QStringLiteral("从别处复制 copied"));
    EXPECT_EQ(vars.value(QStringLiteral("d")), QStringLiteral("从别处复制 copied"));
}

// The title is found without regard to case, whatever its script; which text is the title
// (the raw argument, quotes and all) is tested on a recording desktop.
TEST(OsMinimiseTest, MinimisesTheWindowWithThatTitle) {
    TestWindow plain;
    ASSERT_TRUE(plain.open({QStringLiteral("--title"), QStringLiteral("Minimise Me 窗口")}));
    TestWindow quoted;
    ASSERT_TRUE(quoted.open({QStringLiteral("--title"), QStringLiteral("\"Quoted\"")}));
    auto iconic = [](const TestWindow& w) {
        return Property(w.id(), QStringLiteral("WM_STATE")).contains(u"Iconic");
    };

    RunScript({QStringLiteral("os.窗口最小化 MINIMISE me 窗口")});
    EXPECT_TRUE(WaitUntil([&] { return iconic(plain); }));
    EXPECT_FALSE(iconic(quoted));
    RunScript({QStringLiteral("os.窗口最小化 \"quoted\"")});
    EXPECT_TRUE(WaitUntil([&] { return iconic(quoted); }));
}

// A process that ends at once hands the clipboard it owns to the clipboard manager, so the
// text outlives it.
TEST(OsClipboardTest, TheClipboardOutlivesAProcessThatEndsAtOnce) {
    {
        // Without a manager, and without tarnevik_clipboard beside the program (the probe's
        // folder has none), nothing holds the text once the process is gone.
        Peer probe;
        ASSERT_TRUE(probe.start(TestProgram(QStringLiteral("clipboard_exit_probe")),
                                {QStringLiteral("not kept")}));
        EXPECT_TRUE(probe.waitForExit(10000));
        EXPECT_EQ(ReadClipboard(), QByteArray());
    }
    Peer manager;
    ASSERT_TRUE(manager.start(TestProgram(QStringLiteral("test_clipboard_manager")), {}));
    ASSERT_TRUE(manager.waitForLineStartingWith(QStringLiteral("ready")));
    Peer probe;
    ASSERT_TRUE(probe.start(TestProgram(QStringLiteral("clipboard_exit_probe")),
                            {QStringLiteral("handed over 交接")}));
    EXPECT_TRUE(probe.waitForExit(10000));
    EXPECT_TRUE(manager.waitForLineStartingWith(QStringLiteral("saved ")));
    EXPECT_EQ(ReadClipboard(), QByteArray("handed over 交接"));
}

}  // namespace
}  // namespace desktoptest
