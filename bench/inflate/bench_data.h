#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace benchdata {

using Bytes = std::vector<uint8_t>;

// The regular files under `root` (symbolic links left out), sorted.
std::vector<std::filesystem::path> RegularFiles(const std::string& root);

// Files of this machine, in a fixed order, up to `limit` bytes in all: text (headers and
// plain documentation) or binaries (programs and shared libraries).
std::vector<std::string> TextFiles(size_t limit);
std::vector<std::string> BinaryFiles(size_t limit);

// The files' contents one after the other.
Bytes Concatenate(const std::vector<std::string>& files);

// zlib's raw deflate at `level`, its other settings at their defaults.
Bytes RawDeflate(const Bytes& data, int level = 6);

double Seconds();

// Prints "bench <name>: ours=<ours><unit> ref=<ref><unit> ratio=<ours/ref>", followed by
// `note` (what the reference is) in brackets when there is one.
void Report(const std::string& name, double ours, double ref, const char* unit,
            const std::string& note = {});

}  // namespace benchdata
