#include "tools/keyword_list/keyword_program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#include "platform/maker_hosts.h"
#include "platform/opener.h"
#include "tools/keyword_list/data_file.h"
#include "tools/keyword_list/list_window.h"

namespace keywordlist {
namespace {

// The command line after the program's own path, as one text.
QString CommandText(int argc, char** argv) {
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words.append(QString::fromLocal8Bit(argv[i]));
    return words.join(u' ');
}

}  // namespace

QString HelpPageAddress(const KeywordProgram& program) {
    return platform::MakerWebAddress(QStringLiteral("/riroza/index.html?") + program.helpQuery);
}

void OpenTargets(const QString& commandText, const QString& dataPath, Targets targets) {
    for (const QString& target : targets(commandText, EntryLines(dataPath)))
        platform::OpenWithShell(target, QString());
}

int RunKeywordProgram(int argc, char** argv, const KeywordProgram& program, const Launch& launch) {
    const QString command = CommandText(argc, argv);
    if (!command.isEmpty()) {
        QCoreApplication app(argc, argv);
        launch(command, DataFilePath());
        return 0;
    }
    QApplication app(argc, argv);
    // The list window hides while the entry dialog adds an entry: only the editor's own
    // close ends the program.
    app.setQuitOnLastWindowClosed(false);
    ListWindow editor(program, DataFilePath());
    QObject::connect(&editor, &ListWindow::ended, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    editor.Start();
    return app.exec();
}

}  // namespace keywordlist
