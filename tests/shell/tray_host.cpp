/*
 * Starts trayer as a docked tray at the bottom right, then waits up to 10 s for Qt to see a system
 * tray. `ready_` stays false if trayer does not start or no tray appears.
 */
#include "tests/shell/tray_host.h"

#include <QSystemTrayIcon>
#include <QTest>

TrayHost::TrayHost() {
    trayer_.start(
        QStringLiteral("trayer"),
        {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
         QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
         QStringLiteral("--height"), QStringLiteral("32"), QStringLiteral("--SetDockType"),
         QStringLiteral("true"), QStringLiteral("--SetPartialStrut"), QStringLiteral("false")});
    if (!trayer_.waitForStarted(10000))
        return;
    ready_ = QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000);
}

TrayHost::~TrayHost() {
    // Kills trayer only while it still runs, then waits up to 5 s for it to end.
    if (trayer_.state() != QProcess::NotRunning) {
        trayer_.kill();
        trayer_.waitForFinished(5000);
    }
}
