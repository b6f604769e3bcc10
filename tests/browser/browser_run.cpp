#include "tests/browser/browser_run.h"

#include "platform/screen_capture.h"
#include "tests/launcher_e2e/desktop.h"

namespace {
const QString kProgram = QStringLiteral("config/module/net/browser/browser");
}

BrowserRun::BrowserRun(const QStringList& arguments, const QProcessEnvironment& environment) {
    folder_.copyProgram(kProgram);
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(folder_.file(kProgram), arguments);
    process_.waitForStarted(10000);
}

BrowserRun::~BrowserRun() {
    if (running()) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QProcessEnvironment BrowserEnvironment(bool sandboxOff, bool gpuOff) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    if (gpuOff)
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    if (sandboxOff)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return env;
}

QString BrowserRun::WaitForWindow() {
    QString window;
    desktop::WaitUntil(
        [&] {
            const QStringList windows = desktop::VisibleWindows(pid());
            if (windows.size() != 1)
                return false;
            window = windows.first();
            return true;
        },
        20000);
    return window;
}

int BrowserRun::WaitForEnd(int timeoutMs) {
    if (!process_.waitForFinished(timeoutMs) && running())
        return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

QColor PixelAt(QPoint at) {
    const platform::BgrxImage image = platform::CaptureScreen(at.x(), at.y(), 1, 1);
    return QColor::fromRgb(image.at(0, 0) & 0xffffff);
}

bool WaitForPixel(QPoint at, const QColor& colour, int timeoutMs) {
    return desktop::WaitUntil([&] { return PixelAt(at) == colour; }, timeoutMs);
}

QSize ScreenSize() {
    int width = 0, height = 0;
    platform::ScreenSize(&width, &height);
    return QSize(width, height);
}
