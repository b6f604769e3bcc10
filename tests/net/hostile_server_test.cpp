// net.get and net.upload against servers that would hold the program or take its memory:
// an endless body, a gzip bomb, a slow drip and a steady trickle. Each request ends with ""
// within its bounds, and the program's events run while it waits.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "engine/commands/commands.h"
#include "engine/net/http_get.h"
#include "engine/net/http_request.h"
#include "engine/script_error.h"
#include "engine/variables.h"
#include "tests/net/loopback_test.h"
#include "tests/support/peak_memory.h"
#include "tests/support/qt_print.h"

namespace {

using testnet::LoopbackTest;

// What a request that hit the body bound may have cost at most: the text of a page at the
// bound (two bytes a character, built while the bytes arrive), the start-up of the test and
// room to spare; far below what an unbounded body reached (gigabytes).
constexpr qint64 kPeakBoundMiB = 3 * (engine::kMaxResponseBytes >> 20);

class HostileServer : public LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        if (HasFatalFailure())
            return;
        saved_ = engine::HttpRequest::Timeouts();
    }
    void TearDown() override { engine::HttpRequest::SetTimeouts(saved_); }

    // `net.get "<url>","v"`; what v holds afterwards ("old" when v was not written).
    static QString Get(const QString& path) {
        run.variables.set(QStringLiteral("v"), QStringLiteral("old"));
        engine::RunNetCommand(run, QStringLiteral("get"),
                              u'"' + server_->url(path) + QStringLiteral("\",\"v\""));
        return run.variables.value(QStringLiteral("v"));
    }

    // `net.upload "<url>","<small file>","f","","v"`; what v holds afterwards.
    QString Upload(const QString& path) {
        QFile file(dir_.filePath(QStringLiteral("a.txt")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("abc");
        file.close();
        run.variables.set(QStringLiteral("v"), QStringLiteral("old"));
        engine::RunNetCommand(run, QStringLiteral("upload"),
                              u'"' + server_->url(path) + QStringLiteral("\",\"") +
                                  file.fileName() + QStringLiteral("\",\"f\",\"\",\"v\""));
        return run.variables.value(QStringLiteral("v"));
    }

    static void ReportPeak(const char* what) {
        std::printf("%s: peak memory %lld MiB (bound %lld MiB)\n", what,
                    static_cast<long long>(testsupport::PeakMemoryMiB()),
                    static_cast<long long>(kPeakBoundMiB));
    }

    engine::HttpTimeouts saved_;
    QTemporaryDir dir_;
};

TEST(HttpLimits, TheDefaultsAreTheDocumentedOnes) {
    const engine::HttpTimeouts limits = engine::HttpRequest::Timeouts();
    EXPECT_EQ(limits.connectMs, 30000);
    EXPECT_EQ(limits.stallBytesPerSecond, 1024);
    EXPECT_EQ(limits.stallSeconds, 30);
    EXPECT_EQ(limits.deadlineSeconds, 600);
    EXPECT_EQ(engine::kMaxResponseBytes, qsizetype(256) << 20);
}

TEST_F(HostileServer, AnEndlessBodyEndsAtTheBound) {
    EXPECT_EQ(Get(QStringLiteral("/endless")), QString());
    ReportPeak("net.get of an endless body");
    EXPECT_EQ(Upload(QStringLiteral("/endless")), QString());
    ReportPeak("net.upload answered by an endless body");
    EXPECT_LT(testsupport::PeakMemoryMiB(), kPeakBoundMiB);
    // A length over the bound is refused as soon as it is announced, not after a stall.
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Get(QStringLiteral("/announced")), QString());
    EXPECT_LT(clock.elapsed(), 20000);
    // The program goes on fetching as before.
    EXPECT_EQ(Get(QStringLiteral("/bytes?hex=616263")), QStringLiteral("abc"));
}

TEST_F(HostileServer, AGzipBombEndsAtTheBoundOfTheDecodedBody) {
    EXPECT_EQ(Get(QStringLiteral("/bomb")), QString());
    ReportPeak("net.get of a gzip bomb");
    EXPECT_EQ(Upload(QStringLiteral("/bomb")), QString());
    ReportPeak("net.upload answered by a gzip bomb");
    EXPECT_LT(testsupport::PeakMemoryMiB(), kPeakBoundMiB);
}

// A body that posts an event when its first bytes come and notes how many bytes it held when
// that event ran.
class FirstBytesPostAnEvent final : public engine::ResponseBody {
public:
    void begin(qsizetype) override {}
    void append(QByteArrayView bytes) override {
        if (received == 0) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [this] { heldWhenTheEventRan = received; },
                Qt::QueuedConnection);
        }
        received += bytes.size();
    }

    qsizetype received = 0;
    qsizetype heldWhenTheEventRan = -1;
};

TEST_F(HostileServer, EventsRunWhileACompressedBodyIsDecoded) {
    // The whole bomb arrives at once; its decoding runs up to the bound in slices with the
    // program's events between them, so an event posted by the first decoded bytes runs long
    // before the bound is reached (decoded in one go, the bound would come first).
    FirstBytesPostAnEvent body;
    engine::HttpRequest request(server_->url(QStringLiteral("/bomb")));
    EXPECT_THROW(request.send(body), engine::ScriptError);
    EXPECT_GT(body.heldWhenTheEventRan, 0);
    EXPECT_LT(body.heldWhenTheEventRan, engine::kMaxResponseBytes / 4);
    EXPECT_LE(body.received, engine::kMaxResponseBytes);
}

TEST_F(HostileServer, ADripEndsAtTheStallLimit) {
    // A dripping server stays below the stall rate; with the limit held for 1 s instead of
    // 30 s the request ends after a second or two.
    engine::HttpRequest::SetTimeouts({5000, 1024, 1, 600});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Get(QStringLiteral("/drip")), QString());
    EXPECT_EQ(Upload(QStringLiteral("/drip")), QString());
    EXPECT_LT(clock.elapsed(), 60000);
}

TEST_F(HostileServer, ATrickleAboveTheStallRateEndsAtTheDeadline) {
    engine::HttpRequest::SetTimeouts({5000, 1024, 1, 2});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Get(QStringLiteral("/trickle?rate=8192")), QString());
    EXPECT_GE(clock.elapsed(), 2000);
    EXPECT_EQ(Upload(QStringLiteral("/trickle?rate=8192")), QString());
    EXPECT_LT(clock.elapsed(), 60000);
}

TEST_F(HostileServer, ARequestMadeWhileAnotherWaitsRunsBesideIt) {
    // A handler run while the drip holds a request fetches a page: it gets it, and the
    // request it ran inside ends at its own limit afterwards.
    engine::HttpRequest::SetTimeouts({5000, 1024, 2, 600});
    bool outerEnded = false;
    QString inner;
    bool innerEndedFirst = false;
    QTimer::singleShot(0, [&] {
        inner = engine::HttpGet(server_->url(QStringLiteral("/utf8")));
        innerEndedFirst = !outerEnded;
    });
    EXPECT_EQ(Get(QStringLiteral("/drip")), QString());
    outerEnded = true;
    EXPECT_TRUE(innerEndedFirst);
    EXPECT_EQ(inner,
              QStringLiteral("<html><body>中文页面：朱镕基，繁體字，ASCII text.</body></html>"));
}

TEST_F(HostileServer, EventsRunWhileARequestWaits) {
    // A timer that fires while the drip holds the request: it runs before the request ends.
    engine::HttpRequest::SetTimeouts({5000, 1024, 2, 600});
    bool requestEnded = false;
    int firedDuring = 0;
    for (int ms : {10, 200, 600}) {
        QTimer::singleShot(ms, [&] {
            if (!requestEnded)
                ++firedDuring;
        });
    }
    EXPECT_EQ(Get(QStringLiteral("/drip")), QString());
    requestEnded = true;
    EXPECT_EQ(firedDuring, 3);
}

}  // namespace
