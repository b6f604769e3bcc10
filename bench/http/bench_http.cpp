// net.get against the curl program, both fetching from one loopback server in the same run:
// 200 sequential fetches of a 1 KB page, and a 20 MB page (mostly ASCII markup with Chinese
// text in UTF-8, so the UTF-8 test walks it all). curl fetches the same addresses in one
// process, writing the bodies to /dev/null; ours stores each page in a script variable.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_report.h"
#include "engine/commands/commands.h"
#include "engine/variables.h"

namespace {

const char kServer[] = R"(
import http.server, sys
line = "<p>Line of the page: the quick brown fox 中文测试页面 jumps over the lazy dog.</p>\n"
small = (line * 20).encode()[:1024]
large = (line * (20 * 1024 * 1024 // len(line.encode()) + 1)).encode()[:20 * 1024 * 1024]
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args): pass
    def do_GET(self):
        body = small if self.path == "/small" else large
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
)";

double OursMs(const QString& url, int count) {
    const QString args = u'"' + url + QStringLiteral("\",\"page\"");
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i)
        engine::RunNetCommand(QStringLiteral("get"), args);
    const double ms = clock.nsecsElapsed() / 1e6;
    if (engine::GetVariable(QStringLiteral("page")).isEmpty())
        std::fprintf(stderr, "empty page\n");
    return ms;
}

double CurlMs(const QString& url, int count) {
    QStringList full{QStringLiteral("-s")};
    for (int i = 0; i < count; ++i)
        full << QStringLiteral("-o") << QStringLiteral("/dev/null") << url;
    QProcess curl;
    QElapsedTimer clock;
    clock.start();
    curl.start(QStringLiteral("curl"), full);
    curl.waitForFinished(-1);
    return clock.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QProcess server;
    server.start(QStringLiteral("python3"), {QStringLiteral("-u"), QStringLiteral("-c"), kServer});
    if (!server.waitForStarted() || !server.waitForReadyRead(30000)) {
        std::fprintf(stderr, "bench http: the loopback server did not start\n");
        return 1;
    }
    const QString base =
        QStringLiteral("http://127.0.0.1:%1").arg(server.readLine().trimmed().toInt());
    const QString small = base + QStringLiteral("/small");
    const QString large = base + QStringLiteral("/large");

    // Warm both sides once (the server builds its pages, caches fill).
    OursMs(large, 1);
    CurlMs(large, 1);

    std::vector<double> ours, ref;
    for (int round = 0; round < 5; ++round) {
        ours.push_back(OursMs(small, 200));
        ref.push_back(CurlMs(small, 200));
    }
    bench::ReportMs("http-small", bench::Median(ours), bench::Median(ref));

    ours.clear();
    ref.clear();
    for (int round = 0; round < 5; ++round) {
        ours.push_back(OursMs(large, 3) / 3);
        ref.push_back(CurlMs(large, 3) / 3);
    }
    bench::ReportMs("http-large", bench::Median(ours), bench::Median(ref));

    server.kill();
    server.waitForFinished();
    return 0;
}
