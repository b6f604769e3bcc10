#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A temporary program folder: the built programs are copied (never linked) into it, and
// tests write workflows and data files there and read back what the programs wrote.
class TempProgramFolder {
public:
    TempProgramFolder();

    const QString& path() const { return root_; }
    QString file(const QString& relative) const { return root_ + u'/' + relative; }

    // Copies a program from the built program folder to the same place here.
    void copyProgram(const QString& relative);
    void writeFile(const QString& relative, const QByteArray& bytes);
    QByteArray readFile(const QString& relative) const;
    bool exists(const QString& relative) const;
    // Writes lines joined by CR LF (each line followed by CR LF) as the script of a
    // workflow, config/apps/<name>/main.wf; returns its full path.
    QString writeWorkflow(const QString& name, const QStringList& lines);
    // Writes lines as a script file anywhere under the folder; returns its full path.
    QString writeScript(const QString& relative, const QStringList& lines);

private:
    QTemporaryDir dir_;
    QString root_;
};

struct ProgramResult {
    bool finished = false;  // ended before the time-out
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end (or kills it after `timeoutMs`), with extra environment.
ProgramResult RunProgram(const QString& program, const QStringList& arguments, int timeoutMs,
                         const QProcessEnvironment& extra = {});

// The folder laid out by the build.
QString DistFolder();

}  // namespace testsupport
