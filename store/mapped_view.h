#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

namespace store {

// One memory-mapped view of a file: the file, the mapped region and the byte span the
// caller works on. A view reaches from its start, aligned down to 64 KiB, to the end of
// the file, so one view covers any span however long, and a span further on in the file
// is served by the view already mapped; a span before it unmaps it and maps a new one.
class MappedView {
public:
    MappedView() = default;
    MappedView(const MappedView&) = delete;
    MappedView& operator=(const MappedView&) = delete;
    ~MappedView() { Close(); }

    // Opens an existing file for reading and writing and locks it against other users of
    // file locks. Fails for an empty file (there is nothing to map).
    bool OpenExisting(const QString& path);
    // Takes over a file the caller created, reserves `size` bytes of disk for it (a full
    // disk fails here, not later while writing through the mapping) and maps all of it
    // for writing; an empty file is only taken over. The file descriptor is closed on
    // failure too.
    bool AdoptForWriting(int fd, uint64_t size);
    // Maps `length` bytes from `pos` for reading; only inside the file.
    bool MapRead(uint64_t pos, uint64_t length);

    // Unmaps the view and closes the file.
    void Close();
    // Unmaps the view; the file stays open.
    void Unmap();

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    uint64_t fileSize() const { return fileSize_; }
    uint8_t* data() const { return data_; }
    size_t length() const { return length_; }

private:
    bool MapAt(uint64_t pos, uint64_t length, bool writable);

    int fd_ = -1;
    uint64_t fileSize_ = 0;
    void* base_ = nullptr;
    uint64_t mappedStart_ = 0;  // file position of base_
    size_t mappedLength_ = 0;
    bool writable_ = false;
    uint8_t* data_ = nullptr;
    size_t length_ = 0;
};

}  // namespace store
