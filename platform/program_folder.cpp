/*
 * Gives the executable's folder from Qt, unless a test has set a non-empty override, which then
 * wins.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>

namespace platform {
namespace {
QString& Override() {
    static QString folder;
    return folder;
}
}  // namespace

QString ProgramFolder() {
    if (!Override().isEmpty())
        return Override();
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolderForTesting(const QString& folder) {
    Override() = folder;
}

}  // namespace platform
