// net.get against libcurl used in the same process, both fetching from one loopback server
// in the same run. The reference is what a program that wants a page in memory does, set
// up for speed: one easy handle, kept from fetch to fetch, with the same large receive
// buffer as ours, and the body appended to a string that makes room for the announced
// length at once. Ours stores each page in a script variable.
// - http-small: 200 sequential fetches of a 1 KB page (cut at a character's end, so that
//   it stays UTF-8);
// - http-large: a 20 MB page (mostly ASCII markup with Chinese text in UTF-8, so the UTF-8
//   test walks it all), fetched again and again into the same variable (ours) and the same
//   string (the reference), so both reuse the memory of the previous page;
// - http-large-first: the page fetched once, as a script that fetches one page does: in a
//   process of its own (this program started again) that has made one small fetch (so
//   that libcurl is loaded on both sides), into a variable that did not exist (ours) and a
//   new string (the reference), with no memory kept from an earlier large page. A single
//   fetch into fresh memory swings with the machine's state (how fast the kernel hands out
//   pages), so each side's figure is the median of 11 fresh processes, started in turns.
// Both sides' pages are checked to be the server's bytes before anything is timed; each
// figure is the median of its rounds, ours and the reference measured in turns.
#include <curl/curl.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_report.h"
#include "engine/commands/commands.h"
#include "engine/host.h"
#include "engine/run_context.h"

namespace {

// The run the statements belong to: no windows.
engine::EngineHost host;
engine::RunContext run(host);

const char kServer[] = R"(
import http.server, sys
line = "<p>Line of the page: the quick brown fox 中文测试页面 jumps over the lazy dog.</p>\n"
small = (line * 20).encode()[:1024].decode("utf-8", "ignore").encode()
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

// net.get of `url` into the variable `name`, `count` times; milliseconds.
double OursMs(const QString& url, const QString& name, int count) {
    const QString args = u'"' + url + QStringLiteral("\",\"") + name + u'"';
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i)
        engine::RunNetCommand(run, QStringLiteral("get"), args);
    return clock.nsecsElapsed() / 1e6;
}

struct Sink {
    CURL* curl;
    std::string* body;
};

// Appends to the body; the first call makes room for the announced length at once.
size_t Append(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    if (sink->body->empty()) {
        curl_off_t announced = -1;
        curl_easy_getinfo(sink->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced > 0)
            sink->body->reserve(static_cast<std::size_t>(announced));
    }
    sink->body->append(data, size * count);
    return size * count;
}

class CurlFetcher {
public:
    CurlFetcher() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        curl_ = curl_easy_init();
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Append);
        curl_easy_setopt(curl_, CURLOPT_BUFFERSIZE, 512L * 1024);
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    }
    ~CurlFetcher() { curl_easy_cleanup(curl_); }

    // GET of `url` into `body` (cleared first, its memory kept); false on a failure.
    bool Fetch(const std::string& url, std::string* body) {
        body->clear();
        Sink sink{curl_, body};
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &sink);
        long status = 0;
        return curl_easy_perform(curl_) == CURLE_OK &&
               curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
               status == 200;
    }

    double Ms(const std::string& url, std::string* body, int count) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < count; ++i)
            Fetch(url, body);
        return clock.nsecsElapsed() / 1e6;
    }

private:
    CURL* curl_ = nullptr;
};

// Both sides fetched the same bytes: the variable's text is the page decoded from UTF-8.
bool SamePage(const QString& variable, const std::string& body) {
    const QByteArray page = run.variables.value(variable).toUtf8();
    return !body.empty() && page.size() == static_cast<qsizetype>(body.size()) &&
           std::equal(body.begin(), body.end(), page.begin());
}

// The process started for one http-large-first figure: "--first <base> ours|ref". Prints
// the milliseconds of the large fetch; fails when ours and libcurl's pages differ.
int FirstFetch(const QString& base, bool ours) {
    const QString small = base + QStringLiteral("/small"), large = base + QStringLiteral("/large");
    CurlFetcher curl;
    std::string body;
    double ms = 0;
    if (ours) {
        OursMs(small, QStringLiteral("warm"), 1);
        ms = OursMs(large, QStringLiteral("page"), 1);
        if (!curl.Fetch(large.toStdString(), &body) || !SamePage(QStringLiteral("page"), body))
            return 1;
    } else {
        curl.Fetch(small.toStdString(), &body);
        std::string page;
        ms = curl.Ms(large.toStdString(), &page, 1);
        if (page.size() != 20u * 1024 * 1024)
            return 1;
    }
    std::printf("%f\n", ms);
    return 0;
}

// One http-large-first figure from a process of its own; negative on a failure.
double FirstFetchMs(const QString& base, bool ours) {
    QProcess child;
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--first"), base, ours ? QStringLiteral("ours") : QStringLiteral("ref")});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--first")
        return FirstFetch(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]) == "ours");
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
    const std::string smallUrl = small.toStdString(), largeUrl = large.toStdString();
    const QString page = QStringLiteral("page");
    CurlFetcher curl;
    std::string body;

    // Warms both sides (libcurl loaded, the server's pages built, caches filled) and checks
    // that they fetch the same bytes.
    int status = 0;
    for (const auto& [url, curlUrl] : {std::pair{small, smallUrl}, std::pair{large, largeUrl}}) {
        OursMs(url, page, 1);
        if (!curl.Fetch(curlUrl, &body) || !SamePage(page, body)) {
            std::fprintf(stderr, "bench http: the pages of %s differ\n", curlUrl.c_str());
            status = 1;
        }
    }
    if (status != 0)
        return status;

    constexpr int kRounds = 9, kFirstRounds = 11;
    std::vector<double> ours, ref;
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(OursMs(small, page, 200));
        ref.push_back(curl.Ms(smallUrl, &body, 200));
    }
    bench::ReportMs("http-small", bench::Median(ours), bench::Median(ref));

    ours.clear();
    ref.clear();
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(OursMs(large, page, 3) / 3);
        ref.push_back(curl.Ms(largeUrl, &body, 3) / 3);
    }
    bench::ReportMs("http-large", bench::Median(ours), bench::Median(ref));

    ours.clear();
    ref.clear();
    for (int round = 0; round < kFirstRounds; ++round) {
        ours.push_back(FirstFetchMs(base, true));
        ref.push_back(FirstFetchMs(base, false));
        if (ours.back() < 0 || ref.back() < 0) {
            std::fprintf(stderr, "bench http: a first fetch failed or its pages differ\n");
            return 1;
        }
    }
    bench::ReportMs("http-large-first", bench::Median(ours), bench::Median(ref));

    server.kill();
    server.waitForFinished();
    return 0;
}
