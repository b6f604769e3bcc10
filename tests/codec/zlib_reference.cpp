/*
 * A reference zlib codec and reproducible test data. Window bits of -15 make both directions raw
 * deflate with a 32 KiB window, the form ZIP method 8 uses. Each generator seeds its own
 * std::mt19937, so the same seed always gives the same bytes.
 */
#include "tests/codec/zlib_reference.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace codectest {

Bytes ZlibDeflate(const Bytes& data, const DeflateSettings& settings) {
    z_stream z{};
    deflateInit2(&z, settings.level, Z_DEFLATED, -15, settings.memLevel, settings.strategy);
    Bytes out(deflateBound(&z, data.size()) + 64 + data.size() / 100);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    size_t pos = 0;
    // With flushEvery 0 the input is one piece. Empty input still runs the loop once, with n 0 and
    // last true, so Z_FINISH writes an empty final block.
    const size_t piece = settings.flushEvery ? settings.flushEvery : data.size();
    do {
        const size_t n = std::min(piece, data.size() - pos);
        z.next_in = const_cast<Bytef*>(data.data() + pos);
        z.avail_in = static_cast<uInt>(n);
        pos += n;
        const bool last = pos == data.size();
        for (;;) {
            // Keeps at least 1 KiB free. After the resize, next_out is set again because the
            // buffer may have moved.
            if (z.avail_out < 1024) {
                const size_t used = out.size() - z.avail_out;
                out.resize(out.size() * 2);
                z.next_out = out.data() + used;
                z.avail_out = static_cast<uInt>(out.size() - used);
            }
            const int rc = deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
            // A flush is complete when deflate left output room unused.
            if (last ? rc == Z_STREAM_END : (z.avail_in == 0 && z.avail_out != 0))
                break;
        }
    } while (pos < data.size());
    // Drops the room deflate left unused.
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

std::optional<Bytes> ZlibInflate(const Bytes& stream, size_t limit) {
    z_stream z{};
    inflateInit2(&z, -15);
    // One byte more than `limit` shows when the output is too long: with a limit of 10, an 11th
    // byte makes produced 11, and the result is nullopt.
    Bytes out(limit + 1);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const size_t produced = out.size() - z.avail_out;
    inflateEnd(&z);
    // A truncated or damaged stream never reaches Z_STREAM_END.
    if (rc != Z_STREAM_END || produced > limit)
        return std::nullopt;
    out.resize(produced);
    return out;
}

Bytes MakeText(size_t size, uint32_t seed) {
    static const char* const kWords[] = {
        "the",    "store",  "package", "workflow", "keyword", "launcher", "window", "of",
        "and",    "a",      "script",  "mouse",    "click",   "into",     "file",   "folder",
        "return", "while",  "start",   "end",      "value",   "text",     "line",   "is",
        "to",     "config", "apps",    "main",     "wait",    "screen",   "colour", "find"};
    std::mt19937 rng(seed);
    std::string text;
    text.reserve(size + 16);
    while (text.size() < size) {
        // Lines of 3 to 14 words. About one word in 17 is followed by a number from 0 to 999, and
        // one line in 5 ends in ".\r\n".
        const int words = 3 + static_cast<int>(rng() % 12);
        for (int i = 0; i < words; ++i) {
            if (i)
                text += ' ';
            text += kWords[rng() % std::size(kWords)];
            if (rng() % 17 == 0)
                text += std::to_string(rng() % 1000);
        }
        text += rng() % 5 == 0 ? ".\r\n" : "\n";
    }
    // Cut to exactly `size`, even in the middle of a word.
    text.resize(size);
    return Bytes(text.begin(), text.end());
}

// Repeats the running program's own file until there are `size` bytes. If the file can't be read
// or is empty, the result is empty.
Bytes ReadSelfExecutable(size_t size) {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    Bytes all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bytes out;
    while (out.size() < size && !all.empty()) {
        out.insert(out.end(), all.begin(),
                   all.begin() + static_cast<ptrdiff_t>(std::min(all.size(), size - out.size())));
    }
    return out;
}

Bytes MakeRandom(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out(size);
    for (auto& b : out)
        b = static_cast<uint8_t>(rng());
    return out;
}

}  // namespace codectest
