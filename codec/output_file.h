#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace codec {

// One extracted file while its bytes go to disk, and the CRC-32 of those bytes.
//
// The file's whole length is reserved first, so that a full disk fails before anything
// is written and the file reads as zeros wherever nothing is written. Bytes then reach it
// in order, either by plain writes (each piece counted into the CRC just before it is
// written, while it is still in the cache) or, for large entries, through a shared
// mapping that the decoder writes directly and that is counted before it is unmapped.
//
// Measured on a 100 MB package of some 4,000 files: a fresh mapping per file costs a
// page fault per page and, at each unmapping, a TLB flush on every processor the
// process runs on; plain writes from a reused buffer take half the time. A single entry
// of 16 MB or more decodes faster into its mapping (large page-cache folios, few faults)
// than into a fresh buffer, which would also hold the whole entry in memory.
class OutputFile {
public:
    // Takes over `fd`, a new empty file open for reading and writing; closes it at the end.
    explicit OutputFile(int fd);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int fd() const { return fd_; }
    uint32_t crc() const { return crc_; }

    // Reserves `size` bytes; on failure the file is left empty.
    bool Reserve(uint64_t size);
    // Writes `length` bytes after those written so far.
    bool Write(const uint8_t* data, size_t length);

    // Maps the first `size` bytes for writing; null on failure.
    uint8_t* Map(size_t size);
    // Counts the first `length` bytes of the mapping and unmaps it.
    void CountAndUnmap(size_t length);

private:
    int fd_;
    uint32_t crc_ = 0;
    uint8_t* mapped_ = nullptr;
    size_t mappedSize_ = 0;
};

// The memory that an unzip call decodes its smaller entries into, grown to the largest
// of them and reused from entry to entry (its pages stay mapped).
class EntryBuffer {
public:
    // Entries up to this size are decoded here; larger ones through their file's mapping.
    static constexpr size_t kLargest = size_t{16} << 20;

    // At least `size` bytes (at most kLargest), whatever they hold; null when out of memory.
    uint8_t* Get(size_t size);

private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t size_ = 0;
};

}  // namespace codec
