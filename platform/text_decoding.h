#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace platform {

// The encodings a text file is read in. Files this system creates are UTF-8; a file that
// is not valid UTF-8 is a legacy file in GB18030 and is written back in GB18030, so what a
// program writes into it reads back as written.
enum class TextEncoding { Utf8, Gb18030 };

// The encoding DecodeText reads `bytes` in: UTF-8 when they are valid UTF-8 (the empty
// text included), else GB18030.
TextEncoding EncodingOf(const QByteArray& bytes);

// The encoding of a file of which only its first bytes `head` and its last bytes `tail`
// were read: UTF-8 when both are UTF-8, else GB18030. A character cut at the end of the
// head or at the start of the tail does not count against UTF-8.
TextEncoding EncodingOfParts(const QByteArray& head, const QByteArray& tail);

// Bytes written by this or another program as text: UTF-8 (a leading byte-order mark
// dropped) when valid, else GB18030, the code page of legacy files, else Latin-1 where
// the GB18030 codec is missing.
QString DecodeText(const QByteArray& bytes);

// `text` in `encoding` (GB18030 falls back to Latin-1 where its codec is missing, the
// counterpart of DecodeText).
QByteArray EncodeText(const QString& text, TextEncoding encoding);

// `text` in `encoding` when every character of it can be written there and reads back as
// it is; nothing otherwise (a lone surrogate, a character Latin-1 lacks where GB18030 is
// missing).
std::optional<QByteArray> EncodeExactly(const QString& text, TextEncoding encoding);

// One line of a text file: its bytes with the LF that ends it (a last line may have none),
// and their text.
struct TextLine {
    QByteArray bytes;
    QString text;
};

// `bytes` cut after every LF, each line decoded in `encoding` as DecodeText decodes the
// whole: with `encoding` EncodingOf(bytes), the texts joined are DecodeText(bytes).
// `unreadable`, when given, tells whether some bytes could not be read in `encoding` (each
// such stretch reads as U+FFFD).
std::vector<TextLine> DecodeLines(const QByteArray& bytes, TextEncoding encoding,
                                  bool* unreadable = nullptr);

}  // namespace platform
