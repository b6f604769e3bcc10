/*
 * Carries out workstation actions by starting detached programs, or by forcing the display off
 * through DPMS on the program's X connection. Run checks for the runner program first, so when
 * TARNEVIK_SESSION_RUNNER is set it replaces every action, monitor-off included. Otherwise Word is
 * not used, and CommandFor picks the desktop command.
 */
#include "platform/session.h"

#include <QProcess>
#include <QStandardPaths>

// Qt headers (through x11_connection.h) must come before Xlib's.
#include "platform/x11_connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace platform::session {
namespace {

bool StartDetached(const QStringList& command) {
    // An empty command, such as monitor-off's, returns false without starting anything; the first
    // element is the program and the rest are its arguments.
    if (command.isEmpty())
        return false;
    return QProcess::startDetached(command.first(), command.mid(1));
}

// The display's power saving, forced to off. True when the server has DPMS.
bool ForceMonitorOff() {
    Display* d = x11::Connection();
    if (!d)
        return false;
    int event = 0, error = 0;
    if (!DPMSQueryExtension(d, &event, &error) || !DPMSCapable(d))
        return false;
    // DPMS is enabled before the level is forced, because forcing a level needs it on. XFlush only
    // sends the requests, so true does not confirm that the monitor went off.
    DPMSEnable(d);
    DPMSForceLevel(d, DPMSModeOff);
    XFlush(d);
    return true;
}

}  // namespace

QString Word(Action action) {
    switch (action) {
        case Action::Lock:
            return QStringLiteral("lock");
        case Action::MonitorOff:
            return QStringLiteral("monitor-off");
        case Action::LogOff:
            return QStringLiteral("log-off");
        case Action::ShutDown:
            return QStringLiteral("shut-down");
        case Action::Restart:
            return QStringLiteral("restart");
    }
    // Reached only for a value outside the enum's five names.
    return {};
}

QStringList CommandFor(Action action) {
    switch (action) {
        case Action::Lock:
            // xdg-screensaver is used when it is on the search path; loginctl is chosen without
            // such a check.
            if (!QStandardPaths::findExecutable(QStringLiteral("xdg-screensaver")).isEmpty())
                return {QStringLiteral("xdg-screensaver"), QStringLiteral("lock")};
            return {QStringLiteral("loginctl"), QStringLiteral("lock-session")};
        case Action::MonitorOff:
            return {};
        case Action::LogOff: {
            // The session of this desktop; "self" asks the login manager for the caller's.
            QString id = qEnvironmentVariable("XDG_SESSION_ID");
            if (id.isEmpty())
                id = QStringLiteral("self");
            return {QStringLiteral("loginctl"), QStringLiteral("terminate-session"), id};
        }
        case Action::ShutDown:
            return {QStringLiteral("systemctl"), QStringLiteral("poweroff")};
        case Action::Restart:
            return {QStringLiteral("systemctl"), QStringLiteral("reboot")};
    }
    return {};
}

bool Run(Action action) {
    const QString runner = qEnvironmentVariable("TARNEVIK_SESSION_RUNNER");
    if (!runner.isEmpty())
        return StartDetached({runner, Word(action)});
    if (action == Action::MonitorOff)
        return ForceMonitorOff();
    return StartDetached(CommandFor(action));
}

}  // namespace platform::session
