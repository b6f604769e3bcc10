#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace engine {

// Text files of the system are UTF-8 with CR LF after each line. Files written by other
// programs are read too: lines split at LF with one CR before it dropped, and a file that
// is not valid UTF-8 is decoded as GB18030, the code page of legacy workflow scripts.

// Bytes of a text file as text: UTF-8 (a leading byte-order mark dropped) when valid,
// else GB18030.
QString DecodeText(const QByteArray& bytes);

// Lines of a text: split at LF, one CR before each LF dropped. A last line without LF is
// a line; a text that ends with LF gives no extra empty line; the empty text has no line.
QStringList SplitLines(const QString& text);

// The lines of a file; nothing, with a reason, when it cannot be opened (missing, a
// folder, unreadable, an empty path).
std::optional<QStringList> ReadLines(const QString& path, QString* error = nullptr);

enum class WriteMode {
    Overwrite,  // creates the file or replaces it whole; a failed write leaves the old file
    Append,     // adds at the end, creating a missing file
};

// Writes `text` followed by CR LF, in UTF-8, or in GB18030 when the file being appended to
// or replaced is a legacy file that reads as GB18030. Returns false, with a reason, when the file cannot be
// opened, created or written (missing folder, access denied).
bool WriteLine(const QString& path, const QString& text, WriteMode mode, QString* error = nullptr);

}  // namespace engine
