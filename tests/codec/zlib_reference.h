#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace codectest {

using Bytes = std::vector<uint8_t>;

struct DeflateSettings {
    int level = 6;
    int strategy = 0;  // Z_DEFAULT_STRATEGY
    int memLevel = 8;
    size_t flushEvery = 0;  // feed the input in pieces of this size, each ending in a full flush
};

// zlib's raw deflate of `data`.
Bytes ZlibDeflate(const Bytes& data, const DeflateSettings& settings);
// zlib's raw inflate, with at most `limit` bytes of output; nothing unless the stream ends
// properly.
std::optional<Bytes> ZlibInflate(const Bytes& stream, size_t limit);

// Test data: words in lines (text), this test program's own file (binary), random bytes.
Bytes MakeText(size_t size, uint32_t seed);
Bytes ReadSelfExecutable(size_t size);
Bytes MakeRandom(size_t size, uint32_t seed);

}  // namespace codectest
