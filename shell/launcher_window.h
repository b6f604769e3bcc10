#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// The launcher window, the program's start-up window. Its load handler decides from the
// command line whether the process runs one script (script mode) or is the launcher.
class frmSet : public QWidget {
    Q_OBJECT

public:
    explicit frmSet(QWidget* parent = nullptr);

    // The start-up. With a command line: script mode, the run happens inside this call and
    // the process ends when it ends; it returns only when the run paused for the user.
    void Form_Load(const QString& commandLine);

    // Appends every line of the text file `file` as a row; an unreadable file adds nothing.
    static void listadd(const QString& file, QStringList& list);

private:
    void LoadScriptMode(const QString& commandLine);
    void LoadLauncherMode();
};
