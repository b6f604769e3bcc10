#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "tests/support/program_folder_fixture.h"

// Driving whole programs on the test desktop: xdotool for input and window queries.
namespace desktop {

// Runs xdotool with `args`; its output, trimmed.
QString Xdo(const QStringList& args);
// The mapped top-level windows of a process.
QStringList VisibleWindows(qint64 pid);
QString ActiveWindow();
// A window's place and size on the screen.
QRect Geometry(const QString& window);
// Presses the left button at `from`, moves the pointer by `by` in ten steps, releases.
void Drag(QPoint from, QPoint by);
void ClickAt(QPoint at);
// Polls `condition` (events are handled meanwhile) until it holds or `timeoutMs` passed.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 30000);

// A window of another program (xmessage), made the active window: the window a program
// under test starts beside. The program is ended (by its id) when this goes.
class OtherActiveWindow {
public:
    OtherActiveWindow();
    ~OtherActiveWindow();
    // The window, once it is active; "" when it did not come.
    const QString& window() const { return window_; }

private:
    QProcess process_;
    QString window_;
};

// tarnevik_one started from a temporary program folder; killed (by its id) when it goes.
class Program {
public:
    Program(const testsupport::TempProgramFolder& folder, const QStringList& arguments);
    ~Program();
    qint64 pid() const { return process_.processId(); }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // Waits for exactly `count` windows of the program, one of them (not `besides`)
    // active; that window, or "" when none came.
    QString WaitForActiveWindow(int count = 1, const QString& besides = QString());
    // Waits for the program to end; its exit code, or -1 when it did not end.
    int WaitForEnd(int timeoutMs = 10000);

private:
    QProcess process_;
};

}  // namespace desktop
