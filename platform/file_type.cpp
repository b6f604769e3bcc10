/*
 * Registers a file type for the current user in the XDG folders: it writes a MIME package and
 * rebuilds the user's MIME database with update-mime-database, writes the opener's desktop entry,
 * then sets the type's default application in mimeapps.list. RegisterFileType runs these steps in
 * that order, carries on after a failed step and folds each result into one flag. Besides missing
 * data or config homes, only an existing mimeapps.list that cannot be read stops it early.
 * WithDefaultApplication edits mimeapps.list line by line with Bare, IsGroupHeader and KeyOf, so
 * each line it does not change keeps its bytes and line end.
 */
#include "platform/file_type.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {
namespace {

const QByteArray kDefaultGroup = "[Default Applications]";

// The parent folder is made first. QSaveFile writes to a temporary file and replaces the target
// only on commit, so a failure leaves any old file as it was.
bool WriteWhole(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

// A line without its line end (LF, and a CR before it).
QByteArray Bare(const QByteArray& line) {
    return line.endsWith('\r') ? line.chopped(1) : line;
}

bool IsGroupHeader(const QByteArray& line) {
    return Bare(line).trimmed().startsWith('[');
}

// The key of a "key=value" line, blanks around it dropped.
QByteArray KeyOf(const QByteArray& line) {
    const qsizetype equals = line.indexOf('=');
    return equals < 0 ? QByteArray() : line.left(equals).trimmed();
}

bool RebuildMimeDatabase(const QString& mimeFolder) {
    QProcess update;
    update.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    update.setStandardOutputFile(QProcess::nullDevice());
    update.start(QStringLiteral("update-mime-database"), {mimeFolder});
    // The step waits up to 30 s. On a timeout the process is killed and given 1 s to end, and the
    // step fails. A crash or a nonzero exit code also fails it.
    if (!update.waitForFinished(30000)) {
        update.kill();
        update.waitForFinished(1000);
        return false;
    }
    return update.exitStatus() == QProcess::NormalExit && update.exitCode() == 0;
}

}  // namespace

QByteArray MimePackageText(const FileType& type) {
    // toHtmlEscaped escapes &, <, > and ", so the type's strings stay inside their attribute or
    // element.
    const auto attribute = [](const QString& text) { return text.toHtmlEscaped().toUtf8(); };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           attribute(type.mimeType) +
           "\">\n"
           "    <comment>" +
           attribute(type.comment) +
           "</comment>\n"
           "    <sub-class-of type=\"text/plain\"/>\n"
           "    <glob pattern=\"" +
           attribute(type.glob) +
           "\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

QByteArray WithDefaultApplication(const QByteArray& mimeapps, const QString& mimeType,
                                  const QString& desktopId) {
    const QByteArray key = mimeType.toUtf8();
    const QByteArray entry = key + '=' + desktopId.toUtf8();

    // Lines keep their line ends; the last holds what follows the last LF.
    QList<QByteArray> lines;
    // For example, "a\r\nb" splits into "a\r\n" and "b". Empty input gives no lines.
    qsizetype from = 0;
    while (from < mimeapps.size()) {
        const qsizetype lf = mimeapps.indexOf('\n', from);
        const qsizetype end = lf < 0 ? mimeapps.size() : lf + 1;
        lines << mimeapps.mid(from, end - from);
        from = end;
    }
    // Strips the LF, then the CR: "x\r\n" becomes "x".
    const auto chop = [](const QByteArray& line) {
        return Bare(line.endsWith('\n') ? line.chopped(1) : line);
    };

    qsizetype group = -1;
    // Only the first [Default Applications] header counts, and blanks around it are ignored.
    for (qsizetype i = 0; i < lines.size() && group < 0; ++i) {
        if (chop(lines[i]).trimmed() == kDefaultGroup)
            group = i;
    }
    if (group < 0) {
        // The group goes at the end, after a blank line.
        QByteArray text = mimeapps;
        if (!text.isEmpty() && !text.endsWith('\n'))
            text += '\n';
        // For example, "x=y" gets an LF and then a blank line before the new group. A file already
        // ending in a blank line gets no extra one. Empty input yields just the group and the
        // entry.
        if (!lines.isEmpty() && !chop(lines.last()).trimmed().isEmpty())
            text += '\n';
        return text + kDefaultGroup + '\n' + entry + '\n';
    }

    // Starting at the header means an empty group gets the entry straight after it.
    qsizetype lastInGroup = group;  // the group's last line that is not blank
    bool replaced = false;
    for (qsizetype i = group + 1; i < lines.size() && !IsGroupHeader(chop(lines[i])); ++i) {
        const QByteArray line = chop(lines[i]);
        // Every line in the group with this key is replaced. Keys are compared trimmed, so "a/b =
        // c" matches.
        if (KeyOf(line) == key) {
            // The line's own end (CR LF, LF or none) is kept.
            lines[i] = entry + lines[i].mid(line.size());
            replaced = true;
        }
        if (!line.trimmed().isEmpty())
            lastInGroup = i;
    }
    // Inserting after the last non-blank line keeps trailing blank lines before the next group. A
    // last line without an LF gets one first, and the new entry ends in a plain LF.
    if (!replaced) {
        QByteArray& last = lines[lastInGroup];
        if (!last.endsWith('\n'))
            last += '\n';
        lines.insert(lastInGroup + 1, entry + '\n');
    }
    return lines.join();
}

bool RegisterFileType(const FileType& type) {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString configHome =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dataHome.isEmpty() || configHome.isEmpty())
        return false;
    const QString desktopId = type.id + QStringLiteral(".desktop");
    bool ok = true;

    const QString mimeFolder = dataHome + QStringLiteral("/mime");
    if (WriteWhole(mimeFolder + QStringLiteral("/packages/") + type.id + QStringLiteral(".xml"),
                   MimePackageText(type))) {
        // The step's call comes before `ok`, so it still runs after an earlier failure.
        ok = RebuildMimeDatabase(mimeFolder) && ok;
    } else {
        ok = false;
    }

    const QString applications = dataHome + QStringLiteral("/applications");
    ok = QDir().mkpath(applications) &&
         WriteDesktopEntry(applications + u'/' + desktopId, type.opener) && ok;

    const QString mimeappsPath = configHome + QStringLiteral("/mimeapps.list");
    QFile mimeapps(mimeappsPath);
    QByteArray current;
    // A missing file counts as empty. An unreadable one ends the call, so it is never overwritten
    // with only the new group.
    if (mimeapps.exists()) {
        if (!mimeapps.open(QIODevice::ReadOnly))
            return false;
        current = mimeapps.readAll();
        mimeapps.close();
    }
    return WriteWhole(mimeappsPath, WithDefaultApplication(current, type.mimeType, desktopId)) &&
           ok;
}

}  // namespace platform
