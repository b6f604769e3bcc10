#pragma once

#include <unistd.h>

#include <cerrno>

namespace platform {

// An open file or folder descriptor that closes itself unless its close is asked for (and
// checked) first.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Some file systems (network ones) report a failed write only here.
    bool close(int* error) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) == 0)
            return true;
        *error = errno;
        return false;
    }

private:
    int fd_;
};

}  // namespace platform
