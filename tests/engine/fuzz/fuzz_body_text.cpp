// Fuzz target of the decoding of a fetched body: IsUtf8, PageText (its vector path, the
// sequences cut between chunks, its fall back to the loose reading) and BytesToText, each
// against a plain decoding written from its rule.
//
// Input: byte 0 below 0x80 makes the rest of the input the body, appended in chunks of
// byte 0 + 1 bytes with its length not announced. Otherwise bytes 0 and 1 give the chunks
// ((byte 0 & 0x7F) x 256 + byte 1 + 1 bytes) of the body that follows, its length announced.
#include <QStringDecoder>
#include <algorithm>
#include <cstdint>

#include "engine/net/bytes_to_text.h"
#include "engine/net/is_utf8.h"
#include "engine/net/page_text.h"
#include "tests/engine/fuzz/fuzz_support.h"

namespace {

using enginefuzz::Check;
using Byte = unsigned char;

// IsUtf8's rule, byte by byte.
bool PlainIsUtf8(const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const Byte*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 3)
        return false;
    if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return true;
    qsizetype i = 0;
    qsizetype ascii = 0;
    while (i < n) {
        if (b[i] < 0x80) {
            ++ascii;
            ++i;
        } else if (i + 1 < n && (b[i] & 0xE0) == 0xC0 && (b[i + 1] & 0xC0) == 0x80) {
            i += 2;
        } else if (i + 2 >= n) {
            return false;
        } else if ((b[i] & 0xF0) == 0xE0 && (b[i + 1] & 0xC0) == 0x80 &&
                   (b[i + 2] & 0xC0) == 0x80) {
            i += 3;
        } else {
            return false;
        }
    }
    return ascii != n;
}

// The fetched body's text as its rule reads: UTF-8 when IsUtf8 accepts it, else GB2312 (as
// GB18030), ASCII reading the same either way.
QString PlainBodyText(const QByteArray& bytes) {
    if (PlainIsUtf8(bytes))
        return QStringDecoder(QStringDecoder::Utf8).decode(bytes);
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
        return QString::fromLatin1(bytes);
    return QStringDecoder("GB18030").decode(bytes);
}

struct Split {
    QByteArray body;
    qsizetype chunk;
    bool announced;
};

Split SplitInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    if (size == 0)
        return {{}, 1, false};
    if (data[0] < 0x80)
        return {QByteArray(bytes + 1, qsizetype(size - 1)), qsizetype(data[0]) + 1, false};
    if (size < 2)
        return {{}, 1, true};
    return {QByteArray(bytes + 2, qsizetype(size - 2)),
            qsizetype((data[0] & 0x7F) << 8 | data[1]) + 1, true};
}

// The body through PageText, in chunks of `chunk` bytes, its length announced or not.
QString ChunkByChunk(const QByteArray& body, qsizetype chunk, bool announced) {
    engine::PageText text;
    text.begin(announced ? body.size() : -1);
    for (qsizetype at = 0; at < body.size(); at += chunk)
        text.append(QByteArrayView(body).sliced(at, std::min(chunk, body.size() - at)));
    return text.take();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enginefuzz::MakeApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Split input = SplitInput(data, size);
    const QString plain = PlainBodyText(input.body);
    Check(engine::IsUtf8(input.body) == PlainIsUtf8(input.body));
    Check(engine::BytesToText(input.body) == plain);
    Check(ChunkByChunk(input.body, input.chunk, input.announced) == plain);
    return 0;
}
