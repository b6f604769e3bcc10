#include "platform/opener.h"

#include <signal.h>

#include <cerrno>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace platform {
namespace {

// "scheme:" with a scheme of two characters or more; one letter and ":" is a drive name of
// a script written for another system, which is an ordinary relative name here.
bool IsAddress(const QString& target) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

QStringList ProgramWithParameters(const QString& program, const QString& parameters) {
    return QStringList{program} + QProcess::splitCommand(parameters);
}

// Existing files and folders are handed on by their absolute path, so that a name
// beginning with "-" never reads as an option of xdg-open or gio.
QStringList CommandForExisting(const QFileInfo& info, const QString& parameters) {
    const QString path = info.absoluteFilePath();
    if (info.isDir())
        return {QStringLiteral("xdg-open"), path};
    if (path.endsWith(u".desktop"))
        return {QStringLiteral("gio"), QStringLiteral("launch"), path};
    if (info.isExecutable())
        return ProgramWithParameters(path, parameters);
    return {QStringLiteral("xdg-open"), path};
}

}  // namespace

QStringList OpenCommandFor(const QString& target, const QString& parameters) {
    if (target.isEmpty())
        return {};
    const QFileInfo info(target);
    if (info.exists())
        return CommandForExisting(info, parameters);
    if (IsAddress(target))
        return {QStringLiteral("xdg-open"), target};
    if (target.endsWith(u".exe", Qt::CaseInsensitive)) {
        return OpenCommandFor(target.chopped(4), parameters);
    }
    if (!target.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(target);
        if (!found.isEmpty())
            return ProgramWithParameters(found, parameters);
    }
    return {};
}

bool OpenWithShell(const QString& target, const QString& parameters, qint64* pid) {
    const QStringList command = OpenCommandFor(target, parameters);
    if (command.isEmpty())
        return false;
    return StartDetached(command.first(), command.mid(1), pid);
}

bool StartDetached(const QString& program, const QStringList& arguments, qint64* pid) {
    const QString runner = qEnvironmentVariable("TARNEVIK_OPEN_RUNNER");
    if (!runner.isEmpty())
        return QProcess::startDetached(runner, QStringList{program} + arguments, QString(), pid);
    return QProcess::startDetached(program, arguments, QString(), pid);
}

bool ProcessRunning(qint64 pid) {
    // A detached process is no child of this one; a zombie left by its parent counts as
    // ended.
    if (pid <= 0 || (kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

}  // namespace platform
