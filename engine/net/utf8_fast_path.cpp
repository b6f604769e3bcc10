#include "engine/net/utf8_fast_path.h"

#include <array>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#define TARNEVIK_X86 1
#endif

namespace engine {

#if defined(TARNEVIK_X86)
namespace {

// Format notes. The window is the first 12 bytes of a 16-byte block. Bit i of its end
// mask is set when byte i is the last byte of a sequence, that is when byte i + 1 is no
// continuation byte (10xxxxxx). The mask names where the sequences of the window lie; a
// table made once from all 4096 masks holds, for each, how to gather them:
//   kind 1: the first six sequences are one or two bytes long: six characters, each
//           gathered into a 16-bit lane as (lead << 8) | last byte;
//   kind 2: the first four are one to three bytes long: four characters, each gathered
//           into a 32-bit lane as (lead << 16) | (middle << 8) | last byte;
//   kind 0: neither (only broken text gives that): left to the byte-by-byte walk.
// The mask alone trusts the bytes' top bits, so each window is also checked: every lead
// announces as many continuation bytes as follow it, and no over-long form or surrogate
// is among them.
struct Gather {
    std::uint8_t kind = 0;
    std::uint8_t consumed = 0;  // bytes of the sequences gathered
    std::uint8_t shuffle[16];
};

const std::array<Gather, 4096>& GatherTable() {
    static const std::array<Gather, 4096> table = [] {
        std::array<Gather, 4096> t{};
        for (int mask = 0; mask < 4096; ++mask) {
            int start[12], length[12], n = 0, at = 0;
            for (int i = 0; i < 12; ++i) {
                if (mask >> i & 1) {
                    start[n] = at;
                    length[n] = i - at + 1;
                    ++n;
                    at = i + 1;
                }
            }
            Gather& g = t[mask];
            for (auto& s : g.shuffle)
                s = 0x80;  // pshufb writes 0 for 0x80
            auto fits = [&](int count, int longest) {
                if (n < count)
                    return false;
                for (int k = 0; k < count; ++k) {
                    if (length[k] > longest)
                        return false;
                }
                return true;
            };
            if (fits(6, 2)) {
                g.kind = 1;
                for (int k = 0; k < 6; ++k) {
                    const int s = start[k];
                    g.shuffle[2 * k] = std::uint8_t(s + length[k] - 1);
                    if (length[k] == 2)
                        g.shuffle[2 * k + 1] = std::uint8_t(s);
                }
                g.consumed = std::uint8_t(start[5] + length[5]);
            } else if (fits(4, 3)) {
                g.kind = 2;
                for (int k = 0; k < 4; ++k) {
                    for (int b = 0; b < length[k]; ++b) {
                        g.shuffle[4 * k + b] = std::uint8_t(start[k] + length[k] - 1 - b);
                    }
                }
                g.consumed = std::uint8_t(start[3] + length[3]);
            }
        }
        return t;
    }();
    return table;
}

// The positions are worked on in locals: the vector stores may alias anything, and would
// otherwise make the compiler write both back and read them again after every store.
__attribute__((target("ssse3"))) void FastPathSsse3(const unsigned char*& position,
                                                    const unsigned char* end, char16_t*& output,
                                                    const char16_t* outEnd) {
    const unsigned char* p = position;
    char16_t* out = output;
    const Gather* table = GatherTable().data();
    const __m128i zero = _mm_setzero_si128();
    // Sequence length by the top four bits of a byte: 0 for a continuation byte.
    const __m128i lengths = _mm_setr_epi8(1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 2, 2, 3, 4);
    const __m128i pack = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    while (end - p >= 16 && outEnd - out >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned high = unsigned(_mm_movemask_epi8(v));
        if (high == 0 || (high & 0xF) == 0) {
            // ASCII: widen the whole block, keep the run up to the first other byte.
            const int ascii = high ? __builtin_ctz(high) : 16;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
            p += ascii;
            out += ascii;
            continue;
        }
        const unsigned continuation = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(
            _mm_and_si128(v, _mm_set1_epi8(char(0xC0))), _mm_set1_epi8(char(0x80)))));
        const Gather& g = table[((~continuation & 0xFFFF) >> 1) & 0xFFF];
        if (g.kind == 0)
            break;
        // The byte after the gathered sequences is checked too: a lead among them that
        // announces more bytes than the mask gave it meets a lead there.
        const unsigned window = (1u << (g.consumed + 1)) - 1;

        const __m128i length =
            _mm_shuffle_epi8(lengths, _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F)));
        const unsigned lead2 =
            unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(length, _mm_set1_epi8(1))));
        const unsigned lead3 =
            unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(length, _mm_set1_epi8(2))));
        const unsigned lead4 =
            unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(length, _mm_set1_epi8(3))));
        const __m128i next = _mm_srli_si128(v, 1);
        const __m128i nextBelowA0 =
            _mm_cmpeq_epi8(_mm_min_epu8(next, _mm_set1_epi8(char(0x9F))), next);
        const __m128i overlong3 =
            _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xE0))), nextBelowA0);
        const __m128i surrogate =
            _mm_andnot_si128(nextBelowA0, _mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xED))));
        const __m128i overlong2 =
            _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xFE))), _mm_set1_epi8(char(0xC0)));
        const unsigned bad = unsigned(_mm_movemask_epi8(
                                 _mm_or_si128(_mm_or_si128(overlong3, surrogate), overlong2))) |
                             lead4;
        const unsigned expected = (lead2 << 1) | (lead3 << 2);
        if ((((expected ^ continuation) | bad) & window) != 0)
            break;

        const __m128i gathered =
            _mm_shuffle_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.shuffle)));
        if (g.kind == 1) {
            const __m128i low = _mm_and_si128(gathered, _mm_set1_epi16(0x7F));
            const __m128i lead = _mm_and_si128(gathered, _mm_set1_epi16(0x1F00));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                             _mm_or_si128(low, _mm_srli_epi16(lead, 2)));
            out += 6;
        } else {
            const __m128i low = _mm_and_si128(gathered, _mm_set1_epi32(0x7F));
            const __m128i middle =
                _mm_srli_epi32(_mm_and_si128(gathered, _mm_set1_epi32(0x3F00)), 2);
            const __m128i lead =
                _mm_srli_epi32(_mm_and_si128(gathered, _mm_set1_epi32(0x0F0000)), 4);
            const __m128i chars = _mm_or_si128(_mm_or_si128(low, middle), lead);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(chars, pack));
            out += 4;
        }
        p += g.consumed;
    }
    position = p;
    output = out;
}

// Without SSSE3 only ASCII blocks are taken.
void FastPathSse2(const unsigned char*& position, const unsigned char* end, char16_t*& output,
                  const char16_t* outEnd) {
    const unsigned char* p = position;
    char16_t* out = output;
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16 && outEnd - out >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned high = unsigned(_mm_movemask_epi8(v));
        const int ascii = high ? __builtin_ctz(high) : 16;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
        p += ascii;
        out += ascii;
        if (ascii < 16)
            break;
    }
    position = p;
    output = out;
}

}  // namespace

void DecodeUtf8FastPath(const unsigned char*& p, const unsigned char* end, char16_t*& out,
                        const char16_t* outEnd) {
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) {
        FastPathSsse3(p, end, out, outEnd);
    } else {
        FastPathSse2(p, end, out, outEnd);
    }
}

#else

void DecodeUtf8FastPath(const unsigned char*& p, const unsigned char* end, char16_t*& out,
                        const char16_t* outEnd) {
    while (p < end && out < outEnd && *p < 0x80)
        *out++ = *p++;
}

#endif

}  // namespace engine
