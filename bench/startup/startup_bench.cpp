// Start-up time of tarnevik_one against a minimal Qt Widgets program, both started as
// processes in the same run:
// - startup-launcher: from the start of the process until the launcher is shown with its
//   keyword box focused (the trace line of TARNEVIK_TRACE), against the reference showing
//   one window with a focused line edit;
// - startup-script: from the start until the process ends, for an empty script, against the
//   reference ending as soon as its event loop runs; both end with _exit, as a script run
//   ends, without tearing their application down.
// Each figure is the median of several runs after one run to warm the caches.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_report.h"

namespace {

constexpr int kRuns = 9;

// Milliseconds until the program writes `marker` to stderr; the program is then killed.
double UntilMarker(const QString& program, const QByteArray& marker) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARNEVIK_TRACE", "1");
    process.setProcessEnvironment(env);
    process.setReadChannel(QProcess::StandardError);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray seen;
    double elapsed = -1;
    while (timer.elapsed() < 20000 && process.waitForReadyRead(20000)) {
        seen += process.readAllStandardError();
        if (seen.contains(marker)) {
            elapsed = timer.nsecsElapsed() / 1e6;
            break;
        }
    }
    process.kill();
    process.waitForFinished(5000);
    return elapsed;
}

// Milliseconds until the program ends.
double UntilExit(const QString& program, const QStringList& arguments) {
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(5000);
        return -1;
    }
    return timer.nsecsElapsed() / 1e6;
}

void Report(const char* name, std::vector<double> ours, std::vector<double> ref, const char* note) {
    bench::ReportMs(name, bench::Median(std::move(ours)), bench::Median(std::move(ref)), 1, note);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString program = folder.filePath("tarnevik_one");
    QDir(folder.path()).mkpath("config/apps/demo");
    QDir(folder.path()).mkpath("config/load");
    if (!QFile::copy(QStringLiteral(TARNEVIK_DIST_DIR "/tarnevik_one"), program)) {
        std::fprintf(stderr, "cannot copy tarnevik_one from the program folder\n");
        return 1;
    }
    const QString script = folder.filePath("empty.wf");
    QFile(script).open(QIODevice::WriteOnly);
    const QString reference = QStringLiteral(STARTUP_REFERENCE);

    std::vector<double> ours, ref;
    for (int i = 0; i <= kRuns; ++i) {
        const double o = UntilMarker(program, "keyword box focused");
        const double r = UntilMarker(reference, "line edit focused");
        if (o < 0 || r < 0) {
            std::fprintf(stderr, "a launcher did not report its focused window\n");
            return 1;
        }
        if (i == 0)
            continue;
        ours.push_back(o);
        ref.push_back(r);
    }
    Report("startup-launcher", ours, ref,
           "ref: a Qt Widgets program showing one window with a focused line edit");

    ours.clear();
    ref.clear();
    for (int i = 0; i <= kRuns; ++i) {
        const double o = UntilExit(program, {script});
        const double r = UntilExit(reference, {"--exit"});
        if (o < 0 || r < 0) {
            std::fprintf(stderr, "a script run did not end\n");
            return 1;
        }
        if (i == 0)
            continue;
        ours.push_back(o);
        ref.push_back(r);
    }
    Report("startup-script", ours, ref,
           "ref: a Qt Widgets program that ends with _exit once its event loop runs");
    return 0;
}
