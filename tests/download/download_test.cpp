// The download control against a real HTTP server on loopback: fresh and resumed
// downloads, the partial and resume files, numbered names, refused answers, stalls, broken
// connections, stop and pause.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "download/download.h"
#include "download/download_names.h"
#include "tests/download/download_server.h"
#include "tests/support/qt_print.h"
#include "tests/support/script_server.h"

namespace {

using downloadtest::DownloadServer;
using downloadtest::PatternBytes;

// Large enough that every cut point used below, up to 70000 bytes, falls inside the body.
constexpr int kBody = 200000;

// Each test gets its own server, folder and control; SetUp points the control at "pkg.wfp" in the
// folder and starts recording what it signals.
class Download : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.started());
        // A fixed seed, so a partial file written from body.left(n) matches what the server sends
        // from byte n on.
        body = PatternBytes(kBody, 7);
        server.addFile("one/download/pkg.wfp", body);
        control.SetTargetPath(path("pkg.wfp"));
        control.SetAddress(server.url("/one/download/pkg.wfp"));
        // Busy() is read in the same handler as the state, so busyAt[i] is the busy flag at
        // states[i].
        QObject::connect(&control, &download::Download::StateChanged,
                         [this](download::Download::State state) {
                             states.push_back(download::StateNumber(state));
                             busyAt.push_back(control.Busy());
                         });
        QObject::connect(&control, &download::Download::ProgressChanged,
                         [this](const QString&, float percent, const QString&, const QString&) {
                             percents.push_back(percent);
                         });
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    // A missing file reads as "<missing>", which differs from any expected content, the empty one
    // included.
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Only plain files, sorted by name, so leftover ".dl" and ".dl.cfg" files show up in
    // comparisons.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    // Starts and waits for an end state (anything but 1, 2 and 3).
    int run() {
        // Cleared first so that waitEnd judges only this start's states.
        states.clear();
        control.Start();
        return waitEnd();
    }
    int waitEnd() {
        // The first number above 3 ends the wait; -1 means no end state came within 20 seconds.
        const bool ended =
            QTest::qWaitFor([&] { return !states.empty() && states.back() > 3; }, 20000);
        return ended ? states.back() : -1;
    }
    // Starts and waits until `bytes` of the body are in the partial file.
    void runUntilPartial(const QString& partial, qint64 bytes) {
        states.clear();
        control.Start();
        // Polls the file size rather than the states, since after a "stall" reply the download
        // keeps running.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QFileInfo(path(partial)).size() >= bytes; }, 20000));
    }

    // Members are destroyed in reverse order, so the control goes before the folder and the server
    // it uses.
    DownloadServer server;
    QTemporaryDir dir;
    download::Download control;
    QByteArray body;
    std::vector<int> states;
    std::vector<bool> busyAt;
    std::vector<float> percents;
};

// Even a fresh start sends "bytes=0-"; Busy() is true in each running state and false only in the
// end state.
TEST_F(Download, FreshDownloadAsksFromByteZeroAndTakesTheTargetName) {
    EXPECT_EQ(run(), 9);
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 9}));
    EXPECT_EQ(busyAt, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(read("pkg.wfp"), body);
    EXPECT_EQ(files(), QStringList{"pkg.wfp"});
    EXPECT_EQ(control.SavedPath(), path("pkg.wfp"));
    EXPECT_EQ(server.requests(), QStringList{"/one/download/pkg.wfp bytes=0-"});
    ASSERT_FALSE(percents.empty());
    EXPECT_FLOAT_EQ(percents.back(), 100.0f);
}

TEST_F(Download, ResumesWhenTheResumeFileNamesTheSameAddress) {
    write("pkg.wfp.dl", body.left(1000));
    // Blanks and a tab around the address still count as the same address, so the download resumes
    // at 1000.
    write("pkg.wfp.dl.cfg", "  " + control.Address().toUtf8() + " \t");
    EXPECT_EQ(run(), 9);
    EXPECT_EQ(server.requests(), QStringList{"/one/download/pkg.wfp bytes=1000-"});
    EXPECT_EQ(read("pkg.wfp"), body);
    EXPECT_EQ(files(), QStringList{"pkg.wfp"});
}

TEST_F(Download, StartsAfreshUnderNumberedNamesWhenThePairDoesNotMatch) {
    struct Case {
        const char* what;
        bool partial, resume;
        QByteArray resumeText;
    };
    // Each case leaves pkg.wfp.dl and pkg.wfp.dl.cfg unable to pair: the resume file names another
    // address, or one of the two is missing.
    const Case cases[] = {
        {"another address", true, true, "http://elsewhere/pkg.wfp"},
        {"partial file alone", true, false, {}},
        {"resume file alone", false, true, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // removeRecursively deletes the folder itself, so mkpath recreates it for the next case.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        if (c.partial)
            write("pkg.wfp.dl", "old partial");
        if (c.resume)
            write("pkg.wfp.dl.cfg", c.resumeText);
        // The first numbered pair is half taken as well: the next free one is used.
        write("pkg(1).wfp.dl.cfg", "taken");
        bool sawNumbered = false;
        // Checked at Receiving because the numbered pair exists only during the run: afterwards
        // both pkg(2) files are gone and the body is under the plain target name.
        auto probe = QObject::connect(
            &control, &download::Download::StateChanged, [&](download::Download::State s) {
                if (s == download::Download::State::Receiving)
                    sawNumbered = QFileInfo::exists(path("pkg(2).wfp.dl.cfg")) &&
                                  QFileInfo::exists(path("pkg(2).wfp.dl"));
            });
        EXPECT_EQ(run(), 9);
        QObject::disconnect(probe);
        EXPECT_TRUE(sawNumbered);
        EXPECT_EQ(read("pkg.wfp"), body);
        // The files that did not pair are left exactly as they were.
        EXPECT_EQ(read("pkg(1).wfp.dl.cfg"), "taken");
        if (c.partial) {
            EXPECT_EQ(read("pkg.wfp.dl"), "old partial");
        }
        if (c.resume) {
            EXPECT_EQ(read("pkg.wfp.dl.cfg"), c.resumeText);
        }
        EXPECT_FALSE(QFileInfo::exists(path("pkg(2).wfp.dl")));
        EXPECT_FALSE(QFileInfo::exists(path("pkg(2).wfp.dl.cfg")));
        // A fresh start, not a resume.
        EXPECT_TRUE(server.requests().last().endsWith(" bytes=0-"));
    }
}

// With pkg.wfp and pkg(1).wfp taken, the body lands in pkg(2).wfp and SavedPath reports that name.
TEST_F(Download, ExistingTargetsGiveTheFirstFreeNumberedName) {
    write("pkg.wfp", "older");
    write("pkg(1).wfp", "older 1");
    EXPECT_EQ(run(), 9);
    EXPECT_EQ(read("pkg(2).wfp"), body);
    EXPECT_EQ(read("pkg.wfp"), "older");
    EXPECT_EQ(control.SavedPath(), path("pkg(2).wfp"));
}

TEST_F(Download, ResumeFileHoldsTheAddressAsSetWithoutAddedScheme) {
    const QString bare = server.url("/one/download/pkg.wfp").mid(7);
    control.SetAddress(bare);
    server.nextReply("stall 5000");
    runUntilPartial("pkg.wfp.dl", 5000);
    EXPECT_EQ(read("pkg.wfp.dl.cfg"), bare.toUtf8());
    control.Pause();
    EXPECT_EQ(states.back(), 6);
    EXPECT_EQ(run(), 9);  // the same bare address resumes
    EXPECT_EQ(read("pkg.wfp"), body);
    EXPECT_TRUE(server.requests().last().endsWith(" bytes=5000-"));
}

TEST_F(Download, PauseKeepsBothFilesAndStopDropsTheResumeFile) {
    // The stall holds the transfer open after 3000 bytes, so Pause lands mid-transfer and ends in
    // 6.
    server.nextReply("stall 3000");
    runUntilPartial("pkg.wfp.dl", 3000);
    control.Pause();
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 6}));
    EXPECT_FALSE(busyAt.back());
    EXPECT_EQ(read("pkg.wfp.dl"), body.left(3000));
    EXPECT_TRUE(QFileInfo::exists(path("pkg.wfp.dl.cfg")));

    // The resumed transfer asks from 3000 and stalls after 2000 more, 5000 in all.
    server.nextReply("stall 2000");
    runUntilPartial("pkg.wfp.dl", 5000);
    EXPECT_TRUE(server.requests().last().endsWith(" bytes=3000-"));
    control.Stop();
    EXPECT_EQ(states.back(), 5);
    EXPECT_EQ(read("pkg.wfp.dl"), body.left(5000));
    // Stop keeps the partial file but removes the resume file, so nothing names it for a later
    // resume.
    EXPECT_FALSE(QFileInfo::exists(path("pkg.wfp.dl.cfg")));

    // Idle: stop and pause do nothing; a start while busy does nothing.
    states.clear();
    control.Stop();
    control.Pause();
    EXPECT_TRUE(states.empty());
    control.Start();
    control.Start();
    EXPECT_EQ(waitEnd(), 9);
    EXPECT_EQ(std::count(states.begin(), states.end(), 1), 1);
}

TEST_F(Download, BrokenConnectionLeavesFilesAndTheNextStartResumes) {
    // The connection is cut after 70000 bytes: state 4, the partial and resume files kept, no
    // target.
    server.nextReply("drop 70000");
    EXPECT_EQ(run(), 4);
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(read("pkg.wfp.dl"), body.left(70000));
    EXPECT_EQ(read("pkg.wfp.dl.cfg"), control.Address().toUtf8());
    EXPECT_FALSE(QFileInfo::exists(path("pkg.wfp")));
    // The next start resumes from the byte count of the partial file.
    EXPECT_EQ(run(), 9);
    EXPECT_TRUE(server.requests().last().endsWith(" bytes=70000-"));
    EXPECT_EQ(read("pkg.wfp"), body);
}

TEST_F(Download, StalledTransferTimesOut) {
    // With a short receive timeout the stalled transfer fails in state 4 and keeps its files like
    // a broken connection.
    control.SetReceiveTimeout(500);
    server.nextReply("stall 1000");
    EXPECT_EQ(run(), 4);
    EXPECT_EQ(read("pkg.wfp.dl"), body.left(1000));
    EXPECT_TRUE(QFileInfo::exists(path("pkg.wfp.dl.cfg")));
}

TEST_F(Download, ServerIgnoringTheRangeRestartsFromByteZero) {
    write("pkg.wfp.dl", body.left(1000));
    write("pkg.wfp.dl.cfg", control.Address().toUtf8());
    // The whole file comes back instead of the range; the target equals the body, so the 1000
    // partial bytes were not kept in front of it.
    server.nextReply("norange");
    EXPECT_EQ(run(), 9);
    EXPECT_EQ(read("pkg.wfp"), body);
}

TEST_F(Download, RangePastTheEndCompletesWithoutTheErrorPage) {
    // The partial file already holds the whole body, so the request asks from byte 200000, past
    // the end, and the target must still equal the body.
    write("pkg.wfp.dl", body);
    write("pkg.wfp.dl.cfg", control.Address().toUtf8());
    EXPECT_EQ(run(), 9);
    EXPECT_TRUE(server.requests().last().endsWith(QStringLiteral(" bytes=%1-").arg(kBody)));
    EXPECT_EQ(read("pkg.wfp"), body);
    EXPECT_EQ(files(), QStringList{"pkg.wfp"});
}

TEST_F(Download, WithoutContentLengthThePercentageIsFullFromTheFirstChunk) {
    server.nextReply("nolength");
    EXPECT_EQ(run(), 9);
    EXPECT_EQ(read("pkg.wfp"), body);
    ASSERT_FALSE(percents.empty());
    // With no length known, every report is 100, the first one included.
    for (float p : percents)
        EXPECT_FLOAT_EQ(p, 100.0f);
}

// Every redirect code, to the file, to a 404, to a server that ignores the range of a
// resumed download, and to a 416 for a partial file that is complete: only the final
// answer is judged, and the file is the served bytes or nothing at all.
TEST_F(Download, RedirectsAreFollowedAndOnlyTheFinalAnswerCounts) {
    // Five codes times four cases: 20 runs on one server and one control.
    const QString file = "/one/download/pkg.wfp";
    for (const char* code : {"301", "302", "303", "307", "308"}) {
        const QString redirect = QStringLiteral("/redirect/%1").arg(code);
        const struct {
            const char* what;
            QString path;
            QByteArray partial;  // resumed from this partial file, when not empty
            QByteArray behaviour;
            std::vector<int> states;
            QStringList requests;
        } kCases[] = {
            {"to the file",
             redirect + file,
             {},
             {},
             {1, 2, 3, 9},
             {redirect + file + " bytes=0-", file + " bytes=0-"}},
            {"to a 404",
             redirect + "/missing",
             {},
             {},
             {1, 2, 7},
             {redirect + "/missing bytes=0-", "/missing bytes=0-"}},
            {"to a server ignoring the range",
             redirect + file,
             body.left(1000),
             "norange",
             {1, 2, 3, 9},
             {redirect + file + " bytes=1000-", file + " bytes=1000-"}},
            {"to a 416 for a complete partial file",
             redirect + file,
             body,
             {},
             {1, 2, 3, 9},
             {redirect + file + QStringLiteral(" bytes=%1-").arg(kBody),
              file + QStringLiteral(" bytes=%1-").arg(kBody)}},
        };
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(code) + " " + c.what);
            QDir(dir.path()).removeRecursively();
            QDir().mkpath(dir.path());
            // The log keeps every earlier run, so only the requests after this count are compared.
            const int before = static_cast<int>(server.requests().size());
            control.SetAddress(server.url(c.path));
            // The resume file names the redirecting address, so the Range is asked at the first
            // hop and sent again to the second.
            if (!c.partial.isEmpty()) {
                write("pkg.wfp.dl", c.partial);
                write("pkg.wfp.dl.cfg", control.Address().toUtf8());
            }
            if (!c.behaviour.isEmpty())
                server.nextReply(c.behaviour);
            // The end state is read from states, so run()'s return is not needed.
            run();
            EXPECT_EQ(states, c.states);
            EXPECT_EQ(server.requests().mid(before), c.requests);
            // A failed run must leave no file at all: the 404 body is never saved.
            if (c.states.back() == 9) {
                EXPECT_EQ(files(), QStringList{"pkg.wfp"});
                EXPECT_TRUE(read("pkg.wfp") == body);
            } else {
                EXPECT_EQ(files(), QStringList());  // no error page in any file
            }
        }
    }
}

// Redirects that are not followed leave the redirect as the final answer, which is
// refused: a loop (after 20 redirects, as the script engine's fetch) and a scheme other
// than http and https.
TEST_F(Download, RedirectsThatAreNotFollowedEndInState7) {
    // A loop makes 21 requests, the first plus 20 followed redirects; the ftp redirect is not
    // followed, so one request.
    const struct {
        const char* what;
        QString path;
        int requests;
    } kCases[] = {
        {"a loop", "/loop/0", 21},
        {"to ftp", "/ftp-redirect", 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const int before = static_cast<int>(server.requests().size());
        control.SetAddress(server.url(c.path));
        run();
        EXPECT_EQ(states, (std::vector<int>{1, 2, 7}));
        EXPECT_EQ(server.requests().size() - before, c.requests);
        EXPECT_EQ(files(), QStringList());
    }
}

// A 206 or 416 whose Content-Range does not fit the partial file is never appended: the
// file starts again from byte 0 (at once for a range from byte 0, by asking again for any
// other), and an answer that fits neither way ends in state 7 with the partial file as it
// was. A range that stops short of the end is a transfer cut short, resumed later.
TEST_F(Download, RangesThatDoNotFitThePartialFileAreNeverAppended) {
    // 36 bytes longer than the body, so the 416 case asks from byte 200036.
    const QByteArray longer = body + "junk past the end of the remote file";
    const struct {
        const char* what;
        QByteArray partial;
        QByteArray behaviour;
        std::vector<int> states;
        QStringList ranges;       // the Range header of each request
        QByteArray partialAfter;  // for a download that did not complete
    } kCases[] = {
        {"206 from byte 0", body.left(1000), "wrongstart 0", {1, 2, 3, 9}, {"bytes=1000-"}, {}},
        {"206 from another byte",
         body.left(1000),
         "wrongstart 500",
         {1, 2, 3, 9},
         {"bytes=1000-", "bytes=0-"},
         {}},
        {"416 for a partial file longer than the file",
         longer,
         {},
         {1, 2, 3, 9},
         {QStringLiteral("bytes=%1-").arg(longer.size()), "bytes=0-"},
         {}},
        {"206 from another byte twice",
         body.left(1000),
         "wrongstart 500\nwrongstart 700",
         {1, 2, 7},
         {"bytes=1000-", "bytes=0-"},
         body.left(1000)},
        {"206 that stops short",
         body.left(1000),
         "short 100",
         {1, 2, 3, 4},
         {"bytes=1000-"},
         body.left(1100)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        // Every case pairs its partial file with a resume file for the same address, so the first
        // request always asks from the partial file's length.
        write("pkg.wfp.dl", c.partial);
        write("pkg.wfp.dl.cfg", control.Address().toUtf8());
        if (!c.behaviour.isEmpty())
            server.nextReply(c.behaviour);
        const int before = static_cast<int>(server.requests().size());
        run();
        EXPECT_EQ(states, c.states);
        QStringList ranges;
        for (const QString& request : server.requests().mid(before))
            ranges << request.section(u' ', 1);
        EXPECT_EQ(ranges, c.ranges);
        if (c.states.back() == 9) {
            EXPECT_EQ(files(), QStringList{"pkg.wfp"});
            EXPECT_TRUE(read("pkg.wfp") == body);
        } else {
            // Refused answers leave the partial file as it was; the 100-byte short answer leaves
            // 1100 bytes.
            EXPECT_TRUE(read("pkg.wfp.dl") == c.partialAfter);
            EXPECT_FALSE(QFileInfo::exists(path("pkg.wfp")));
        }
    }
    // The download cut short resumes where it stopped.
    EXPECT_EQ(run(), 9);
    // The loop does not clear after its last case, so its 1100-byte partial file and resume file
    // make this run ask from 1100.
    EXPECT_TRUE(server.requests().last().endsWith(" bytes=1100-"));
    EXPECT_TRUE(read("pkg.wfp") == body);
}

TEST_F(Download, FailuresEndWithTheirStatesAndTouchNoFile) {
    struct Case {
        const char* what;
        QString fileName, url;
        std::vector<int> states;
    };
    const QString target = path("pkg.wfp");
    // A relative file name fails in 10 straight after 1, before the 2 reached when only the folder
    // is missing; a bad address fails in 8.
    const Case cases[] = {
        {"status 404", target, server.url("/missing"), {1, 2, 7}},
        {"nobody listens",
         target,
         QStringLiteral("http://127.0.0.1:%1/x.wfp").arg(testsupport::ClosedPort()),
         {1, 4}},
        {"no host in the address", target, "http://", {1, 8}},
        {"a blank in the host", target, "http://bad host/x.wfp", {1, 8}},
        {"no folder in the file name", "pkg.wfp", control.Address(), {1, 10}},
        {"a folder that does not exist", path("none/pkg.wfp"), control.Address(), {1, 2, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both are set in every case because each case changes them on the shared control.
        control.SetTargetPath(c.fileName);
        control.SetAddress(c.url);
        run();
        EXPECT_EQ(states, c.states);
        EXPECT_FALSE(control.Busy());
        EXPECT_EQ(files(), QStringList());
    }
}

TEST(DownloadNames, NumberedFileName) {
    struct Case {
        QString path;
        int i;
        QString expected;
    };
    // The number goes before the last dot of the file name only: a dot in a folder is ignored,
    // "a.b" keeps its first dot, and a name starting with a dot gets it in front. A path with no
    // folder, blank or empty gives "".
    const Case cases[] = {
        {"/prog/pkg.wfp", 1, "/prog/pkg(1).wfp"},
        {"/my.dir/pkg", 2, "/my.dir/pkg(2)"},
        {"/prog/a.b.wfp", 12, "/prog/a.b(12).wfp"},
        {"/prog/.hidden", 3, "/prog/(3).hidden"},
        {"pkg.wfp", 1, ""},
        {"   ", 1, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(download::NumberedFileName(c.path, c.i), c.expected) << c.path.toStdString();
}

TEST(DownloadNames, FormatByteSize) {
    struct Case {
        double n;
        QString expected;
    };
    // The expectations cut rather than round and keep three significant digits: 1340 / 1024 =
    // 1.308 gives "1.30", 23506 / 1024 = 22.95 gives "22.9", and 2147483647 gives "1.99 GB".
    // 2147483648 and -2147483649, just outside the 32-bit signed range, give "".
    const Case cases[] = {
        {0, "0 bytes"},       {532, "532 bytes"},   {1023.4, "1023 bytes"},
        {1024, "1.00 KB"},    {1340, "1.30 KB"},    {23506, "22.9 KB"},
        {1047552, "1023 KB"}, {2400016, "2.28 MB"}, {2147483647.0, "1.99 GB"},
        {2147483648.0, ""},   {-2147483649.0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(download::FormatByteSize(c.n), c.expected) << c.n;
}

}  // namespace
