/*
 * Wraps the xdotool command so end-to-end tests can query windows and drive the pointer and keys
 * of the test desktop, with every helper going through Xdo, which blocks for up to ten seconds and
 * returns trimmed standard output. Window ids come back as text lines, and Geometry parses the
 * shell-style KEY=value listing. WaitUntil polls a condition every 50 ms while handling Qt events,
 * and OtherActiveWindow and Program::WaitForActiveWindow build on it. OtherActiveWindow and
 * Program each own a QProcess and kill it in their destructor when it still runs.
 */
#include "tests/launcher_e2e/desktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace desktop {

QString Xdo(const QStringList& args) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    // The wait's result is not checked: a run that outlasts ten seconds yields whatever output was
    // read by then.
    xdotool.waitForFinished(10000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

QStringList VisibleWindows(qint64 pid) {
    return Xdo({"search", "--onlyvisible", "--pid", QString::number(pid)})
        .split(u'\n', Qt::SkipEmptyParts);
}

QString ActiveWindow() {
    return Xdo({"getactivewindow"});
}

QRect Geometry(const QString& window) {
    QRect rect;
    // The listing has lines such as X=100 and WIDTH=420, and the text after '=' is the number;
    // other lines are skipped, and a missing key leaves that field at QRect's default.
    for (const QString& line : Xdo({"getwindowgeometry", "--shell", window}).split(u'\n')) {
        const QString value = line.section(u'=', 1);
        if (line.startsWith("X="))
            rect.moveLeft(value.toInt());
        if (line.startsWith("Y="))
            rect.moveTop(value.toInt());
        if (line.startsWith("WIDTH="))
            rect.setWidth(value.toInt());
        if (line.startsWith("HEIGHT="))
            rect.setHeight(value.toInt());
    }
    return rect;
}

void Drag(QPoint from, QPoint by) {
    Xdo({"mousemove", QString::number(from.x()), QString::number(from.y())});
    Xdo({"mousedown", "1"});
    // Each step moves by a tenth using integer division, so (100,60) moves 10,6 per step, but
    // (25,0) moves 2 per step and 20 in all; the pauses let the window manager follow the pointer.
    for (int step = 0; step < 10; ++step) {
        Xdo({"mousemove_relative", "--", QString::number(by.x() / 10),
             QString::number(by.y() / 10)});
        QThread::msleep(40);
    }
    Xdo({"mouseup", "1"});
    QThread::msleep(200);
}

void ClickAt(QPoint at) {
    Xdo({"mousemove", QString::number(at.x()), QString::number(at.y())});
    Xdo({"click", "1"});
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tried before the clock, so one that holds at once returns true without
    // sleeping; after the timeout it returns false without a last try.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    return true;
}

OtherActiveWindow::OtherActiveWindow() {
    process_.start(QStringLiteral("xmessage"),
                   {QStringLiteral("-center"), QStringLiteral("another program's window")});
    if (!process_.waitForStarted(10000))
        return;
    QString window;
    if (!WaitUntil([&] {
            // xmessage names no process id on its window: it is found by its class.
            const QStringList windows = Xdo({"search", "--onlyvisible", "--class", "Xmessage"})
                                            .split(u'\n', Qt::SkipEmptyParts);
            // Only a single Xmessage window counts; with two or more, polling goes on until the
            // timeout.
            window = windows.size() == 1 ? windows.first() : QString();
            return !window.isEmpty();
        })) {
        return;
    }
    // --sync waits for the activation, and the poll below still confirms it before window_ is set,
    // so window() stays "" on any failure.
    Xdo({"windowactivate", "--sync", window});
    if (WaitUntil([&] { return ActiveWindow() == window; }))
        window_ = window;
}

OtherActiveWindow::~OtherActiveWindow() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

Program::Program(const testsupport::TempProgramFolder& folder, const QStringList& arguments) {
    // Output goes straight to the test's own streams, so nothing of it can be read back from
    // process_.
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(folder.file(QStringLiteral("tarnevik_one")), arguments);
    process_.waitForStarted(10000);
}

Program::~Program() {
    if (running()) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString Program::WaitForActiveWindow(int count, const QString& besides) {
    QString window;
    WaitUntil([&] {
        const QStringList windows = VisibleWindows(pid());
        if (windows.size() != count)
            return false;
        const QString active = ActiveWindow();
        if (!windows.contains(active) || active == besides)
            return false;
        window = active;
        return true;
    });
    return window;
}

int Program::WaitForEnd(int timeoutMs) {
    // waitForFinished also returns false when the process had already ended, so the exit status is
    // read unless it still runs; a crash gives -1.
    if (!process_.waitForFinished(timeoutMs) && running())
        return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

}  // namespace desktop
