// A `set` statement whose template list has half a million items, `set.v x+(a+a+...+a)`: a
// line of 1 MB. Ours evaluates it as the statement does (placeholders looked for, the list
// cut at "+" while placeholders are left, the value cut before "+("); the reference is what
// no evaluation can do without: one search of the whole line for a placeholder.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

#include "bench/bench_report.h"
#include "engine/commands/commands.h"
#include "engine/host.h"
#include "engine/run_context.h"

namespace {

// The run the statements belong to: no windows.
engine::EngineHost host;
engine::RunContext run(host);

QString TemplateLine(int bytes) {
    QString line = QStringLiteral("x+(");
    line.reserve(bytes);
    while (line.size() < bytes - 1)
        line += QStringLiteral("a+");
    line.back() = u')';
    return line;
}

double OursMs(const QString& args) {
    QElapsedTimer clock;
    clock.start();
    engine::RunSetCommand(run, QStringLiteral("v"), args);
    const double ms = clock.nsecsElapsed() / 1e6;
    if (run.variables.value(QStringLiteral("v")) != u"x") {
        std::fprintf(stderr, "template-1mb: wrong value\n");
        std::exit(1);
    }
    return ms;
}

double ReferenceMs(const QString& args) {
    QElapsedTimer clock;
    clock.start();
    const qsizetype placeholder = args.indexOf(QStringLiteral("+?+"));
    const double ms = clock.nsecsElapsed() / 1e6;
    if (placeholder >= 0)
        std::exit(1);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    run.variables.clear();
    const QString args = TemplateLine(1 << 20);
    std::vector<double> ours, ref;
    for (int i = 0; i < 9; ++i) {
        ours.push_back(OursMs(args));
        ref.push_back(ReferenceMs(args));
    }
    bench::ReportMs("template-1mb", bench::Median(ours), bench::Median(ref));
    return 0;
}
