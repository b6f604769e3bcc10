// `file.save ...,"append"` into a log that has grown to 50 MB, against the same appends
// into a small file: an append looks at a bounded part of the file to keep its encoding,
// so it costs about what it writes, whatever the size of the file. Each round times 20
// appends of a line to each file; the figure is the median round.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_report.h"
#include "engine/filefunc.h"

namespace {

constexpr int kAppends = 20;
constexpr qint64 kLargeBytes = qint64(50) << 20;

// A UTF-8 log of kLargeBytes: lines with characters outside ASCII all through it.
void WriteLargeLog(const QString& path) {
    const QByteArray line = QStringLiteral("2024-01-01 12:00:00 状态 ok, value 12345\r\n").toUtf8();
    QByteArray block;
    while (block.size() < (1 << 20))
        block += line;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    for (qint64 written = 0; written < kLargeBytes; written += block.size())
        file.write(block);
}

double AppendsMs(const QString& path) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kAppends; ++i)
        engine::SaveTextFile(path, QStringLiteral("新的一行 %1").arg(i), QStringLiteral("append"));
    return clock.nsecsElapsed() / 1e6;
}

// The appends are checked before anything is timed: the file ends with the lines, in
// UTF-8, as the rest of it.
void CheckAppends(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::exit(1);
    QByteArray expected;
    for (int i = 0; i < kAppends; ++i)
        expected += QStringLiteral("新的一行 %1\r\n").arg(i).toUtf8();
    file.seek(file.size() - expected.size());
    if (file.readAll() != expected) {
        std::fprintf(stderr, "append-50mb: the appended lines are not as written\n");
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("large.log"));
    const QString small = dir.filePath(QStringLiteral("small.log"));
    WriteLargeLog(large);
    QFile(small).open(QIODevice::WriteOnly);
    AppendsMs(large);
    AppendsMs(small);
    CheckAppends(large);
    CheckAppends(small);
    std::vector<double> ours, ref;
    for (int round = 0; round < 15; ++round) {
        ours.push_back(AppendsMs(large));
        ref.push_back(AppendsMs(small));
    }
    bench::ReportMs("append-50mb", bench::Median(ours), bench::Median(ref), 3);
    return 0;
}
