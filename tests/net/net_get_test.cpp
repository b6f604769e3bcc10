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
        engine::SetVariable(QStringLiteral("v"), QStringLiteral("old"));
        engine::RunNetCommand(QStringLiteral("get"), u'"' + url + QStringLiteral("\",\"v\""));
        return engine::GetVariable(QStringLiteral("v"));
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
    engine::RunNetCommand(QStringLiteral("get"),
                          u'"' + page("62e4b8ad", 2900) + QStringLiteral("\",\"v\""));
    EXPECT_EQ(engine::GetVariable(QStringLiteral("v")), QString::fromUtf16(u"b中").repeated(2900));

    engine::SetVariable(QStringLiteral("copy"), engine::GetVariable(QStringLiteral("v")));
    engine::RunNetCommand(QStringLiteral("get"),
                          u'"' + page("63e4b8ad", 2950) + QStringLiteral("\",\"v\""));
    EXPECT_EQ(engine::GetVariable(QStringLiteral("v")), QString::fromUtf16(u"c中").repeated(2950));
    EXPECT_EQ(engine::GetVariable(QStringLiteral("copy")),
              QString::fromUtf16(u"b中").repeated(2900));

    engine::RunNetCommand(QStringLiteral("get"), u'"' + page("64", 3) + QStringLiteral("\",\"v\""));
    EXPECT_EQ(engine::GetVariable(QStringLiteral("v")), QStringLiteral("ddd"));
}

TEST_F(NetGet, FailedRequestsStoreEmptyText) {
    const QString refused = QStringLiteral("http://127.0.0.1:%1/x").arg(testnet::ClosedPort());
    EXPECT_THROW(engine::HttpGet(refused), engine::ScriptError);
    EXPECT_TRUE(Get(refused).isEmpty());
    EXPECT_TRUE(engine::vardict().Exists(QStringLiteral("v")));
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
    engine::RunNetCommand(QStringLiteral("post"), QStringLiteral("\"x\",\"y\""));
    engine::RunNetCommand(QString(), QStringLiteral("\"x\",\"y\""));
    EXPECT_EQ(engine::vardict().count(), 0);
    // The sub-command is lowered first.
    engine::RunNetCommand(QStringLiteral("GET"), u'"' + server_->url(QStringLiteral("/utf8")) +
                                                     QStringLiteral("\",\"w\""));
    EXPECT_EQ(engine::GetVariable(QStringLiteral("w")), kPage);
}

}  // namespace
