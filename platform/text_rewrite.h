#pragma once

#include <QString>

namespace platform {

// Writes back a text file that a program read whole (ReadText) and let the user change:
// `text` is its new whole text, line breaks included. A line of `text` that is a line of
// the file as it is on disk (the text it reads as, with the LF that ends it) is written
// with the very bytes it has there, so bytes that the file's encoding cannot read (Latin-1
// text, stray bytes in a legacy file) survive wherever their line was not changed. Other
// lines are written in the file's encoding (EncodingOf the whole file; UTF-8 for a new
// file). The file is replaced by WriteFileBytes: on any failure it stays as it was.
struct RewriteResult {
    bool written = false;
    // When not written because of it: the first changed line (counted from 1, lines ending
    // at LF) that cannot be written in the file's encoding: a character the encoding lacks,
    // or one that stands for bytes the file's encoding could not read.
    int unwritableLine = 0;
    // Why it was not written, in words.
    QString error;
};
RewriteResult RewriteText(const QString& path, const QString& text);

}  // namespace platform
