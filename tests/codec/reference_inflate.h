#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace codectest {

// A slow decoder that follows the decoding rules step by step: bytes enter a small bit
// buffer only as a lookup asks for them, codes are found by trying each length in turn.
// Tests and fuzz targets hold the fast decoder to it: same result, same message, same
// output, same Progress positions.
struct ReferenceResult {
    bool ok = false;
    std::string message;
    size_t written = 0;
    std::vector<std::pair<int32_t, int32_t>> progress;  // (pos, size) after each block
};

ReferenceResult ReferenceInflate(const uint8_t* in, size_t inLength, uint8_t* out, size_t outLength,
                                 bool deflate64);

}  // namespace codectest
