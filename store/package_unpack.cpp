#include "store/package_unpack.h"

#include <QDir>
#include <QFileInfo>

#include "engine/filefunc.h"
#include "store/unzip.h"

namespace store {

namespace {

// Reads the directory and writes every entry; false when the archive could not be read
// or any entry failed.
bool UnpackInto(const QString& zip, const QString& folder) {
    Unzip archive;
    bool failed = false;
    archive.Error = [&failed](int32_t, QString&) { failed = true; };
    if (!archive.Init(zip) || failed)
        return false;
    return archive.unzip(folder) && !failed;
}

}  // namespace

bool UnpackPackage(const QString& zip, const QString& folder) {
    const bool existed = QFileInfo::exists(folder);
    if (UnpackInto(zip, folder))
        return true;
    if (!existed)
        engine::FolderAction(QStringLiteral("delfold"), folder);
    return false;
}

bool UnpackPackageWhole(const QString& zip, const QString& folder, bool replace) {
    const QFileInfo target(folder);
    // A hidden folder beside the target: on the same file system, so that it can take the
    // target's place by a rename, and never listed as a workflow.
    const QString staging =
        target.path() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".unpack");
    QDir(staging).removeRecursively();
    bool done = UnpackInto(zip, staging);
    if (done && QFileInfo::exists(folder) && !target.isSymLink() && replace)
        engine::FolderAction(QStringLiteral("delfold"), folder);
    done = done && !QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink() &&
           QDir().rename(staging, folder);
    if (!done)
        QDir(staging).removeRecursively();
    return done;
}

}  // namespace store
