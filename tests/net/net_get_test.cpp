#include <gtest/gtest.h>

#include "engine/commands/commands.h"
#include "engine/net/http_get.h"
#include "engine/net/http_request.h"
#include "engine/script_error.h"
#include "engine/variables.h"
#include "tests/net/loopback_test.h"
#include "tests/support/qt_print.h"

namespace {

using testnet::LoopbackTest;

const QString kPage =
    QStringLiteral("<html><body>中文页面：朱镕基，繁體字，ASCII text.</body></html>");

class NetGet : public LoopbackTest {
protected:
    // Runs `net.get "<url>","v"` and returns what v holds; v must exist afterwards.
    static QString Get(const QString& url) {
        run.variables.set(QStringLiteral("v"), QStringLiteral("old"));
        engine::RunNetCommand(run, QStringLiteral("get"), u'"' + url + QStringLiteral("\",\"v\""));
        return run.variables.value(QStringLiteral("v"));
    }
};

TEST_F(NetGet, PagesAndStatuses) {
    const struct {
        const char* path;
        QString expected;
    } cases[] = {
        {"/utf8", kPage},
        {"/gbk", kPage},  // GB2312 bytes with a GBK-only letter
        {"/bom", QStringLiteral("bom 页")},
        {"/redirect", kPage},
        {"/gzip", kPage},
        {"/404", QString()},  // with a body, still ""
        {"/500", QString()},
        {"/empty", QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get(server_->url(QString::fromLatin1(c.path))), c.expected) << c.path;
    }
}

// The page of the server's /coded answers that are whole, as text.
QString LongPage() {
    QString page;
    for (int i = 0; i < 200000; ++i)
        page += QStringLiteral("中文页面 long text, line %1.\n").arg(i, 7, 10, QChar(u'0'));
    return page;
}

TEST_F(NetGet, CompressedBodiesAreDecodedAndMustEndTheirStream) {
    const QString longPage = LongPage();
    const struct {
        const char* kind;
        const QString& expected;
    } cases[] = {
        {"gzip", kPage},
        {"x-gzip", kPage},
        {"deflate", kPage},        // a zlib stream, as the name means
        {"deflate-raw", kPage},    // a bare DEFLATE stream, as some servers send
        {"gzip-large", longPage},  // decoded in several slices
        // A stream cut short is a failed transfer, whether its length was announced (5000
        // bytes of a stream of megabytes) or the connection ended it.
        {"gzip-cut", QString()},
        {"gzip-closed", QString()},
        {"deflate-cut", QString()},
        {"gzip-bad-crc", QString()},
        {"gzip-trailing", QString()},  // bytes after the end of the stream
        {"gzip-garbage", QString()},
        {"unknown", QString()},  // a coding that was not asked for
    };
    for (const auto& c : cases) {
        const QString text =
            Get(server_->url(QStringLiteral("/coded?kind=") + QString::fromLatin1(c.kind)));
        EXPECT_EQ(text.size(), c.expected.size()) << c.kind;
        EXPECT_TRUE(text == c.expected) << c.kind;
    }
}

TEST_F(NetGet, DifferingContentLengthsAreRefused) {
    // One Content-Length value per line given; the body is "hello".
    const struct {
        const char* lines;
        const char* expected;
    } cases[] = {
        {"line=5", "hello"},
        {"line=5&line=5", "hello"},  // the same value twice is one
                                     // length
        {"line=5%2C%205", "hello"},  // a list in one line
        {"line=005&line=5", "hello"},
        {"line=5&line=3", ""},
        {"line=3&line=5", ""},
        {"line=5%2C%203", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get(server_->url(QStringLiteral("/lengths?") + QString::fromLatin1(c.lines))),
                  QString::fromLatin1(c.expected))
            << c.lines;
    }
}

TEST_F(NetGet, DecodesEachBodyAsTheTestDecides) {
    // Plain ASCII is "not UTF-8" and reads the same; a four-byte sequence sends the body to
    // GB2312.
    EXPECT_EQ(Get(server_->url(QStringLiteral("/bytes?hex=616263"))), QStringLiteral("abc"));
    EXPECT_EQ(Get(server_->url(QStringLiteral("/bytes?hex=61c3a9"))), QStringLiteral("aé"));
    EXPECT_EQ(Get(server_->url(QStringLiteral("/bytes?hex=f09f988061"))),
              QString::fromUtf16(u"\u9983\u69be"
                                 "a"));
}

TEST_F(NetGet, ResponsesKeepTheirBodiesWhileLaterRequestsReuseTheReceiveBuffer) {
    // A long body, then a short one into the same receive buffer: nothing of the first is
    // left in the second, and a response still held is not touched by the next request.
    const QString longHex = QStringLiteral("61").repeated(5000);
    engine::HttpResponse held =
        engine::HttpRequest(server_->url(QStringLiteral("/bytes?hex=") + longHex)).send();
    const engine::HttpResponse next =
        engine::HttpRequest(server_->url(QStringLiteral("/bytes?hex=62"))).send();
    EXPECT_EQ(held.body, QByteArray(5000, 'a'));
    EXPECT_EQ(next.body, QByteArray("b"));
    held = {};
    EXPECT_EQ(Get(server_->url(QStringLiteral("/bytes?hex=6364"))), QStringLiteral("cd"));
    EXPECT_EQ(next.body, QByteArray("b"));
}

TEST_F(NetGet, APageFetchedAgainIntoItsVariableReplacesTheOldTextWhole) {
    // The old value's memory may hold the new page: the new text must be whole and alone,
    // and a copy of the old value made by the script must keep the old text.
    const auto page = [](const char* hexUnit, int count) {
        return server_->url(QStringLiteral("/bytes?hex=") +
                            QString::fromLatin1(hexUnit).repeated(count));
    };
    const QString longText = QString::fromUtf16(u"a中").repeated(3000);
    EXPECT_EQ(Get(page("61e4b8ad", 3000)), longText);
    engine::RunNetCommand(run, QStringLiteral("get"),
                          u'"' + page("62e4b8ad", 2900) + QStringLiteral("\",\"v\""));
    EXPECT_EQ(run.variables.value(QStringLiteral("v")), QString::fromUtf16(u"b中").repeated(2900));

    run.variables.set(QStringLiteral("copy"), run.variables.value(QStringLiteral("v")));
    engine::RunNetCommand(run, QStringLiteral("get"),
                          u'"' + page("63e4b8ad", 2950) + QStringLiteral("\",\"v\""));
    EXPECT_EQ(run.variables.value(QStringLiteral("v")), QString::fromUtf16(u"c中").repeated(2950));
    EXPECT_EQ(run.variables.value(QStringLiteral("copy")),
              QString::fromUtf16(u"b中").repeated(2900));

    engine::RunNetCommand(run, QStringLiteral("get"),
                          u'"' + page("64", 3) + QStringLiteral("\",\"v\""));
    EXPECT_EQ(run.variables.value(QStringLiteral("v")), QStringLiteral("ddd"));
}

TEST_F(NetGet, FailedRequestsStoreEmptyText) {
    const QString refused = QStringLiteral("http://127.0.0.1:%1/x").arg(testnet::ClosedPort());
    EXPECT_THROW(engine::HttpGet(refused), engine::ScriptError);
    EXPECT_TRUE(Get(refused).isEmpty());
    EXPECT_TRUE(run.variables.contains(QStringLiteral("v")));
    EXPECT_TRUE(Get(QStringLiteral("not an address")).isEmpty());
    EXPECT_TRUE(Get(QStringLiteral("file:///etc/hostname")).isEmpty());
}

TEST_F(NetGet, StalledServerEndsAfterTheStallLimit) {
    const engine::HttpTimeouts saved = engine::HttpRequest::Timeouts();
    engine::HttpRequest::SetTimeouts({5000, 1024, 1, 600});
    EXPECT_TRUE(Get(server_->url(QStringLiteral("/stall"))).isEmpty());
    EXPECT_TRUE(Get(server_->url(QStringLiteral("/silent"))).isEmpty());
    engine::HttpRequest::SetTimeouts(saved);
}

TEST_F(NetGet, OtherSubCommandsDoNothing) {
    engine::RunNetCommand(run, QStringLiteral("post"), QStringLiteral("\"x\",\"y\""));
    engine::RunNetCommand(run, QString(), QStringLiteral("\"x\",\"y\""));
    EXPECT_EQ(run.variables.size(), 0);
    // The sub-command is lowered first.
    engine::RunNetCommand(
        run, QStringLiteral("GET"),
        u'"' + server_->url(QStringLiteral("/utf8")) + QStringLiteral("\",\"w\""));
    EXPECT_EQ(run.variables.value(QStringLiteral("w")), kPage);
}

}  // namespace
