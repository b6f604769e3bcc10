// The show modes of file.open and file.call's hidden start, applied to the window of a test
// program that the statement starts directly, once that window appears.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <signal.h>

#include "platform/desktop_windows.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        Settle(20);
    }
    return true;
}

// The test window started by a statement: found by its title, ended by its own process id
// (its _NET_WM_PID) when the test is done with it.
class StartedWindow {
public:
    explicit StartedWindow(const QString& title) : title_(title) {}
    ~StartedWindow() {
        if (pid_ > 0)
            kill(pid_t(pid_), SIGTERM);
    }
    bool appear() {
        if (!WaitUntil([&] { return (id_ = platform::windows::FindByTitle(title_)) != 0; }))
            return false;
        const QString pid = Property(id_, QStringLiteral("_NET_WM_PID"));
        pid_ = pid.mid(pid.lastIndexOf(u' ') + 1).toLongLong();
        return pid_ > 0;
    }
    unsigned long id() const { return id_; }
    QString state() const { return Property(id_, QStringLiteral("WM_STATE")); }
    QString netState() const { return Property(id_, QStringLiteral("_NET_WM_STATE")); }

private:
    QString title_;
    unsigned long id_ = 0;
    qint64 pid_ = 0;
};

TEST(ShowOnStart, TheStartedProgramsWindowGetsTheShowMode) {
    const struct {
        const char* statement;  // %1: the program, %2: its parameters
        const char* expected;   // maximised, minimised or hidden
    } cases[] = {
        {R"(file.open "%1","%2","max")", "maximised"},
        {R"(file.open "%1","%2","3")", "maximised"},  // the show number of "max"
        {R"(file.open "%1","%2","min")", "minimised"},
        {R"(file.open "%1","%2","7")", "minimised"},  // minimised, not activated
        {R"(file.open "%1","%2","hide")", "hidden"},
        {R"(file.call "%1","%2","","")", "hidden"},  // started hidden in every mode
    };
    RecordingHost host;
    int n = 0;
    for (const auto& c : cases) {
        const QString title = QStringLiteral("Show on start %1").arg(++n);
        // Written as in a script: the title in quotes, the commas escaped.
        const QString parameters =
            QStringLiteral("--title \"%1\" --rect 300_,_200_,_320_,_240").arg(title);
        RunScript({QString::fromUtf8(c.statement)
                       .arg(TestProgram(QStringLiteral("desktop_test_window")), parameters)},
                  &host);
        StartedWindow window(title);
        ASSERT_TRUE(window.appear()) << c.statement;
        const QString expected = QString::fromUtf8(c.expected);
        EXPECT_TRUE(WaitUntil([&] {
            if (expected == u"maximised")
                return window.netState().contains(u"_NET_WM_STATE_MAXIMIZED_VERT") &&
                       window.netState().contains(u"_NET_WM_STATE_MAXIMIZED_HORZ");
            if (expected == u"minimised")
                return window.state().contains(u"Iconic");
            return !ClientGeometry(window.id()).viewable && !window.state().contains(u"Iconic");
        })) << c.statement
            << ": " << window.state().toStdString() << " " << window.netState().toStdString();
    }
}

}  // namespace
}  // namespace desktoptest
