#include "engine/search/whole_picture.h"

#include <cstring>

namespace engine {
namespace {

using Byte = unsigned char;

// Skips a chain of GIF data sub-blocks (a length byte, that many bytes, ... a zero length);
// false when the chain runs past the end.
bool SkipSubBlocks(const Byte* b, qsizetype n, qsizetype& i) {
    for (;;) {
        if (i >= n)
            return false;
        const int length = b[i++];
        if (length == 0)
            return true;
        i += length;
    }
}

}  // namespace

// Format notes. A JPEG stream is a sequence of markers, each 0xFF and a code, any number of
// 0xFF fill bytes before the code. Start-of-image (D8), end-of-image (D9), the restarts
// (D0-D7) and TEM (01) stand alone; every other marker opens a segment whose first two bytes
// give its length, themselves included. Start-of-scan (DA) is followed by entropy-coded data
// up to the next marker that is neither a stuffed zero (FF 00) nor a restart. A progressive
// file holds several scans. Stray bytes between segments are tolerated, as the decoder does.
bool JpegIsWhole(QByteArrayView data) {
    const auto* b = reinterpret_cast<const Byte*>(data.data());
    const qsizetype n = data.size();
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return false;
    qsizetype i = 2;
    for (;;) {
        while (i < n && b[i] != 0xFF)
            ++i;
        while (i < n && b[i] == 0xFF)
            ++i;
        if (i >= n)
            return false;
        const Byte marker = b[i++];
        if (marker == 0xD9)
            return true;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        if (n - i < 2)
            return false;
        const qsizetype length = b[i] << 8 | b[i + 1];
        if (length < 2 || length > n - i)
            return false;
        i += length;
        if (marker != 0xDA)
            continue;
        for (;;) {
            while (i < n && b[i] != 0xFF)
                ++i;
            if (n - i < 2)
                return false;
            const Byte next = b[i + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                i += 2;
            } else if (next == 0xFF) {
                i += 1;
            } else {
                break;  // a marker: the outer walk reads it
            }
        }
    }
}

// Format notes. A GIF stream: "GIF87a" or "GIF89a", the logical screen descriptor (7 bytes,
// its packed byte at offset 10), the global colour table when the packed byte's top bit is
// set (3 << (size bits + 1) bytes), then blocks: an extension (21, a label, sub-blocks), an
// image (2C, a 9-byte descriptor whose last byte flags a local colour table, the LZW code
// size byte, sub-blocks) or the trailer (3B). Sub-blocks are length-prefixed and end at a
// zero length.
bool GifFirstImageIsWhole(QByteArrayView data) {
    const auto* b = reinterpret_cast<const Byte*>(data.data());
    const qsizetype n = data.size();
    if (n < 13 || (std::memcmp(b, "GIF87a", 6) != 0 && std::memcmp(b, "GIF89a", 6) != 0))
        return false;
    qsizetype i = 13;
    if (b[10] & 0x80)
        i += qsizetype(3) << ((b[10] & 7) + 1);
    for (;;) {
        if (i >= n)
            return false;
        const Byte block = b[i];
        if (block == 0x21) {
            i += 2;
            if (!SkipSubBlocks(b, n, i))
                return false;
        } else if (block == 0x2C) {
            if (n - i < 10)
                return false;
            const Byte packed = b[i + 9];
            i += 10;
            if (packed & 0x80)
                i += qsizetype(3) << ((packed & 7) + 1);
            i += 1;  // the LZW code size
            return SkipSubBlocks(b, n, i);
        } else {
            return false;  // the trailer before any image, or no block at all
        }
    }
}

bool SamePixels(const QImage& first, const QImage& second) {
    if (first.size() != second.size() || first.format() != second.format())
        return false;
    // Only the two one-bit formats pack pixels into parts of a byte.
    const qsizetype bits = qsizetype(first.width()) * first.depth();
    const qsizetype whole = bits / 8;
    const int rest = int(bits % 8);
    const Byte mask =
        first.format() == QImage::Format_MonoLSB ? Byte((1u << rest) - 1) : Byte(0xFF00u >> rest);
    for (int y = 0; y < first.height(); ++y) {
        const Byte* a = first.constScanLine(y);
        const Byte* b = second.constScanLine(y);
        if (std::memcmp(a, b, size_t(whole)) != 0)
            return false;
        if (rest && ((a[whole] ^ b[whole]) & mask))
            return false;
    }
    return true;
}

QImage InvertedCopy(const QImage& image) {
    QImage copy = image.copy();
    Byte* bits = copy.bits();
    for (qsizetype k = 0; k < copy.sizeInBytes(); ++k)
        bits[k] = Byte(~bits[k]);
    return copy;
}

}  // namespace engine
