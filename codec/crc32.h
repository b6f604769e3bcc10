#pragma once

#include <cstddef>
#include <cstdint>

namespace codec {

// The CRC-32 of ZIP entries (polynomial 0x04C11DB7, reflected, with the initial and
// final inversion), continued over `length` more bytes: Crc32(0, ...) starts a new one,
// and Crc32(Crc32(0, a), b) is the CRC of a followed by b, as zlib's crc32 counts.
//
// Why it is fast: on processors with carry-less multiplication (PCLMULQDQ, any x86-64
// since 2010) four 128-bit lanes are folded 64 bytes at a time, a few cycles per 64
// bytes; elsewhere, and for the last bytes, sixteen tables take 16 bytes per step.
uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t length);

// The table-driven path alone (what the folding is checked against).
uint32_t Crc32Tables(uint32_t crc, const uint8_t* data, size_t length);

}  // namespace codec
