// Fuzz target of the decoding of a fetched body: IsUtf8, StrictUtf8Text (its vector path
// and its threads) and BytesToText, each against a plain decoding written from its rule.
//
// Input: byte 0 below 0x80 makes the rest of the input the body as it is. Otherwise the body
// is several MiB long, so that StrictUtf8Text cuts it into stretches for its threads: bytes
// 10 and on repeated up to ((byte 0 & 3) + 1) x 2 MiB + byte 1 bytes, then damaged where
// the stretches meet: bytes 2-9 are four pairs (offset from the cut, -16 to +15; new value).
#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <thread>

#include "engine/net/bytes_to_text.h"
#include "engine/net/is_utf8.h"
#include "engine/net/strict_utf8_text.h"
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

// Proper UTF-8 of one- to three-byte sequences (no over-long form, no surrogate), a leading
// byte-order mark dropped, decoded one sequence at a time.
std::optional<QString> PlainStrictText(const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const Byte*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    QString text;
    const auto continuation = [&](qsizetype k) { return k < n && (b[k] & 0xC0) == 0x80; };
    while (i < n) {
        const unsigned lead = b[i];
        if (lead < 0x80) {
            text.append(QChar(char16_t(lead)));
            i += 1;
        } else if (lead >= 0xC2 && lead <= 0xDF && continuation(i + 1)) {
            text.append(QChar(char16_t((lead & 0x1F) << 6 | (b[i + 1] & 0x3F))));
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
            const unsigned c = (lead & 0x0F) << 12 | (b[i + 1] & 0x3F) << 6 | (b[i + 2] & 0x3F);
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
                return std::nullopt;
            text.append(QChar(char16_t(c)));
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return text;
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

// Where StrictUtf8Text cuts a body of `size` bytes (before moving past continuation bytes).
std::vector<qsizetype> CutPoints(qsizetype size) {
    constexpr qsizetype kStretchMin = qsizetype(2) << 20;
    const qsizetype threads = std::clamp<qsizetype>(
        std::min<qsizetype>(size / kStretchMin, std::thread::hardware_concurrency()), 1, 4);
    std::vector<qsizetype> cuts;
    for (qsizetype k = 1; k < threads; ++k)
        cuts.push_back(size / threads * k);
    return cuts;
}

QByteArray Body(const uint8_t* data, size_t size) {
    if (size == 0 || data[0] < 0x80)
        return QByteArray(reinterpret_cast<const char*>(data) + (size ? 1 : 0),
                          qsizetype(size ? size - 1 : 0));
    if (size < 11)
        return {};
    const QByteArray unit(reinterpret_cast<const char*>(data) + 10, qsizetype(size - 10));
    const qsizetype length = ((data[0] & 3) + 1) * (qsizetype(2) << 20) + data[1];
    QByteArray body = unit.repeated(length / unit.size() + 1).left(length);
    const std::vector<qsizetype> cuts = CutPoints(length);
    for (size_t k = 0; k < cuts.size() && k < 4; ++k) {
        const qsizetype at = cuts[k] + (data[2 + 2 * k] & 31) - 16;
        if (at >= 0 && at < length)
            body[at] = char(data[3 + 2 * k]);
    }
    return body;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enginefuzz::MakeApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body = Body(data, size);
    Check(engine::IsUtf8(body) == PlainIsUtf8(body));
    const std::optional<QString> strict = engine::StrictUtf8Text(body);
    const std::optional<QString> plain = PlainStrictText(body);
    Check(strict.has_value() == plain.has_value());
    if (strict)
        Check(*strict == *plain);
    Check(engine::BytesToText(body) == PlainBodyText(body));
    return 0;
}
