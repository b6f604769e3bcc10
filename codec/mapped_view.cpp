/*
 * Opens the archive under an exclusive, non-blocking lock and maps read-only shared views of it,
 * each from a 64 KiB-aligned start to the end of the file. OpenExisting must succeed before
 * MapRead. MapRead reuses the current mapping for any span at or after its start, and otherwise
 * MapAt replaces it. Unmap releases only the mapping, while Close also releases the descriptor.
 */
#include "codec/mapped_view.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace codec {

namespace {
constexpr uint64_t kViewAlignment = 65536;
}

bool MappedView::OpenExisting(const QString& path) {
    Close();
    if (path.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // With LOCK_NB, a file already locked elsewhere fails at once instead of waiting, and every
    // failure closes the descriptor so fd_ stays -1.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size <= 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    fileSize_ = static_cast<uint64_t>(st.st_size);
    return true;
}

bool MappedView::MapRead(uint64_t pos, uint64_t length) {
    // Testing length first keeps fileSize_ - length from wrapping, and the comparison avoids
    // overflowing pos + length: a 100-byte file with pos 90 and length 20 fails, since 90 > 80.
    if (fd_ < 0 || length == 0 || length > fileSize_ || pos > fileSize_ - length) {
        Unmap();
        return false;
    }
    // A view reaches to the end of the file: a later span of the same file needs no new
    // mapping.
    if (base_ != nullptr && pos >= mappedStart_) {
        data_ = static_cast<uint8_t*>(base_) + (pos - mappedStart_);
        length_ = static_cast<size_t>(length);
        return true;
    }
    return MapAt(pos, length);
}

bool MappedView::MapAt(uint64_t pos, uint64_t length) {
    Unmap();
    // For example, pos 70000 maps from 65536, and data_ points 4464 bytes into the mapping.
    const uint64_t start = pos & ~(kViewAlignment - 1);
    const uint64_t span = fileSize_ - start;
    // A mapping longer than size_t can express fails here rather than being truncated.
    if (span > SIZE_MAX)
        return false;
    void* base = ::mmap(nullptr, static_cast<size_t>(span), PROT_READ, MAP_SHARED, fd_,
                        static_cast<off_t>(start));
    if (base == MAP_FAILED)
        return false;
    base_ = base;
    mappedStart_ = start;
    mappedLength_ = static_cast<size_t>(span);
    data_ = static_cast<uint8_t*>(base) + (pos - start);
    length_ = static_cast<size_t>(length);
    return true;
}

void MappedView::Unmap() {
    if (base_ != nullptr)
        ::munmap(base_, mappedLength_);
    base_ = nullptr;
    mappedLength_ = 0;
    data_ = nullptr;
    length_ = 0;
}

void MappedView::Close() {
    Unmap();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    fileSize_ = 0;
}

}  // namespace codec
