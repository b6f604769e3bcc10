#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/opener/recorder.h"

// Opens made through the desktop's opener, recorded instead of carried out: a recorder
// program is named in TARNEVIK_OPEN_RUNNER, for this process and for the programs that
// tests start.
class OpenRecords {
public:
    OpenRecords();
    ~OpenRecords();

    // The environment that points a started program at the recorder.
    QProcessEnvironment Environment() const;
    // Exactly `count` opens, each as the command that would have run (the runner's own
    // path left out), sorted: started programs run side by side, so the order in which
    // their records arrive says nothing. Fails the test when fewer arrive, or more.
    QList<QStringList> Take(int count);

private:
    QTemporaryDir dir_;
    testopener::Recorder recorder_;
    QString runner_;
};

// The command that opens `target` (an address, a folder or a document).
QStringList XdgOpen(const QString& target);
