#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

namespace codec {

// One memory-mapped read view of a file (the archive): the file, the mapped region and the
// byte span the caller works on. A view reaches from its start, aligned down to 64 KiB, to the end
// of the file, so one view covers any span however long, and a span further on in the file is
// served by the view already mapped; a span before it unmaps it and maps a new one.
class MappedView {
public:
    MappedView() = default;
    MappedView(const MappedView&) = delete;
    MappedView& operator=(const MappedView&) = delete;
    ~MappedView() { Close(); }

    // Opens an existing file for reading and writing and locks it against other users of
    // file locks. Fails for an empty file (there is nothing to map).
    bool OpenExisting(const QString& path);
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
    bool MapAt(uint64_t pos, uint64_t length);

    int fd_ = -1;
    uint64_t fileSize_ = 0;
    void* base_ = nullptr;
    uint64_t mappedStart_ = 0;  // file position of base_
    size_t mappedLength_ = 0;
    uint8_t* data_ = nullptr;
    size_t length_ = 0;
};

}  // namespace codec
