/*
 * Builds a throwaway program folder and runs programs from it. The constructor makes the temporary
 * directory with config/apps and config/load inside it. Every path goes through file() under that
 * root, and missing parent folders are made first. writeWorkflow builds on writeScript, which
 * builds on writeFile. RunProgram starts a program with the system environment plus the extra
 * variables and collects its exit code and output.
 */
#include "tests/support/program_folder_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace testsupport {

QString DistFolder() {
    return QStringLiteral(TARNEVIK_DIST_DIR);
}

// root_ can be set from dir_.path() here because dir_ is declared before root_, so the directory
// already exists.
TempProgramFolder::TempProgramFolder() : root_(dir_.path()) {
    QDir(root_).mkpath(QStringLiteral("config/apps"));
    QDir(root_).mkpath(QStringLiteral("config/load"));
}

void TempProgramFolder::copyProgram(const QString& relative) {
    const QString from = DistFolder() + u'/' + relative;
    const QString to = file(relative);
    QDir().mkpath(QFileInfo(to).path());
    // QFile::copy will not overwrite an existing file, so an earlier copy is removed first;
    // without this, copying the same program twice would fail the assertion.
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << "cannot copy " << from.toStdString();
    QFile::setPermissions(to, QFile::permissions(from));
}

void TempProgramFolder::writeFile(const QString& relative, const QByteArray& bytes) {
    const QString to = file(relative);
    QDir().mkpath(QFileInfo(to).path());
    QFile out(to);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << to.toStdString();
    out.write(bytes);
}

QByteArray TempProgramFolder::readFile(const QString& relative) const {
    QFile in(file(relative));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

bool TempProgramFolder::exists(const QString& relative) const {
    return QFileInfo::exists(file(relative));
}

QString TempProgramFolder::writeScript(const QString& relative, const QStringList& lines) {
    QByteArray bytes;
    // Every line, the last one included, ends with CR LF; an empty list gives an empty file.
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    writeFile(relative, bytes);
    return file(relative);
}

QString TempProgramFolder::writeWorkflow(const QString& name, const QStringList& lines) {
    return writeScript(QStringLiteral("config/apps/%1/main.wf").arg(name), lines);
}

ProgramResult RunProgram(const QString& program, const QStringList& arguments, int timeoutMs,
                         const QProcessEnvironment& extra) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(extra);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ProgramResult result;
    // A program that never starts returns the default result: not finished, exit code -1 and no
    // output.
    if (!process.waitForStarted(10000))
        return result;
    result.finished = process.waitForFinished(timeoutMs);
    // On time-out the process is killed and briefly waited for, and whatever it wrote before that
    // is still collected below.
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

}  // namespace testsupport
