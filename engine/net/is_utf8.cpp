/*
 * Tells UTF-8 from other text by a leading byte-order mark, or by a scan that skips ASCII eight
 * bytes at a time and accepts two- and three-byte sequences by their top bits alone.
 */
#include "engine/net/is_utf8.h"

#include <cstdint>
#include <cstring>

namespace engine {

bool IsUtf8(const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 3)
        return false;
    if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return true;
    bool onlyAscii = true;
    qsizetype i = 0;
    while (i < n) {
        // Runs of ASCII, the bulk of most pages, are skipped eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, b + i, 8);
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        if (b[i] < 0x80) {
            ++i;
            continue;
        }
        onlyAscii = false;
        if (i + 1 < n && (b[i] & 0xE0) == 0xC0 && (b[i + 1] & 0xC0) == 0x80) {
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
    // True only when at least one multibyte sequence was seen.
    return !onlyAscii;
}

}  // namespace engine
