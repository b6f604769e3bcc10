#pragma once

#include <cstdint>

namespace codec {

// Decode tables of the DEFLATE decoder.
//
// A table is looked up with the next `primaryBits` bits of the stream (the lowest bit
// first, as the bits arrive). Codes no longer than that fill every slot whose low bits are
// their bit-reversed code; longer codes sit in sub-tables reached through the primary slot
// of their first `primaryBits` bits. Slots that belong to no code (an incomplete code set)
// hold an invalid entry, so bits that match no code are found without a search.
//
// Entry layout (32 bits):
//   bits 0-7    bits to drop: the code's length plus the extra bits that follow it
//               (for a sub-table pointer: the primary bits)
//   bits 8-12   the code's length (for a sub-table pointer: the sub-table's index bits;
//               for a literal, bits 8-15 hold the primary bits, the width of the index
//               that follows it)
//   bit 13      end of block (with bit 15)
//   bit 14      sub-table pointer (with bit 15)
//   bit 15      exceptional: end of block, sub-table pointer or invalid
//   bits 16-31  the value: literal byte (bits 16-23, with bit 31 set), length base,
//               distance base, code length symbol, or sub-table start
// A length or distance is `value + ((bits & mask(drop)) >> codeLength)`: the extra bits
// are taken from the bits saved before the drop, in one step with the code.
namespace entry {
constexpr uint32_t kLiteral = 0x80000000u;
constexpr uint32_t kExceptional = 0x8000u;
constexpr uint32_t kSubtable = 0x4000u;
constexpr uint32_t kEndOfBlock = 0x2000u;
constexpr uint32_t kInvalid = kExceptional;

constexpr unsigned Drop(uint32_t e) {
    return e & 0xFF;
}
constexpr unsigned CodeLength(uint32_t e) {
    return (e >> 8) & 0x1F;
}
constexpr uint32_t Value(uint32_t e) {
    return e >> 16;
}
constexpr uint8_t LiteralByte(uint32_t e) {
    return static_cast<uint8_t>(e >> 16);
}
}  // namespace entry

constexpr unsigned kLitLenPrimaryBits = 11;
constexpr unsigned kDistPrimaryBits = 8;
constexpr unsigned kCodeLengthPrimaryBits = 7;

constexpr unsigned kMaxLitLenSymbols = 288;
constexpr unsigned kMaxDistSymbols = 32;
constexpr unsigned kCodeLengthSymbols = 19;
constexpr unsigned kMaxCodeLength = 15;

// Room for the primary table and the worst case of sub-tables: every long code alone
// under its own primary slot, each sub-table as large as the longest code needs.
constexpr unsigned kLitLenTableSize =
    (1u << kLitLenPrimaryBits) + kMaxLitLenSymbols * (1u << (kMaxCodeLength - kLitLenPrimaryBits));
constexpr unsigned kDistTableSize =
    (1u << kDistPrimaryBits) + kMaxDistSymbols * (1u << (kMaxCodeLength - kDistPrimaryBits));
constexpr unsigned kCodeLengthTableSize = 1u << kCodeLengthPrimaryBits;

// What a symbol decodes to, before the builder adds the code length: the flags, the
// value and, in the drop field, the number of extra bits.
const uint32_t* LitLenSymbolEntries(bool deflate64);
const uint32_t* DistSymbolEntries();
const uint32_t* CodeLengthSymbolEntries();

struct TableShape {
    unsigned longest = 0;  // longest code length; 0 for a table without codes
};

// Builds a table from the code lengths of symbols 0 to count - 1. Returns false when the
// lengths over-subscribe the code space. An incomplete set of lengths, and one without any
// code, is accepted: the slots no code reaches decode as invalid.
bool BuildHuffmanTable(const uint8_t* lengths, unsigned count, const uint32_t* symbolEntries,
                       unsigned primaryBits, uint32_t* table, TableShape* shape);

// The fixed-code tables (RFC 1951, 3.2.6), built once per process.
struct FixedTables {
    const uint32_t* litLen;
    const uint32_t* dist;
    TableShape litLenShape;
    TableShape distShape;
};
const FixedTables& GetFixedTables(bool deflate64);

}  // namespace codec
