// browser: shows the HTML of its command line in a window sized and placed from it.

#include <unistd.h>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>

#include "browser/command_line.h"
#include "browser/webbox.h"

namespace {

// The web engine's sandbox does not run for root; it runs without it only when the user
// asked for that in the environment.
bool SandboxSwitchedOff() {
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    return qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
        .split(u' ', Qt::SkipEmptyParts)
        .contains(QStringLiteral("--no-sandbox"));
}

}  // namespace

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

    if (geteuid() == 0 && !SandboxSwitchedOff()) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("browser"),
                        QStringLiteral("browser does not run as root: the web view's sandbox "
                                       "cannot protect the system for the root user."),
                        QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        return 1;
    }

    browser::webbox window;
    window.Form_Load(request);
    return app.exec();
}
