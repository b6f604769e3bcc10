/*
 * Reads and writes data.txt. Every reader goes through platform::ReadLines and treats a file it
 * cannot read as having no lines. Saving joins the entries into one text and hands it whole to
 * platform::RewriteText, whose result carries the error text.
 */
#include "tools/keyword_list/data_file.h"

#include <QCoreApplication>
#include <QListWidget>

#include "platform/text_file.h"
#include "platform/text_rewrite.h"

namespace keywordlist {

QString DataFilePath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data.txt");
}

QString SplitAtColon(const QString& text, const QString& side) {
    const qsizetype colon = text.indexOf(u':');
    // Example: "a:b:c" gives "a" for "l" and "b:c" for "r".
    if (side == u"l")
        return colon < 0 ? QString() : text.left(colon);
    if (side == u"r")
        return colon < 0 ? text : text.mid(colon + 1);
    return {};
}

QString LoadTextFile(const QString& path, int mode) {
    const QStringList lines = platform::ReadLines(path).value_or(QStringList());
    // Any mode other than 1, not only 0, joins the lines with nothing between them.
    if (mode != 1)
        return lines.join(QString());
    QString text;
    // Example: the lines "x" and "y" give "\r\nx\r\ny".
    for (const QString& line : lines)
        text += QStringLiteral("\r\n") + line;
    return text;
}

void LoadListFromFile(const QString& path, QListWidget* list) {
    list->addItems(platform::ReadLines(path).value_or(QStringList()));
}

QStringList EntryLines(const QString& path) {
    QStringList lines = platform::ReadLines(path).value_or(QStringList());
    // removeAll(QString()) also drops the empty lines, since an empty line compares equal to a
    // null string.
    lines.removeAll(QString());
    return lines;
}

bool KeywordMatches(const QString& entryKeyword, const QString& key) {
    // Only the keyword is lowercased, so the key must already be lowercase: "Ab" matches the key
    // "ab" but not "Ab".
    return entryKeyword.toLower() == key;
}

bool SaveEntries(const QString& path, const QStringList& entries, QString* error) {
    // The last entry ends with CR LF as the others; an empty list is one CR LF.
    const platform::RewriteResult saved =
        platform::RewriteText(path, entries.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The error is written only on failure and only when a place for it was given.
    if (!saved.written && error)
        *error = saved.error;
    return saved.written;
}

}  // namespace keywordlist
