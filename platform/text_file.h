#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/file_write.h"
#include "platform/text_decoding.h"

namespace platform {

// Text files of the system are UTF-8 with CR LF after each line. Files written by other
// programs are read too: lines split at LF with one CR before it dropped, and a file that
// is not valid UTF-8 is decoded as GB18030, the code page of legacy workflow scripts
// (DecodeText, in text_decoding.h).

// Lines of a text: split at LF, one CR before each LF dropped. A last line without LF is
// a line; a text that ends with LF gives no extra empty line; the empty text has no line.
QStringList SplitLines(const QString& text);

// The largest text file that is read, as the largest body a fetch takes: a script that
// names a huge file fails instead of taking all the memory of the machine.
inline constexpr qint64 kMaxTextFileBytes = qint64(256) << 20;

// The bytes of a regular file of at most kMaxTextFileBytes; nothing, with a reason that
// does not repeat the path, for a
// missing or unreadable file, an empty path, a folder, a device, a FIFO or a socket (whose
// reads would never end or block for ever) and a larger file.
std::optional<QByteArray> ReadFileBytes(const QString& path, QString* error = nullptr);

// The lines of a file read by ReadFileBytes; nothing, with its reason, when it cannot be
// read.
std::optional<QStringList> ReadLines(const QString& path, QString* error = nullptr);

// The whole text of a file read by ReadFileBytes, line breaks as they are; nothing, with
// its reason, when it cannot be read.
std::optional<QString> ReadText(const QString& path, QString* error = nullptr);

// How much of a file's start and of its end is looked at to tell its encoding: enough for
// legacy text to show a byte that is not UTF-8, little enough that a write into a large
// file costs about what it writes.
inline constexpr qsizetype kEncodingSampleBytes = 16 * 1024;

// The encoding text is written into the file at `path` in: that of its first and last
// kEncodingSampleBytes (EncodingOfParts; the whole file when it is no larger than both);
// UTF-8 for a missing, unreadable or empty file and for anything but a regular file.
TextEncoding EncodingOfFileAt(const QString& path);

// Writes `text` as it is, in UTF-8, or in GB18030 when the file being appended to or
// replaced is a legacy file that reads as GB18030 (EncodingOfFileAt), by WriteFileBytes:
// the old content stays when the write fails, and links, devices, FIFOs and folders are
// taken as it says. Returns false, with a reason, when the file cannot be opened, created
// or written (missing folder, access denied, a full disk, no regular file).
bool WriteText(const QString& path, const QString& text, WriteMode mode, QString* error = nullptr);

// WriteText of `text` followed by CR LF.
bool WriteLine(const QString& path, const QString& text, WriteMode mode, QString* error = nullptr);

}  // namespace platform
