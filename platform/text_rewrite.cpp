#include "platform/text_rewrite.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include "platform/file_write.h"
#include "platform/text_decoding.h"
#include "platform/text_file.h"

namespace platform {
namespace {

// `text` cut after every LF, as DecodeLines cuts bytes.
QStringList CutAfterLineFeeds(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf(u'\n', start);
        const qsizetype end = lf < 0 ? text.size() : lf + 1;
        lines.append(text.mid(start, end - start));
        start = end;
    }
    return lines;
}

}  // namespace

RewriteResult RewriteText(const QString& path, const QString& text) {
    RewriteResult result;
    // A file that cannot be read (a missing one) has no lines to keep.
    const QByteArray old = ReadFileBytes(path).value_or(QByteArray());
    const TextEncoding encoding = EncodingOf(old);
    bool unreadable = false;
    const std::vector<TextLine> oldLines = DecodeLines(old, encoding, &unreadable);
    const QStringList newLines = CutAfterLineFeeds(text);

    // The lines kept at the start and at the end match by place, so that of two lines that
    // read alike but differ in bytes each keeps its own; the lines between match by text.
    const qsizetype oldCount = qsizetype(oldLines.size());
    const qsizetype newCount = newLines.size();
    qsizetype head = 0;
    while (head < oldCount && head < newCount && oldLines[head].text == newLines[head])
        ++head;
    qsizetype tail = 0;
    while (tail < oldCount - head && tail < newCount - head &&
           oldLines[oldCount - 1 - tail].text == newLines[newCount - 1 - tail])
        ++tail;
    QHash<QString, QList<qsizetype>> unmatched;
    for (qsizetype i = head; i < oldCount - tail; ++i)
        unmatched[oldLines[i].text].append(i);

    QByteArray bytes;
    for (qsizetype j = 0; j < newCount; ++j) {
        const QString& line = newLines[j];
        qsizetype from = -1;
        if (j < head) {
            from = j;
        } else if (j >= newCount - tail) {
            from = oldCount - (newCount - j);
        } else if (auto it = unmatched.find(line); it != unmatched.end() && !it->isEmpty()) {
            from = it->takeFirst();
        }
        if (from >= 0) {
            bytes += oldLines[from].bytes;
            continue;
        }
        // U+FFFD in a changed line of a file with unreadable bytes may stand for them:
        // writing it would put other bytes in their place.
        std::optional<QByteArray> encoded;
        if (!unreadable || !line.contains(QChar::ReplacementCharacter))
            encoded = EncodeExactly(line, encoding);
        if (!encoded) {
            result.unwritableLine = int(j + 1);
            result.error = QStringLiteral("line %1 cannot be written in the file's encoding")
                               .arg(result.unwritableLine);
            return result;
        }
        bytes += *encoded;
    }
    result.written = WriteFileBytes(path, bytes, WriteMode::Overwrite, &result.error);
    return result;
}

}  // namespace platform
