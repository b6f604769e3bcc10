// The cost of one JavaScript evaluation as file.call_js makes it: a small library and one
// call. Ours hands the text to the helper process of the program folder, where a fresh
// engine evaluates it; the reference evaluates the same text on a fresh engine in this
// process, which is what the evaluation cost before it moved out (and the least any fresh
// engine can cost). The helper is started before the timing, as after a first call.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJSEngine>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_report.h"
#include "engine/js/eval_javascript.h"
#include "platform/program_folder.h"

namespace {

const QString kLibrary = QStringLiteral(
    "function add(a,b){return a+b}\r\n"
    "function greet(n){return 'hello, '+n}\r\n"
    "function sum(n){var s=0;for(var i=0;i<n;i++)s+=i;return s}\r\n");

void Check(const QString& value, const char* what) {
    if (value != QStringLiteral("499500")) {
        std::fprintf(stderr, "call-js: %s gave %s\n", what, qPrintable(value));
        std::exit(1);
    }
}

double OursMs() {
    QElapsedTimer clock;
    clock.start();
    const QString value =
        engine::EvalJavaScript(kLibrary, QStringLiteral("sum"), QStringLiteral("1000"));
    const double ms = clock.nsecsElapsed() / 1e6;
    Check(value, "the helper");
    return ms;
}

double ReferenceMs() {
    QString text = kLibrary + QStringLiteral("sum(1000);");
    text.remove(QStringLiteral("\r\n"));
    QElapsedTimer clock;
    clock.start();
    QString value;
    {
        QJSEngine engine;  // made and ended within the timing, as every evaluation's is
        value = engine.evaluate(text).toString();
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    Check(value, "the engine in process");
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::SetProgramFolderForTesting(QStringLiteral(TARNEVIK_DIST_DIR));
    OursMs();
    ReferenceMs();
    std::vector<double> ours, ref;
    for (int i = 0; i < 51; ++i) {
        ours.push_back(OursMs());
        ref.push_back(ReferenceMs());
    }
    bench::ReportMs("call-js", bench::Median(ours), bench::Median(ref), 2);
    return 0;
}
