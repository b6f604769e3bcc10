/*
 * Opens the entries of the program folder's "files" subfolder whose names match keys taken from a
 * "keys|||mode" command line. Keys are split at commas and lowercased. Names are lowercased, with
 * everything from their last dot removed. Mode "true" needs an exact match, "false" a substring,
 * and any other mode opens nothing.
 */
#include "tools/linkstart/linkstart.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include "platform/opener.h"

namespace linkstart {

QString GetFileNameNoExt(const QString& FilePathFileName) {
    // dir.filePath builds the path with "/", so "files/Notes.v2.txt" gives "Notes.v2".
    const QString name = FilePathFileName.mid(FilePathFileName.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

bool NameMatches(const QString& sbox, const QString& skey, const QString& pd) {
    if (pd == u"true")
        return sbox == skey;
    if (pd == u"false")
        return !sbox.isEmpty() && sbox.contains(skey);
    return false;
}

void ssopen(const QString& sbox, const QString& skey, const QString& spath, const QString& pd) {
    if (NameMatches(sbox, skey, pd))
        platform::OpenWithShell(spath, QString());
}

void sopen(const QString& sbox, const QString& skey, const QString& spath, const QString& pd) {
    for (const QString& key : skey.split(u','))
        ssopen(sbox, key, spath, pd);
}

QStringList Candidates(const QString& folder) {
    const QDir dir(folder);
    // QDir of an empty string refers to the current directory, so an empty folder is refused
    // before it is listed.
    if (folder.isEmpty() || !dir.exists())
        return {};
    // Without QDir::Hidden and QDir::System: no dot files, sockets, pipes, devices or
    // broken links.
    QStringList paths;
    for (const QDir::Filters filter :
         {QDir::Filters(QDir::Files), QDir::Dirs | QDir::NoDotAndDotDot}) {
        for (const QString& name : dir.entryList(filter, QDir::Unsorted))
            paths.append(dir.filePath(name));
    }
    return paths;
}

void OpenMatchesInFolder(const QString& folder, const QString& keyText, const QString& mode) {
    const QString keys = keyText.toLower();
    for (const QString& path : Candidates(folder)) {
        sopen(GetFileNameNoExt(path).toLower(), keys, path, mode);
        // The application's events are processed once per candidate, between openings.
        QCoreApplication::processEvents();
    }
}

void RunLinkstart(const QString& commandLine, const QString& programFolder) {
    static const QString kSeparator = QStringLiteral("|||");
    if (!commandLine.contains(kSeparator))
        return;
    // A line that contains the separator always splits into at least two parts, so at(1) exists.
    // Any text after a second "|||" is ignored.
    const QStringList parts = commandLine.split(kSeparator);
    OpenMatchesInFolder(programFolder + QStringLiteral("/files/"), parts.at(0), parts.at(1));
}

}  // namespace linkstart
