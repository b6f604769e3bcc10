#pragma once

#include <QColor>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include "tests/support/program_folder_fixture.h"

// The test environment: the web engine without its sandbox (the tests may run as root),
// and without a GPU.
QProcessEnvironment BrowserEnvironment(bool sandboxOff = true, bool gpuOff = true);

// browser started from a temporary program folder on the test desktop; killed (by its
// id) when it goes.
class BrowserRun {
public:
    explicit BrowserRun(const QStringList& arguments,
                        const QProcessEnvironment& environment = BrowserEnvironment());
    ~BrowserRun();

    qint64 pid() const { return process_.processId(); }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // The program's one visible window, waited for; "" when none came.
    QString WaitForWindow();
    // Waits for the program to end; its exit code, or -1 when it did not end.
    int WaitForEnd(int timeoutMs = 10000);

private:
    testsupport::TempProgramFolder folder_;
    QProcess process_;
};

// The colour of one screen pixel.
QColor PixelAt(QPoint at);
// Waits until the pixel at `at` has `colour`.
bool WaitForPixel(QPoint at, const QColor& colour, int timeoutMs = 20000);
// The screen's size in pixels.
QSize ScreenSize();
