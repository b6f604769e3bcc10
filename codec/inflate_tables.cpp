#include "codec/inflate_tables.h"

#include <array>
#include <cstring>

namespace codec {

namespace {

constexpr uint32_t Make(uint32_t value, unsigned extraBits) {
    return (value << 16) | extraBits;
}

// RFC 1951, 3.2.5: length codes 257 to 284. Code 285 differs by mode (below).
constexpr uint16_t kLengthBase[28] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 13,  15,  17,  19,  23,
                                      27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227};
constexpr uint8_t kLengthExtra[28] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,
                                      2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};

// Distance codes 0 to 29 as in RFC 1951; 30 and 31 reach 64 KiB back in both modes.
constexpr uint32_t kDistBase[32] = {1,    2,    3,    4,     5,     7,     9,     13,
                                    17,   25,   33,   49,    65,    97,    129,   193,
                                    257,  385,  513,  769,   1025,  1537,  2049,  3073,
                                    4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr uint8_t kDistExtra[32] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};

std::array<uint32_t, kMaxLitLenSymbols> MakeLitLenEntries(bool deflate64) {
    std::array<uint32_t, kMaxLitLenSymbols> e{};
    for (unsigned s = 0; s < 256; ++s)
        e[s] = entry::kLiteral | Make(s, 0) | (kLitLenPrimaryBits << 8);
    e[256] = entry::kExceptional | entry::kEndOfBlock;
    for (unsigned s = 257; s < 285; ++s)
        e[s] = Make(kLengthBase[s - 257], kLengthExtra[s - 257]);
    // Code 285: 258 in DEFLATE; 3 plus 16 extra bits (up to 65,538) in Deflate64.
    e[285] = deflate64 ? Make(3, 16) : Make(258, 0);
    // Codes 286 and 287 may be given lengths but never stand in valid data.
    e[286] = entry::kInvalid;
    e[287] = entry::kInvalid;
    return e;
}

std::array<uint32_t, kMaxDistSymbols> MakeDistEntries() {
    std::array<uint32_t, kMaxDistSymbols> e{};
    for (unsigned s = 0; s < kMaxDistSymbols; ++s)
        e[s] = Make(kDistBase[s], kDistExtra[s]);
    return e;
}

std::array<uint32_t, kCodeLengthSymbols> MakeCodeLengthEntries() {
    std::array<uint32_t, kCodeLengthSymbols> e{};
    for (unsigned s = 0; s < kCodeLengthSymbols; ++s)
        e[s] = Make(s, 0);
    return e;
}

// The finished entry of a symbol whose code has `length` bits still to drop at this level
// (in a sub-table: the bits beyond the primary ones).
uint32_t Finish(uint32_t symbolEntry, unsigned length) {
    if (symbolEntry & entry::kExceptional) {
        if (symbolEntry & entry::kEndOfBlock)
            return symbolEntry | length | (length << 8);
        return symbolEntry;  // invalid: nothing to drop, decoding stops
    }
    // A literal's entry comes with bits 8-15 filled (the primary bits); it only gets the
    // length to drop.
    if (symbolEntry & 0xFF00)
        return symbolEntry + length;
    return symbolEntry + length + (length << 8);
}

}  // namespace

const uint32_t* LitLenSymbolEntries(bool deflate64) {
    static const auto deflate = MakeLitLenEntries(false);
    static const auto d64 = MakeLitLenEntries(true);
    return deflate64 ? d64.data() : deflate.data();
}

const uint32_t* DistSymbolEntries() {
    static const auto entries = MakeDistEntries();
    return entries.data();
}

const uint32_t* CodeLengthSymbolEntries() {
    static const auto entries = MakeCodeLengthEntries();
    return entries.data();
}

// The bit-reversed canonical code that follows `reversed` among codes of `length` bits:
// adding 1 to the code in stream order is a carry running down from the top bit here.
inline unsigned NextReversed(unsigned reversed, unsigned length) {
    unsigned bit = 1u << (length - 1);
    while (reversed & bit)
        bit >>= 1;
    return (reversed & (bit - 1)) | bit;
}

bool BuildHuffmanTable(const uint8_t* lengths, unsigned count, const uint32_t* symbolEntries,
                       unsigned primaryBits, uint32_t* table, TableShape* shape) {
    unsigned counts[kMaxCodeLength + 1] = {};
    for (unsigned s = 0; s < count; ++s)
        ++counts[lengths[s]];

    unsigned longest = 0;
    for (unsigned n = 1; n <= kMaxCodeLength; ++n) {
        if (counts[n] != 0)
            longest = n;
    }
    shape->longest = longest;

    // Over-subscription: each length doubles the codes left; more codes than that cannot
    // all be told apart. Fewer is allowed (an incomplete code).
    int left = 1;
    for (unsigned n = 1; n <= longest; ++n) {
        left = left * 2 - static_cast<int>(counts[n]);
        if (left < 0)
            return false;
    }

    // Symbols in canonical order: by length, then by symbol. That is also the order of
    // their codes read as bit strings, so the codes that share their first primary bits
    // stand next to each other.
    unsigned offsets[kMaxCodeLength + 2];
    offsets[1] = 0;
    for (unsigned n = 1; n <= kMaxCodeLength; ++n)
        offsets[n + 1] = offsets[n] + counts[n];
    uint16_t sorted[kMaxLitLenSymbols];
    for (unsigned s = 0; s < count; ++s) {
        if (lengths[s] != 0)
            sorted[offsets[lengths[s]]++] = static_cast<uint16_t>(s);
    }
    const unsigned coded = offsets[kMaxCodeLength];  // now the end of the last length

    // The primary table grows one length at a time: the slots of length n are filled in
    // a table of 2^n slots, which is then doubled by copying; a code's slot is its
    // bit-reversed code, and the copies repeat it under every value of the later bits.
    // Slots that no code reaches keep the invalid entry they start with.
    unsigned size = 2;
    table[0] = entry::kInvalid;
    table[1] = entry::kInvalid;
    unsigned reversed = 0;
    unsigned i = 0;
    for (unsigned n = 1; n <= primaryBits; ++n) {
        if (n > 1) {
            std::memcpy(table + size, table, size * sizeof(uint32_t));
            size *= 2;
        }
        for (unsigned k = 0; k < counts[n]; ++k, ++i) {
            table[reversed] = Finish(symbolEntries[sorted[i]], n);
            reversed = NextReversed(reversed, n);
        }
    }
    if (i == coded)
        return true;

    // Longer codes: one sub-table per shared primary slot, as large as the longest code
    // under it needs.
    const unsigned primaryMask = (1u << primaryBits) - 1;
    unsigned end = 1u << primaryBits;
    while (i < coded) {
        const unsigned prefix = reversed & primaryMask;
        // The group's codes come in order of length; find its last one.
        unsigned j = i;
        unsigned r = reversed;
        unsigned groupLongest = lengths[sorted[i]];
        for (;;) {
            groupLongest = lengths[sorted[j]];
            if (++j == coded)
                break;
            r = NextReversed(r, lengths[sorted[j - 1]]);
            if ((r & primaryMask) != prefix)
                break;
        }
        const unsigned subBits = groupLongest - primaryBits;
        const unsigned subSize = 1u << subBits;
        table[prefix] =
            entry::kExceptional | entry::kSubtable | (end << 16) | (subBits << 8) | primaryBits;
        for (unsigned k = 0; k < subSize; ++k)
            table[end + k] = entry::kInvalid;
        for (; i < j; ++i) {
            const unsigned len = lengths[sorted[i]];
            const unsigned subLen = len - primaryBits;
            const uint32_t e = Finish(symbolEntries[sorted[i]], subLen);
            for (unsigned k = reversed >> primaryBits; k < subSize; k += 1u << subLen) {
                table[end + k] = e;
            }
            reversed = NextReversed(reversed, len);
        }
        end += subSize;
    }
    return true;
}

namespace {

struct FixedStore {
    uint32_t litLen[kLitLenTableSize];
    uint32_t dist[kDistTableSize];
    FixedTables tables;

    explicit FixedStore(bool deflate64) {
        uint8_t lengths[kMaxLitLenSymbols];
        std::memset(lengths, 8, 144);
        std::memset(lengths + 144, 9, 112);
        std::memset(lengths + 256, 7, 24);
        std::memset(lengths + 280, 8, 8);
        BuildHuffmanTable(lengths, kMaxLitLenSymbols, LitLenSymbolEntries(deflate64),
                          kLitLenPrimaryBits, litLen, &tables.litLenShape);
        uint8_t distLengths[kMaxDistSymbols];
        std::memset(distLengths, 5, kMaxDistSymbols);
        BuildHuffmanTable(distLengths, kMaxDistSymbols, DistSymbolEntries(), kDistPrimaryBits, dist,
                          &tables.distShape);
        tables.litLen = litLen;
        tables.dist = dist;
    }
};

}  // namespace

const FixedTables& GetFixedTables(bool deflate64) {
    static const FixedStore deflate(false);
    static const FixedStore d64(true);
    return deflate64 ? d64.tables : deflate.tables;
}

}  // namespace codec
