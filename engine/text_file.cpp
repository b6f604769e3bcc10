#include "engine/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/text_decoding.h"

namespace engine {

QString DecodeText(const QByteArray& bytes) {
    return platform::DecodeText(bytes);
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype lf = text.indexOf(u'\n', start);
        qsizetype end = lf < 0 ? n : lf;
        qsizetype stop = end;
        if (lf >= 0 && stop > start && text[stop - 1] == u'\r')
            --stop;
        lines.append(text.mid(start, stop - start));
        if (lf < 0)
            break;
        start = lf + 1;
    }
    return lines;
}

std::optional<QStringList> ReadLines(const QString& path, QString* error) {
    auto fail = [&](const QString& reason) -> std::optional<QStringList> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("%1 is a folder").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    return SplitLines(DecodeText(file.readAll()));
}

namespace {

// The encoding an existing file is read in; a new, empty or unreadable file is UTF-8.
platform::TextEncoding EncodingOfFile(const QString& path) {
    if (!QFileInfo(path).isFile())  // only regular files: a FIFO would block the read
        return platform::TextEncoding::Utf8;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return platform::TextEncoding::Utf8;
    return platform::EncodingOf(file.readAll());
}

}  // namespace

bool WriteLine(const QString& path, const QString& text, WriteMode mode, QString* error) {
    // A legacy file (read as GB18030) is written in GB18030: UTF-8 added to it would make
    // the whole file fail the UTF-8 test, and the new lines would read back garbled.
    const QByteArray bytes =
        platform::EncodeText(text + QStringLiteral("\r\n"), EncodingOfFile(path));
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("%1 is a folder").arg(path));
    if (mode == WriteMode::Append) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return fail(file.errorString());
        if (file.write(bytes) != bytes.size())
            return fail(file.errorString());
        return true;
    }
    // Written beside the old file and renamed into place, so a failed write keeps the old
    // content. Where no file can be made beside it (a read-only folder holding a writable
    // file), the file is written directly.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return fail(file.errorString());
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

}  // namespace engine
