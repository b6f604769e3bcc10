// file.save in the running program: writes that fail (here under a file size limit, as
// on a full disk) keep the old file and say why in the trace, and a file that is the
// program's own output is added to, never emptied or replaced.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "tests/support/program_folder_fixture.h"
#include "tests/support/qt_print.h"

using testsupport::TempProgramFolder;

namespace {

class FileSave : public ::testing::Test {
protected:
    void SetUp() override { folder.copyProgram("tarnevik_one"); }

    // Runs `script` with the trace on and waits for the program to end; `prepare` runs in
    // the program's process before it starts.
    void Run(const QString& script, const std::function<void()>& prepare = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARNEVIK_TRACE", "1");
        process.setProcessEnvironment(env);
        if (prepare)
            process.setChildProcessModifier(prepare);
        process.start(folder.file("tarnevik_one"), {script});
        ASSERT_TRUE(process.waitForStarted(-1));
        ASSERT_TRUE(process.waitForFinished(-1));
        EXPECT_EQ(process.exitCode(), 0);
    }

    // The trace lines that say why a statement did nothing.
    QStringList Reasons() {
        QStringList reasons;
        const QString err = QString::fromUtf8(process.readAllStandardError());
        for (const QString& line : err.split(u'\n')) {
            const qsizetype at = line.indexOf(QStringLiteral(": did nothing: "));
            if (line.startsWith(QStringLiteral("tarnevik: line ")) && at >= 0)
                reasons << line.mid(at + 15);
        }
        return reasons;
    }

    TempProgramFolder folder;
    QProcess process;
};

}  // namespace

// Every write of the program fails as it would on a full disk: under a file size limit of
// 0 bytes, with the signal for it ignored, each write fails with EFBIG.
TEST_F(FileSave, AFailedWriteKeepsTheOldFileAndTheTraceSaysWhy) {
    folder.writeFile("data/old.txt", "old content\r\n");
    folder.writeFile("data/log.txt", "first line\r\n");
    const QString old = folder.file("data/old.txt");
    const QString log = folder.file("data/log.txt");
    const QString fresh = folder.file("data/new.txt");
    // A device that takes no byte: as root, a node of it made here, so that a faulty save
    // could never replace the machine's own /dev/full.
    QString device = QStringLiteral("/dev/full");
    if (geteuid() == 0) {
        device = folder.file("full");
        if (mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
            device.clear();
    }
    QStringList lines = {"set.v \"short\"", QStringLiteral("file.save \"%1\",\"v\",\"\"").arg(old),
                         QStringLiteral("file.save \"%1\",\"v\",\"append\"").arg(log),
                         QStringLiteral("file.save \"%1\",\"v\",\"\"").arg(fresh)};
    QStringList expected = {"file.save could not write " + old + ": File too large",
                            "file.save could not write " + log + ": File too large",
                            "file.save could not write " + fresh + ": File too large"};
    if (!device.isEmpty()) {
        lines << QStringLiteral("file.save \"%1\",\"v\",\"\"").arg(device);
        expected << "file.save could not write " + device + ": no regular file";
    }
    Run(folder.writeScript("full.wf", lines), [] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(Reasons(), expected);
    if (!device.isEmpty() && geteuid() == 0) {
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(device).constData(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    EXPECT_EQ(folder.readFile("data/old.txt"), "old content\r\n");
    EXPECT_EQ(folder.readFile("data/log.txt"), "first line\r\n");
    EXPECT_EQ(QDir(folder.file("data")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"log.txt", "old.txt"}));
}

// The program's standard output appended to a log: saving to /dev/stdout adds to the log
// in both modes; the log stays the file the program writes to. Its standard error, a pipe,
// is no regular file and is refused.
TEST_F(FileSave, TheProgramsOwnOutputIsAddedTo) {
    const QString log = folder.file("out.log");
    folder.writeFile("out.log", "earlier\n");
    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(log).constData(), &before), 0);
    const QString script =
        folder.writeScript("out.wf", {"set.v \"value\"", "file.save \"/dev/stdout\",\"v\",\"\"",
                                      "file.save \"/dev/stdout\",\"v\",\"append\"",
                                      "file.save \"/dev/stderr\",\"v\",\"\""});
    process.setStandardOutputFile(log, QIODevice::Append);
    Run(script);
    EXPECT_EQ(folder.readFile("out.log"), "earlier\nvalue\r\nvalue\r\n");
    struct stat after {};
    ASSERT_EQ(stat(QFile::encodeName(log).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Reasons(), QStringList{"file.save could not write /dev/stderr: no regular file"});
}
