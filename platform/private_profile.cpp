/*
 * Reads and rewrites INI-style profile text line by line. Lines splits the text; Find walks the
 * lines once to locate the first matching section, its first matching key and the insertion point
 * after the section's last non-blank line. ValueIn and WithValue both build on that Place.
 * ReadString and WriteString wrap them with file access: reading decodes through DecodeText, and
 * writing commits the whole rejoined text as UTF-8 through QSaveFile.
 */
#include "platform/private_profile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <optional>

#include "platform/text_decoding.h"

namespace platform::profile {
namespace {

// The blanks the profile functions drop: white space and the end-of-file character.
bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' ||
           c == QChar(0x1A);
}

// Both ends are cut with IsBlank, so a 0x1A character counts as blank just like white space; an
// all-blank line gives an empty view.
QStringView Trimmed(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// A text ending in a line break would split into a final empty piece, which is dropped; an empty
// text gives no lines at all. The CR is chopped so CR LF and LF files split alike.
QStringList Lines(const QString& text) {
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the line break after the last line
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

// The name of the section a line opens.
std::optional<QStringView> SectionName(QStringView line) {
    const QStringView body = Trimmed(line);
    if (!body.startsWith(u'['))
        return std::nullopt;
    // The name runs to the last "]", so "[Main]x]" names "Main]x"; a "[" with no "]" at all is not
    // a header, and "[]" gives an empty name.
    const qsizetype close = body.lastIndexOf(u']');
    if (close < 1)
        return std::nullopt;
    return body.mid(1, close - 1);
}

struct KeyLine {
    QStringView name;
    QStringView value;
    bool hasValue;
};

// The split is at the first "=", so "a = b = c" gives name "a" and value "b = c"; a line with no
// "=" is all name, with hasValue false.
KeyLine ParseKey(QStringView line) {
    const QStringView body = Trimmed(line);
    const qsizetype equals = body.indexOf(u'=');
    if (equals < 0)
        return {body, {}, false};
    return {Trimmed(body.left(equals)), Trimmed(body.mid(equals + 1)), true};
}

bool SameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a key lives in the lines: its section's header line, the key's line, and the line
// after the section's last line that is not blank. -1 for what is missing.
struct Place {
    qsizetype section = -1;
    qsizetype key = -1;
    qsizetype sectionEnd = -1;
};

// Lines before the first matching header are skipped, including header-less lines at the top.
// After it, the next header ends the search. Example: with lines "[A]", "x=1", "", "[B]" and
// section "A", key "x", Find gives section 0, key 1 and sectionEnd 2, so trailing blank lines stay
// after any inserted key.
Place Find(const QStringList& lines, QStringView section, QStringView key) {
    Place place;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i]);
        if (place.section < 0) {
            if (name && SameName(*name, section)) {
                place.section = i;
                place.sectionEnd = i + 1;
            }
            continue;
        }
        if (name)
            break;  // only the first section of the name is searched
        if (!Trimmed(lines[i]).isEmpty())
            place.sectionEnd = i + 1;
        // Any line of the section can match by name, and only the first match is kept.
        if (place.key < 0 && SameName(ParseKey(lines[i]).name, key))
            place.key = i;
    }
    return place;
}

// Quotes are removed only from a value of two or more characters that has the same quote at both
// ends; "\"a'" stays as it is.
QString Unquoted(QStringView value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        return value.mid(1, value.size() - 2).toString();
    }
    return value.toString();
}

// A folder counts as unreadable, so callers fall back to the default or to empty text.
std::optional<QString> ReadText(const QString& path) {
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DecodeText(file.readAll());
}

}  // namespace

QString ValueIn(const QString& text, const QString& section, const QString& key,
                const QString& defaultValue, int bufferSize) {
    const QStringList lines = Lines(text);
    const Place place = Find(lines, Trimmed(section), Trimmed(key));
    // A key line without "=" has no value: the default stands in for it.
    const KeyLine found = place.key < 0 ? KeyLine{{}, {}, false} : ParseKey(lines[place.key]);
    const QString value = found.hasValue ? Unquoted(found.value) : defaultValue;
    // bufferSize 5 keeps "abcd" of "abcdef"; a bufferSize of 1 or less gives an empty string.
    return value.left(qMax(0, bufferSize - 1));
}

QString WithValue(const QString& text, const QString& section, const QString& key,
                  const QString& value) {
    QStringList lines = Lines(text);
    const QStringView sectionName = Trimmed(section);
    const QStringView keyName = Trimmed(key);
    const Place place = Find(lines, sectionName, keyName);
    if (place.key >= 0) {
        const QString name = ParseKey(lines[place.key]).name.toString();
        // The key's own spelling is kept, but any blanks around "=" are not, and the value is
        // written as given, without quotes.
        lines[place.key] = name + u'=' + value;
    } else if (place.section >= 0) {
        lines.insert(place.sectionEnd, keyName.toString() + u'=' + value);
    } else {
        // A missing section is appended, with its key, at the end of the text.
        lines << u'[' + sectionName.toString() + u']' << keyName.toString() + u'=' + value;
    }
    // Every line, untouched ones included, is rejoined with CR LF plus a final CR LF, so an
    // LF-only file is rewritten with CR LF throughout.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString ReadString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue, int bufferSize) {
    const auto text = ReadText(path);
    // An unreadable file gives the default, cut the same way ValueIn cuts it.
    if (!text)
        return defaultValue.left(qMax(0, bufferSize - 1));
    return ValueIn(*text, section, key, defaultValue, bufferSize);
}

bool WriteString(const QString& path, const QString& section, const QString& key,
                 const QString& value) {
    // A missing or unreadable file is treated as empty text.
    const QString before = ReadText(path).value_or(QString());
    const QString after = WithValue(before, section, key, value);
    // Unchanged text of an existing file is not rewritten, so a file kept in GB18030 stays in that
    // encoding.
    if (after == before && QFileInfo::exists(path))
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = after.toUtf8();
    // On a short write the temporary file is dropped and the old file stays.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace platform::profile
