#pragma once

#include <QFile>
#include <QRegularExpression>

namespace testsupport {

// The most memory this process has held at once so far (its resident high-water mark,
// VmHWM), in MiB; -1 when the kernel does not say. CTest runs every test in a process of its
// own, so in a test this is that test's peak (start-up included).
inline qint64 PeakMemoryMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("(?m)^VmHWM:\\s*(\\d+) kB"));
    const auto match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() / 1024 : -1;
}

}  // namespace testsupport
