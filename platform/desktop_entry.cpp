#include "platform/desktop_entry.h"

#include <QFile>
#include <QSaveFile>

namespace platform {
namespace {

// The escapes of a value of type string: "\s" for a leading blank, "\n", "\t", "\r", "\\".
QString EscapeValue(const QString& text) {
    QString escaped;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            escaped += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            escaped += QStringLiteral("\\n");
        } else if (c == u'\t') {
            escaped += QStringLiteral("\\t");
        } else if (c == u'\r') {
            escaped += QStringLiteral("\\r");
        } else if (c == u' ' && i == 0) {
            escaped += QStringLiteral("\\s");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// One word of Exec in double quotes: '"', '`', '$' and '\' get a backslash, and '%' is
// doubled, since field codes are expanded inside quotes too.
QString QuoteExecWord(const QString& word) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : word) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
            quoted += c;
        } else if (c == u'%') {
            quoted += QStringLiteral("%%");
        } else {
            quoted += c;
        }
    }
    return quoted + u'"';
}

// The command as Exec starts it. Desktops built on GLib check that the first word of Exec
// names a program that exists before they undo the doubled "%" of a quoted word, so they
// would never find a program whose path holds "%", and would not load the entry at all.
// Such a program is started through env, which goes into the program's folder and starts
// it from there: its path then stands only in an argument.
QStringList ExecCommand(const QStringList& command) {
    if (command.isEmpty() || !command.first().contains(u'%'))
        return command;
    const QString& program = command.first();
    const qsizetype slash = program.lastIndexOf(u'/');
    if (slash < 0 || program.mid(slash + 1).contains(u'%'))
        return command;
    const QString folder = slash == 0 ? QStringLiteral("/") : program.left(slash);
    return QStringList{QStringLiteral("/usr/bin/env"), QStringLiteral("-C"), folder,
                       QStringLiteral("./") + program.mid(slash + 1)} +
           command.mid(1);
}

}  // namespace

QByteArray DesktopEntryText(const DesktopEntry& entry) {
    QStringList words;
    for (const QString& word : ExecCommand(entry.command))
        words << QuoteExecWord(word);
    if (!entry.fieldCode.isEmpty())
        words << entry.fieldCode;

    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + EscapeValue(entry.name) + u'\n';
    // The quoting rules apply to Exec after its string escapes are undone.
    text += QStringLiteral("Exec=") + EscapeValue(words.join(u' ')) + u'\n';
    if (!entry.workingFolder.isEmpty())
        text += QStringLiteral("Path=") + EscapeValue(entry.workingFolder) + u'\n';
    if (!entry.icon.isEmpty())
        text += QStringLiteral("Icon=") + EscapeValue(entry.icon) + u'\n';
    if (!entry.mimeTypes.isEmpty())
        text += QStringLiteral("MimeType=") + entry.mimeTypes.join(u';') + QStringLiteral(";\n");
    if (entry.noDisplay)
        text += QStringLiteral("NoDisplay=true\n");
    return text.toUtf8();
}

bool WriteDesktopEntry(const QString& path, const DesktopEntry& entry) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(DesktopEntryText(entry));
    if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                             QFile::ReadGroup | QFile::ReadOther)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace platform
