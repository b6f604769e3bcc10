#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "engine/arguments.h"
#include "engine/commands/commands.h"
#include "engine/host.h"
#include "engine/js/eval_javascript.h"
#include "engine/run_context.h"
#include "tests/net/loopback_server.h"
#include "tests/support/peak_memory.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Read with its lines joined without separators, as file.call_js reads a file.
const char kLibrary[] =
    "function add(a,b){return a+b}\r\n"
    "function half(){return 0.1+0.2}\r\n"
    "function third(){return 1/3}\r\n"
    "function yes(){return 1<2}\n"
    "function no(){return 1>2}\r\n"
    "function greet(n){return '你好，'+n}\r\n"
    "function nothing(){}\r\n"
    "function obj(){return {a:1}}\r\n"
    "function arr(){return [1,2]}\r\n"
    "function nul(){return null}\r\n"
    "function date(){return new Date(0)}\r\n"
    "function boom(){throw 'x'}\r\n"
    "function fail(){throw new Error('bad')}\r\n"
    "function oops(){return undefinedName}\r\n"
    "function path(p){return p}\r\n"
    "function setG(){g=5;return g}\r\n"
    "function getG(){return typeof g}\r\n"
    "function forever(){while(true){}}\r\n";

class FileCallJs : public ::testing::Test {
protected:
    void SetUp() override {
        run.variables.clear();
        // Script mode: _pfold_ is the folder of the running script.
        run.workflowName.clear();
        run.scriptPath = dir_.filePath(QStringLiteral("main.wf"));
        write(QStringLiteral("lib.js"), kLibrary);
    }
    void TearDown() override { engine::SetJavaScriptTimeLimit(std::chrono::seconds(30)); }

    void write(const QString& name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // `file.call_js <fields>` with the fields as written in a script; "_,_" travels as
    // the interpreter's comma marker.
    static void Run(const QString& fields) {
        engine::RunFileCommand(
            run, QStringLiteral("call_js"),
            QString(fields).replace(QStringLiteral("_,_"), engine::kCommaMarker));
    }
    // The same with "v" as the variable; returns what v holds.
    static QString Call(const QString& fields) {
        run.variables.set(QStringLiteral("v"), QStringLiteral("old"));
        Run(fields);
        return run.variables.value(QStringLiteral("v"));
    }

    QTemporaryDir dir_;
    inline static engine::EngineHost host_;
    inline static engine::RunContext run{host_};
};

TEST_F(FileCallJs, ResultsAsText) {
    const struct {
        const char* func;
        const char* args;  // as written in the script, "_,_" for a comma
        const char* text;
    } cases[] = {
        {"add", "1_,_2", "3"},
        {"add", "'a'_,_'b'", "ab"},
        {"half", "", "0.3"},
        {"third", "", "0.333333333333333"},
        {"yes", "", "True"},
        {"no", "", "False"},
        {"greet", "'世界'", "你好，世界"},
        {"path", "'C:\\dir\\f.txt'", "C:/dir/f.txt"},
        {"nothing", "", ""},  // undefined
        {"obj", "", ""},
        {"arr", "", ""},
        {"nul", "", ""},
        {"date", "", ""},
        {"boom", "", ""},  // a thrown string is no result
        {"fail", "", ""},
        {"oops", "", ""},
        {"nosuch", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Call(QStringLiteral("\"_pfold_\\lib.js\",\"%1\",\"%2\",\"v\"")
                           .arg(QString::fromUtf8(c.func), QString::fromUtf8(c.args))),
                  QString::fromUtf8(c.text))
            << c.func << "(" << c.args << ")";
    }
}

TEST_F(FileCallJs, BrokenSources) {
    write(QStringLiteral("bad.js"), "function f({return 1}\r\n");
    EXPECT_EQ(Call(QStringLiteral("\"_pfold_/bad.js\",\"f\",\"\",\"v\"")), QString());
    // Joined lines: a "//" comment swallows the rest of the text, the call included.
    write(QStringLiteral("comment.js"), "function f(){return 1} // note\r\nfunction g(){}\r\n");
    EXPECT_EQ(Call(QStringLiteral("\"_pfold_/comment.js\",\"f\",\"\",\"v\"")), QString());
    EXPECT_EQ(Call(QStringLiteral("\"_pfold_/missing.js\",\"add\",\"1_,_2\",\"v\"")), QString());
}

TEST_F(FileCallJs, EachCallStartsAfresh) {
    EXPECT_EQ(Call(QStringLiteral("\"_pfold_/lib.js\",\"setG\",\"\",\"v\"")), QStringLiteral("5"));
    EXPECT_EQ(Call(QStringLiteral("\"_pfold_/lib.js\",\"getG\",\"\",\"v\"")),
              QStringLiteral("undefined"));
}

// The time limit ends an evaluation whatever it is doing: a loop of statements, and one
// call of the language's own library that would not return for days (a search through an
// array-like object of 2^40 elements) or takes a gigabyte meanwhile; none of its memory is
// this program's. The next call runs normally.
TEST_F(FileCallJs, TheTimeLimitEndsAnyEvaluation) {
    write(QStringLiteral("slow.js"),
          "function search(){return Array.prototype.includes.call({length:2**40},1)}\r\n"
          "function huge(){return 'x'.repeat(1<<29).length}\r\n");
    for (const char* call : {"\"_pfold_/lib.js\",\"forever\"", "\"_pfold_/slow.js\",\"search\"",
                             "\"_pfold_/slow.js\",\"huge\""}) {
        SCOPED_TRACE(call);
        engine::SetJavaScriptTimeLimit(std::chrono::milliseconds(300));
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(Call(QString::fromUtf8(call) + QStringLiteral(",\"\",\"v\"")), QString());
        EXPECT_GE(clock.elapsed(), 300);
        engine::SetJavaScriptTimeLimit(std::chrono::seconds(30));
        EXPECT_EQ(Call(QStringLiteral("\"_pfold_/lib.js\",\"add\",\"1_,_2\",\"v\"")),
                  QStringLiteral("3"));
    }
    EXPECT_LT(testsupport::PeakMemoryMiB(), 256);
}

TEST_F(FileCallJs, VariableHtmlStoresNothing) {
    run.variables.clear();
    Run(QStringLiteral("\"_pfold_/lib.js\",\"add\",\"1_,_2\",\"html\""));
    EXPECT_EQ(run.variables.size(), 0);
}

TEST_F(FileCallJs, SourceFromAnAddress) {
    testnet::LoopbackServer server;
    ASSERT_TRUE(server.started());
    const QString url = server.url(QStringLiteral("/lib.js"));
    EXPECT_EQ(Call(QStringLiteral("\"%1\",\"add\",\"1_,_2\",\"v\"").arg(url)), QStringLiteral("3"));
    EXPECT_EQ(Call(QStringLiteral("\"%1\",\"hello\",\"'x'\",\"v\"").arg(url)),
              QStringLiteral("你好, x"));
    // Only "http" in this case marks an address; "HTTP" is read as a file path.
    QString upper = url;
    upper.replace(0, 4, QStringLiteral("HTTP"));
    EXPECT_EQ(Call(QStringLiteral("\"%1\",\"add\",\"1_,_2\",\"v\"").arg(upper)), QString());
    // A page that cannot be fetched leaves nothing to call.
    EXPECT_EQ(Call(QStringLiteral("\"%1\",\"add\",\"1_,_2\",\"v\"")
                       .arg(server.url(QStringLiteral("/404")))),
              QString());
}

TEST_F(FileCallJs, SourcesOverTheBoundFailBeforeTheEngine) {
    // A gzip bomb as the source: the fetch ends at the bound of a script source, long before
    // the engine (about ten bytes per source byte) or the decoded body could take gigabytes.
    testnet::LoopbackServer server;
    ASSERT_TRUE(server.started());
    EXPECT_EQ(Call(QStringLiteral("\"%1\",\"add\",\"1_,_2\",\"v\"")
                       .arg(server.url(QStringLiteral("/bomb")))),
              QString());
    const qint64 peak = testsupport::PeakMemoryMiB();
    std::printf("file.call_js of a gzip bomb: peak memory %lld MiB\n",
                static_cast<long long>(peak));
    EXPECT_LT(peak, 256);

    // A file as long: the same failure, before the engine sees it.
    write(QStringLiteral("long.js"),
          QByteArray(engine::kMaxJavaScriptSource, ' ') + "function add(a,b){return a+b}");
    EXPECT_EQ(Call(QStringLiteral("\"_pfold_/long.js\",\"add\",\"1_,_2\",\"v\"")), QString());
}

}  // namespace
