#pragma once

#include <string>

#include "bench/inflate/bench_data.h"

namespace benchdata {

// 7-Zip (the `7z` program) as a Deflate64 writer and as an outside Deflate64 decoder.

// Writes `data` to `<folder>/text.bin` and has 7z pack it as the only entry of
// `<folder>/text.zip` with Deflate64; returns that entry's compressed data, or nothing when
// 7z failed or did not use Deflate64.
Bytes SevenZipDeflate64(const Bytes& data, const std::string& folder);

// Wall seconds of one `7z t` (decode every entry and check its CRC-32) of `archive`;
// negative when 7z did not end with success.
double SevenZipTestSeconds(const std::string& archive);

// Writes an archive without entries (an end record alone) to `path`.
bool WriteEmptyZip(const std::string& path);

}  // namespace benchdata
