#include "setup/install_steps.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "platform/desktop_entry.h"
#include "platform/desktop_folder.h"
#include "platform/file_type.h"
#include "platform/program_folder.h"

namespace setup {
namespace {

// A program's icon: the picture beside it named after it, when there is one.
QString IconOf(const QString& program) {
    const QString icon = program + QStringLiteral(".svg");
    return QFileInfo::exists(icon) ? icon : QString();
}

}  // namespace

QString MainProgram() {
    return platform::ProgramFolder() + QStringLiteral("/tarnevik_one");
}

bool CreateShortcutFile(const QString& name, const QString& target) {
    QString path = name;
    if (!path.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive))
        path += QStringLiteral(".desktop");
    if (!path.contains(u'/')) {
        // A missing desktop folder is made, as desktops make it at log-in.
        const QString desktop = platform::DesktopFolder();
        QDir().mkpath(desktop);
        path = desktop + u'/' + path;
    }

    platform::DesktopEntry entry;
    entry.name = QFileInfo(path).completeBaseName();
    entry.command = {target};
    entry.workingFolder = target.left(target.lastIndexOf(u'/') + 1);
    entry.icon = IconOf(target);
    return platform::WriteDesktopEntry(path, entry);
}

bool RegisterScriptFileType(const QString& mainProgram) {
    platform::FileType type;
    type.mimeType = QStringLiteral("application/x-userfile");
    type.comment = QStringLiteral("Tarnevik one script");
    type.glob = QStringLiteral("*.wf");
    type.id = QStringLiteral("tarnevik_one");
    type.opener.name = QStringLiteral("Tarnevik one");
    type.opener.command = {mainProgram};
    type.opener.fieldCode = QStringLiteral("%f");
    type.opener.icon = IconOf(mainProgram);
    type.opener.mimeTypes = {type.mimeType};
    type.opener.noDisplay = true;
    return platform::RegisterFileType(type);
}

QString InstallShortcutAndFileType(const QString& mainProgram) {
    QStringList failed;
    if (!CreateShortcutFile(QStringLiteral("Tarnevik one"), mainProgram))
        failed << QStringLiteral("The desktop shortcut could not be made.");
    if (!RegisterScriptFileType(mainProgram))
        failed << QStringLiteral("Script files (*.wf) could not be tied to tarnevik_one.");
    if (failed.isEmpty())
        return QStringLiteral("The installation is complete");
    return QStringLiteral("The installation failed.\n") + failed.join(u'\n');
}

}  // namespace setup
