#include "library/library.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

#include "engine/filefunc.h"
#include "library/reading_order.h"
#include "library/workflow_name.h"
#include "platform/file_write.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"

namespace library {
namespace {

QString OrderFile() {
    return platform::ProgramFolder() + QStringLiteral("/config/load/config.txt");
}

}  // namespace

QString WorkflowFolder(const QString& name) {
    return engine::WorkflowFolder(name);
}

QString ScriptPath(const QString& name) {
    return WorkflowFolder(name) + QStringLiteral("/main.wf");
}

bool WorkflowExists(const QString& name) {
    const QFileInfo info(WorkflowFolder(name));
    return info.exists() || info.isSymLink();
}

Library::Library(QObject* parent) : QObject(parent) {}

void Library::Load() {
    QStringList rows = platform::ReadLines(OrderFile()).value_or(QStringList());
    if (rows.isEmpty() || rows.first().isEmpty()) {
        QStringList folders;
        try {
            engine::ListSubfolders(folders, engine::LibraryFolder() + u'/');
        } catch (const std::exception&) {
            // A library folder that cannot be read adds no rows.
        }
        // The folders come in the order a person reads them; the order file's rows stay
        // in the order the file gives.
        SortAsRead(folders);
        // A folder whose name holds a line break or another control character names no
        // workflow: as a row it would break config.txt into other names.
        for (const QString& name : folders) {
            if (IsLibraryName(name))
                rows.append(name);
        }
    }
    names_ = rows;
    loaded_ = true;
    emit reset();
}

bool Library::Save() const {
    QByteArray bytes;
    for (const QString& name : names_)
        bytes += name.toUtf8() + "\r\n";
    // Replaced only once every byte is on disk: a failed write keeps the old order.
    return platform::WriteFileBytes(OrderFile(), bytes, platform::WriteMode::Overwrite);
}

platform::RewriteResult Library::Add(const QString& name, const QString& fileText) {
    const QString folder = WorkflowFolder(name);
    if (!QDir().mkpath(folder))
        return {};
    const platform::RewriteResult written = WriteScript(name, fileText);
    if (!written.written) {
        QDir().rmdir(folder);
        return written;
    }
    names_.prepend(name);
    Save();
    emit added(name);
    return written;
}

platform::RewriteResult Library::WriteScript(const QString& name, const QString& fileText) {
    return platform::RewriteText(ScriptPath(name), fileText);
}

bool Library::Rename(const QString& oldName, const QString& newName) {
    const qsizetype row = names_.indexOf(oldName);
    if (row < 0 || !QDir().rename(WorkflowFolder(oldName), WorkflowFolder(newName)))
        return false;
    names_[row] = newName;
    Save();
    emit renamed(static_cast<int>(row), oldName, newName);
    return true;
}

bool Library::Remove(const QString& name) {
    try {
        // Links are removed, never followed; a folder that cannot go is not reported.
        engine::FolderAction(QStringLiteral("delfold"), WorkflowFolder(name));
    } catch (const std::exception&) {
    }
    if (names_.removeAll(name) == 0)
        return false;
    Save();
    emit removed(name);
    return true;
}

void Library::PutFirst(const QString& name) {
    if (!loaded_)
        Load();
    names_.removeAll(name);
    names_.prepend(name);
    Save();
    emit installed(name);
}

}  // namespace library
