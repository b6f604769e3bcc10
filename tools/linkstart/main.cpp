// linkstart: keys "|||" mode on the command line open the matching files and folders of
// the `files` folder beside the program. It shows no window.
#include <QCoreApplication>
#include <QStringList>

#include "tools/linkstart/linkstart.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString command = QCoreApplication::arguments().mid(1).join(u' ');
    if (!command.isEmpty())
        linkstart::RunLinkstart(command, QCoreApplication::applicationDirPath());
    return 0;
}
