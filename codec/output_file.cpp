#include "codec/output_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "codec/crc32.h"

namespace codec {

namespace {
// Small enough to stay in the cache between the CRC and the copy into the page cache.
constexpr size_t kWritePiece = 256 * 1024;
}  // namespace

OutputFile::OutputFile(int fd) : fd_(fd) {}

OutputFile::~OutputFile() {
    if (mapped_ != nullptr)
        ::munmap(mapped_, mappedSize_);
    if (fd_ >= 0)
        ::close(fd_);
}

bool OutputFile::Reserve(uint64_t size) {
    if (size == 0)
        return true;
    if (::posix_fallocate(fd_, 0, static_cast<off_t>(size)) == 0)
        return true;
    // Give back whatever part of the space was reserved.
    [[maybe_unused]] const int ignored = ::ftruncate(fd_, 0);
    return false;
}

bool OutputFile::Write(const uint8_t* data, size_t length) {
    while (length > 0) {
        const size_t piece = std::min(length, kWritePiece);
        crc_ = Crc32(crc_, data, piece);
        size_t done = 0;
        while (done < piece) {
            const ssize_t n = ::write(fd_, data + done, piece - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        data += piece;
        length -= piece;
    }
    return true;
}

uint8_t* OutputFile::Map(size_t size) {
    void* base = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (base == MAP_FAILED)
        return nullptr;
    mapped_ = static_cast<uint8_t*>(base);
    mappedSize_ = size;
    return mapped_;
}

void OutputFile::CountAndUnmap(size_t length) {
    if (mapped_ == nullptr)
        return;
    crc_ = Crc32(crc_, mapped_, std::min(length, mappedSize_));
    ::munmap(mapped_, mappedSize_);
    mapped_ = nullptr;
    mappedSize_ = 0;
}

uint8_t* EntryBuffer::Get(size_t size) {
    if (size > kLargest)
        return nullptr;
    if (size > size_) {
        // Grown in steps, so that rising entry sizes do not each allocate anew.
        const size_t grown = std::min(kLargest, std::max(size, size_ * 2));
        bytes_.reset(new (std::nothrow) uint8_t[grown]);
        size_ = bytes_ ? grown : 0;
        if (!bytes_)
            return nullptr;
    }
    return bytes_.get();
}

}  // namespace codec
