#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/text_rewrite.h"

namespace library {

// The folder of the workflow `name` (config/apps/<name>) and its script (main.wf there).
QString WorkflowFolder(const QString& name);
QString ScriptPath(const QString& name);
// True when a file, a folder or a link of that name is in the library folder.
bool WorkflowExists(const QString& name);

// The library: the workflows' order (config/load/config.txt, one name per line) and the
// changes to it. A workflow is the folder config/apps/<name> holding main.wf. Every change
// makes its step on disk first; only when that step succeeded does the order change, get
// saved and get signalled, so a failing step leaves the order and config.txt as they were.
//
// The launcher's lists, the library editor and the menus are views: they read Names() and
// follow the signals.
class Library : public QObject {
    Q_OBJECT

public:
    explicit Library(QObject* parent = nullptr);

    // The names in library order; empty until the library is loaded.
    const QStringList& Names() const { return names_; }
    // True once the order was read (Load, or a change that needed it).
    bool IsLoaded() const { return loaded_; }
    // Reads the order file; when its first row is empty (no file, an empty file, an empty
    // first line) the workflow folders follow whatever rows were read, in the order a
    // person reads them. Emits reset.
    void Load();
    // Writes the order file from Names(), each name followed by CR LF (none: an empty
    // file). Rewritten whole: a failed write leaves the old file.
    bool Save() const;

    // Makes the workflow `name` with the script text `fileText` (written in UTF-8) and lists
    // it first. On a failure nothing of the folder is left behind and nothing is listed.
    platform::RewriteResult Add(const QString& name, const QString& fileText);
    // Writes the script text of the existing workflow `name`: the lines that were not
    // changed keep their bytes, the others are written in the code page the script was read
    // in.
    platform::RewriteResult WriteScript(const QString& name, const QString& fileText);
    // Renames the folder of the listed workflow `oldName` to `newName` and its first row
    // with it; false when the folder could not be renamed (nothing changes then).
    bool Rename(const QString& oldName, const QString& newName);
    // Deletes the folder of `name` (a link goes itself, never what it points to; a folder
    // that cannot go is passed over) and every row of that name; false when none was
    // listed, and the order is then not saved.
    bool Remove(const QString& name);
    // An installed workflow: `name` becomes the first row (once). The order is read first
    // when it was not, so that saving it keeps every workflow listed before.
    void PutFirst(const QString& name);

signals:
    // The whole order was read afresh.
    void reset();
    // `name` was added as the first row.
    void added(const QString& name);
    // Row `row` was renamed.
    void renamed(int row, const QString& oldName, const QString& newName);
    // Every row of `name` is gone.
    void removed(const QString& name);
    // `name` was installed: it is the first row, any other row of it gone.
    void installed(const QString& name);

private:
    QStringList names_;
    bool loaded_ = false;
};

}  // namespace library
