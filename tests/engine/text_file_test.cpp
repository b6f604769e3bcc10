#include <gtest/gtest.h>

#include "tests/engine/file_bytes.h"
#include "tests/support/qt_print.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/filefunc.h"
#include "engine/script_error.h"
#include "platform/text_file.h"

using namespace engine;
using namespace platform;

using enginetest::Bytes;
using enginetest::Put;

TEST(TextFiles, SaveWritesTextAndCrLfByteForByte) {
    QTemporaryDir dir;
    const QString p = dir.filePath("log.txt");
    SaveTextFile(p, "x", "append");
    SaveTextFile(p, "x", "append");
    EXPECT_EQ(Bytes(p), "x\r\nx\r\n");
    SaveTextFile(p, "y", "");
    EXPECT_EQ(Bytes(p), "y\r\n");
    SaveTextFile(p, "中文", "覆盖");
    EXPECT_EQ(Bytes(p), "\xe4\xb8\xad\xe6\x96\x87\r\n");
    SaveTextFile(p, "a\r\nb", "append");  // line breaks inside the text are written as they are
    EXPECT_EQ(Bytes(p), "\xe4\xb8\xad\xe6\x96\x87\r\na\r\nb\r\n");
    EXPECT_THROW(SaveTextFile(p, "z", "overwrite"), ScriptError);
    EXPECT_EQ(Bytes(p), "\xe4\xb8\xad\xe6\x96\x87\r\na\r\nb\r\n");

    const QString q = dir.filePath("w.txt");
    WriteTextFile(0, q, "a");
    WriteTextFile(0, q, "b");
    EXPECT_EQ(Bytes(q), "a\r\nb\r\n");
    WriteTextFile(1, q, "c");
    EXPECT_EQ(Bytes(q), "c\r\n");
    EXPECT_THROW(WriteTextFile(2, q, "d"), ScriptError);
    EXPECT_EQ(Bytes(q), "c\r\n");
}

TEST(TextFiles, WritesThatCannotHappenFail) {
    QTemporaryDir dir;
    EXPECT_THROW(SaveTextFile(dir.filePath("no/such/folder/x.txt"), "x", ""), ScriptError);
    EXPECT_THROW(SaveTextFile(dir.filePath("no/such/folder/x.txt"), "x", "append"), ScriptError);
    EXPECT_THROW(SaveTextFile(dir.path(), "x", ""), ScriptError);  // a folder
    EXPECT_THROW(SaveTextFile(QString(), "x", ""), ScriptError);
    EXPECT_THROW(WriteTextFile(1, dir.filePath("no/x.txt"), "x"), ScriptError);
    // A file we may not write is not replaced, though its folder would let a new file in
    // (the root user may write every file).
    if (geteuid() != 0) {
        const QString readOnly = dir.filePath("read-only.txt");
        Put(readOnly, "old\r\n");
        QFile::setPermissions(readOnly, QFile::ReadOwner);
        EXPECT_THROW(SaveTextFile(readOnly, "x", ""), ScriptError);
        EXPECT_EQ(Bytes(readOnly), "old\r\n");
    }
}

// A write that runs out of room (a file size limit here, a full disk elsewhere) fails and
// leaves the file as it was: a replaced file whole, an appended one at its old length, a
// new one not there at all, and no file of the write's own beside them.
TEST(TextFiles, AFailedWriteKeepsTheOldFile) {
    const QByteArray old = "old content\r\n";
    const QByteArray nearTheLimit(4000, 'o');
    const struct {
        const char* name;
        std::optional<QByteArray> before;  // none: no file
        QString text;
        const char* mode;
    } cases[] = {
        {"replace", old, QString(100000, u'x'), ""},
        {"append", nearTheLimit, QString(1000, u'x'), "append"},  // the first 96 bytes fit
        {"new file", std::nullopt, QString(100000, u'x'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString p = dir.filePath("keep.txt");
        if (c.before)
            Put(p, *c.before);
        // Let the write run out of room: a file size limit below the new text's size.
        struct sigaction ignore {
        }, saved{};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &saved);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit small = limit;
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        bool failed = false;
        try {
            SaveTextFile(p, c.text, QString::fromUtf8(c.mode));
        } catch (const ScriptError& e) {
            failed = true;
            EXPECT_EQ(e.reason(), "File too large");
        }
        setrlimit(RLIMIT_FSIZE, &limit);
        sigaction(SIGXFSZ, &saved, nullptr);
        EXPECT_TRUE(failed);
        EXPECT_EQ(Bytes(p), c.before.value_or("<missing>"));
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(files, c.before ? QStringList{"keep.txt"} : QStringList());
    }
}

TEST(TextFiles, ReadingSplitsAtLfAndDecodesLegacyFiles) {
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"a\nb\nc", {"a", "b", "c"}},            // a last line without a line end
        {"a\r\n\r\n//c\r\n", {"a", "", "//c"}},  // empty and comment lines are lines
        {"a\r\r\nb", {"a\r", "b"}},              // only one CR is dropped
        {"", {}},
        {"\r\n", {""}},
        {"\xef\xbb\xbfhead\r\n", {"head"}},              // a UTF-8 byte-order mark is dropped
        {"\xc4\xe3\xba\xc3\r\nok\r\n", {"你好", "ok"}},  // GB18030 when not UTF-8
        {"caf\xc3\xa9\r\n", {"café"}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString p = dir.filePath("in.txt");
        Put(p, c.bytes);
        auto lines = ReadLines(p);
        ASSERT_TRUE(lines) << c.bytes.toHex().constData();
        EXPECT_EQ(*lines, c.lines) << c.bytes.toHex().constData();
    }
}

TEST(TextFiles, LegacyFilesAreWrittenInTheirOwnEncoding) {
    const QByteArray legacy = "\xc4\xe3\xba\xc3\r\n";  // "你好" in GB18030: not valid UTF-8
    const struct {
        const char* name;
        QByteArray before;
        WriteMode mode;
        QByteArray after;
    } cases[] = {
        // "新的" is d0c2 b5c4 in GB18030 and e696b0 e79a84 in UTF-8
        {"legacy append", legacy, WriteMode::Append, legacy + "\xd0\xc2\xb5\xc4\r\n"},
        {"legacy overwrite", legacy, WriteMode::Overwrite, "\xd0\xc2\xb5\xc4\r\n"},
        {"utf-8 append", "ok\r\n", WriteMode::Append, "ok\r\n\xe6\x96\xb0\xe7\x9a\x84\r\n"},
        {"empty file", "", WriteMode::Append, "\xe6\x96\xb0\xe7\x9a\x84\r\n"},
        // Only the start and the end of a large file are looked at: legacy text at its end
        // makes it legacy, and a UTF-8 character cut at the edge of either part does not.
        {"large, legacy at the end", QByteArray(100000, 'a') + "\r\n" + legacy, WriteMode::Append,
         QByteArray(100000, 'a') + "\r\n" + legacy + "\xd0\xc2\xb5\xc4\r\n"},
        {"large UTF-8", QString(40001, u'中').toUtf8() + "\r\n", WriteMode::Append,
         QString(40001, u'中').toUtf8() + "\r\n\xe6\x96\xb0\xe7\x9a\x84\r\n"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString p = dir.filePath("f.txt");
        Put(p, c.before);
        ASSERT_TRUE(WriteLine(p, QStringLiteral("新的"), c.mode)) << c.name;
        EXPECT_EQ(Bytes(p).toHex(), c.after.toHex()) << c.name;
        const auto lines = ReadLines(p);
        ASSERT_TRUE(lines) << c.name;
        EXPECT_EQ(lines->last(), QStringLiteral("新的")) << c.name;
    }
    QTemporaryDir dir;  // a new file is UTF-8
    ASSERT_TRUE(WriteLine(dir.filePath("new.txt"), QStringLiteral("新的"), WriteMode::Append));
    EXPECT_EQ(Bytes(dir.filePath("new.txt")), "\xe6\x96\xb0\xe7\x9a\x84\r\n");
}

// Only regular files are read, up to the bound: a device, a FIFO or a socket fails at once
// with a reason instead of growing without end or blocking for ever, and so does a file
// larger than the bound.
TEST(TextFiles, OnlyRegularFilesWithinTheBoundAreRead) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = dir.filePath("socket");
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(),
                 sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const QString huge = dir.filePath("huge.txt");  // sparse: no disk space taken
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMaxTextFileBytes + 1));
    }
    const QString atBound = dir.filePath("at-bound.txt");
    {
        QFile file(atBound);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMaxTextFileBytes));
    }
    const QString plain = dir.filePath("plain.txt");
    Put(plain, "a\r\nb\r\n");

    const struct {
        QString path;
        const char* reason;  // a part of the reason; nullptr: the file is read
    } cases[] = {
        {"/dev/zero", "no regular file"},
        {fifo, "no regular file"},
        {socketPath, ""},  // sockets cannot even be opened
        {dir.path(), "a folder"},
        {huge, "larger than 256 MB"},
        {dir.filePath("missing.txt"), "No such file"},
        {QString(), "no file name"},
        {plain, nullptr},
        {atBound, nullptr},
        {"/proc/self/status", nullptr},  // regular, though its size reads as 0
    };
    // Each read is made here, on the test's own thread: none of them may block, so none
    // needs a rescue, and none is given a time to end in (the file at the bound takes long
    // to read on a busy machine).
    for (const auto& c : cases) {
        QString reason;
        const auto bytes = ReadFileBytes(c.path, &reason);
        if (c.reason) {
            EXPECT_FALSE(bytes) << c.path.toStdString();
            EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
            EXPECT_THROW(ReadNthLine(c.path, 1), ScriptError) << c.path.toStdString();
            EXPECT_EQ(ReadTextFile(c.path, 0), QString()) << c.path.toStdString();
        } else {
            ASSERT_TRUE(bytes) << c.path.toStdString();
            EXPECT_GT(bytes->size(), 0) << c.path.toStdString();
        }
    }
    EXPECT_EQ(ReadNthLine(plain, 2), "b");
    try {
        ReadNthLine("/dev/zero", 1);
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.reason(), "could not read /dev/zero: no regular file");
    }
    close(listener);
}
