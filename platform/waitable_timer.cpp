#include "platform/waitable_timer.h"

#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

WaitableTimer::WaitableTimer() {
    // The kernel may defer a sleeping thread's wake-up by its timer slack (50 us by
    // default) to batch wake-ups; a script waits 10 ms before every statement, so that
    // slack would add up. One nanosecond keeps the waits exact.
    static const bool slackSet = prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0;
    (void)slackSet;
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
}

WaitableTimer::~WaitableTimer() {
    if (fd_ >= 0)
        close(fd_);
}

bool WaitableTimer::arm(std::int64_t nanoseconds) {
    if (fd_ < 0)
        return false;
    fired_ = false;
    if (nanoseconds < 1)
        nanoseconds = 1;  // an all-zero it_value would disarm the timer
    itimerspec spec{};
    spec.it_value.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
    spec.it_value.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    return timerfd_settime(fd_, 0, &spec, nullptr) == 0;
}

bool WaitableTimer::expired() {
    if (fired_)
        return true;
    if (fd_ < 0)
        return false;
    std::uint64_t count = 0;
    ssize_t n;
    do {
        n = read(fd_, &count, sizeof count);
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(sizeof count) && count > 0)
        fired_ = true;
    return fired_;
}

}  // namespace platform
