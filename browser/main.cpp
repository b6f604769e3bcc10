// browser: shows the HTML of its command line in a window sized and placed from it.

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

#include "browser/browser_window.h"
#include "browser/command_line.h"
#include "platform/user_identity.h"

int main(int argc, char** argv) {
    // The command line is the whole text after the program name, taken as it stands.
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const browser::Request request = browser::ReadCommandLine(words.join(u' '));
    if (request.action == browser::Request::Action::End)
        return 1;

    // The toolkit and the web engine take switches from the program's arguments: they get
    // the program name alone, so that no page text can become a switch.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    QApplication app(toolkitArgc, toolkitArgv);

    if (!platform::WebEngineMayStart()) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("browser"),
                        QStringLiteral("browser does not run as root: the web view's sandbox "
                                       "cannot protect the system for the root user."),
                        QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        return 1;
    }

    browser::BrowserWindow window;
    window.Start(request);
    return app.exec();
}
