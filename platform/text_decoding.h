#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Bytes written by this or another program as text: UTF-8 (a leading byte-order mark
// dropped) when valid, else GB18030, the code page of legacy files, else Latin-1 where
// the GB18030 codec is missing.
QString DecodeText(const QByteArray& bytes);

}  // namespace platform
