#pragma once

#include <cstdint>

namespace platform {

// A one-shot timer on the monotonic clock whose expiry makes a file descriptor readable,
// so an event loop can sleep until it fires while still handling window events. Each
// timer is its own kernel object: waits that overlap or nest never disturb each other.
class WaitableTimer {
public:
    WaitableTimer();
    ~WaitableTimer();
    WaitableTimer(const WaitableTimer&) = delete;
    WaitableTimer& operator=(const WaitableTimer&) = delete;

    // False when the kernel refused to create the timer.
    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Arms the timer to fire `nanoseconds` from now (relative, at nanosecond precision).
    bool arm(std::int64_t nanoseconds);
    // True once the due time has passed; consumes the expiry notification.
    bool expired();

private:
    int fd_ = -1;
    bool fired_ = false;
};

}  // namespace platform
