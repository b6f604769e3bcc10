/*
 * Each installed recorder is a shell script that writes its own path and arguments, NUL-separated,
 * into the folder named by TARNEVIK_TEST_RECORDS, which the constructor points at a temporary
 * folder. takeRecord reads and deletes one finished record. next polls for one, and noneWithin
 * waits and then looks once.
 */
#include "tests/opener/recorder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace testopener {
namespace {

// Writes NUL-separated words to a file of its own, renamed into place when complete.
const char kScript[] =
    "#!/bin/sh\n"
    "out=\"$TARNEVIK_TEST_RECORDS/$$\"\n"
    "printf '%s\\0' \"$0\" \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out.rec\"\n";

}  // namespace

Recorder::Recorder() {
    // Set in the constructor so that programs started later inherit it; the destructor unsets it.
    qputenv("TARNEVIK_TEST_RECORDS", records_.path().toLocal8Bit());
}

Recorder::~Recorder() {
    qunsetenv("TARNEVIK_TEST_RECORDS");
}

QString Recorder::install(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(kScript);
    file.close();
    // The owner execute bit lets the path be started as a program.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList Recorder::takeRecord() {
    const QStringList names =
        QDir(records_.path()).entryList({QStringLiteral("*.rec")}, QDir::Files);
    if (names.isEmpty())
        return {};
    QFile file(records_.filePath(names.first()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    file.remove();
    bytes.chop(1);  // the last NUL
    QStringList words;
    for (const QByteArray& word : bytes.split('\0'))
        words.append(QString::fromLocal8Bit(word));
    return words;
}

std::optional<QStringList> Recorder::next() {
    // Polls every 10 ms for up to 10 s. On timeout it returns std::nullopt, which makes the
    // caller's EXPECT_EQ fail.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QStringList record = takeRecord();
        if (!record.isEmpty())
            return record;
        QThread::msleep(10);
    }
    return std::nullopt;
}

bool Recorder::noneWithin(int ms) {
    QThread::msleep(ms);
    return takeRecord().isEmpty();
}

}  // namespace testopener
