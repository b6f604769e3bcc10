#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The encodings a text file is read in. Files this system creates are UTF-8; a file that
// is not valid UTF-8 is a legacy file in GB18030 and is written back in GB18030, so what a
// program writes into it reads back as written.
enum class TextEncoding { Utf8, Gb18030 };

// The encoding DecodeText reads `bytes` in: UTF-8 when they are valid UTF-8 (the empty
// text included), else GB18030.
TextEncoding EncodingOf(const QByteArray& bytes);

// Bytes written by this or another program as text: UTF-8 (a leading byte-order mark
// dropped) when valid, else GB18030, the code page of legacy files, else Latin-1 where
// the GB18030 codec is missing.
QString DecodeText(const QByteArray& bytes);

// `text` in `encoding` (GB18030 falls back to Latin-1 where its codec is missing, the
// counterpart of DecodeText).
QByteArray EncodeText(const QString& text, TextEncoding encoding);

}  // namespace platform
