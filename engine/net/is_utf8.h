#pragma once

#include <QByteArray>

namespace engine {

// Whether a fetched body is to be read as UTF-8 rather than GB2312. A deliberately loose
// test: a UTF-8 byte-order mark decides at once; otherwise every byte must be ASCII or
// part of a two- or three-byte sequence (lead byte and continuation bytes by their top
// bits only, so over-long forms pass and four-byte sequences fail). Fewer than 3 bytes, a
// cut sequence at the end and a body of ASCII only are "not UTF-8"; ASCII reads the same
// either way.
bool IsUtf8(const QByteArray& bytes);

}  // namespace engine
