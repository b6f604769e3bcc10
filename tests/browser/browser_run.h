#pragma once

#include <QColor>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "tests/support/program_folder_fixture.h"

// The test environment: the web engine without its sandbox (the tests may run as root),
// and without a GPU.
QProcessEnvironment BrowserEnvironment(bool sandboxOff = true, bool gpuOff = true);

// Notes every client window that the window manager takes on (reparents into its frame),
// from its making on, on an X connection of its own.
class ManagedWindowWatch;

// browser started from a temporary program folder on the test desktop; killed (by its
// id) when it goes.
class BrowserRun {
public:
    explicit BrowserRun(const QStringList& arguments,
                        const QProcessEnvironment& environment = BrowserEnvironment());
    ~BrowserRun();

    qint64 pid() const { return process_.processId(); }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // The program's visible window named `name` (and of `size`, when given), waited for;
    // "" when none came. Never just the first window that shows.
    QString WaitForWindow(std::optional<QSize> size = std::nullopt,
                          const QString& name = QStringLiteral("Tarnevik Run"));
    // Every window that the X client of the program's `window` made and the window manager
    // took on since the start: one window for the life of the program gives one.
    QStringList WindowsManaged(const QString& window);
    // Waits for the program to end; its exit code, or -1 when it did not end.
    int WaitForEnd(int timeoutMs = 10000);

private:
    testsupport::TempProgramFolder folder_;
    std::unique_ptr<ManagedWindowWatch> watch_;
    QProcess process_;
};

// The colour of one screen pixel.
QColor PixelAt(QPoint at);
// Waits until the pixel at `at` has `colour`.
bool WaitForPixel(QPoint at, const QColor& colour, int timeoutMs = 20000);
// The screen's size in pixels.
QSize ScreenSize();
