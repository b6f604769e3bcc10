// The CRC-32 of the ZIP reader against zlib's: every length up to a few folding blocks,
// every alignment, continued CRCs, and the table path that serves machines without
// carry-less multiplication and the last bytes of every call.
#include <gtest/gtest.h>
#include <zlib.h>

#include "codec/crc32.h"
#include "tests/codec/zlib_reference.h"

namespace {

uint32_t Zlib(uint32_t crc, const uint8_t* data, size_t length) {
    return static_cast<uint32_t>(crc32_z(crc, data, static_cast<z_size_t>(length)));
}

TEST(Crc32, AgreesWithZlibAtEveryLengthAndAlignment) {
    const codectest::Bytes data = codectest::MakeRandom(70000, 11);
    for (size_t offset = 0; offset < 16; ++offset) {
        for (size_t length = 0; length <= 600; ++length) {
            const uint8_t* p = data.data() + offset;
            const uint32_t expected = Zlib(0, p, length);
            ASSERT_EQ(codec::Crc32(0, p, length), expected) << offset << " " << length;
            ASSERT_EQ(codec::Crc32Tables(0, p, length), expected) << offset << " " << length;
        }
    }
    for (size_t length : {4096u, 65536u, 65537u, 69999u}) {
        EXPECT_EQ(codec::Crc32(0, data.data() + 1, length), Zlib(0, data.data() + 1, length));
    }
}

// A CRC continued over several calls equals the CRC of the whole, as the writer counts
// piece by piece; an all-zero run (the rest of a short entry) too.
TEST(Crc32, ContinuedOverPiecesEqualsTheWhole) {
    codectest::Bytes data = codectest::MakeRandom(300000, 12);
    data.resize(data.size() + 100000, 0);
    const uint32_t whole = Zlib(0, data.data(), data.size());
    for (size_t piece : {1u, 7u, 64u, 1000u, 65536u, 262144u}) {
        uint32_t crc = 0;
        for (size_t at = 0; at < data.size(); at += piece)
            crc = codec::Crc32(crc, data.data() + at, std::min(piece, data.size() - at));
        EXPECT_EQ(crc, whole) << piece;
    }
    EXPECT_EQ(codec::Crc32(0, nullptr, 0), 0u);
    EXPECT_EQ(codec::Crc32(0, reinterpret_cast<const uint8_t*>("123456789"), 9), 0xCBF43926u);
}

}  // namespace
