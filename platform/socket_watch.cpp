/*
 * Keeps a kernel epoll set next to members_, a map from each watched socket to what it is watched
 * for. watch adds, changes or drops a socket in both at once, and ready polls the set without
 * waiting. The map decides between adding and changing, and lets a set of one be answered without
 * asking the kernel.
 */
#include "platform/socket_watch.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

SocketWatch::SocketWatch() {
    // On failure fd_ stays negative, and every method then does nothing; EPOLL_CLOEXEC keeps the
    // set from child programs.
    fd_ = epoll_create1(EPOLL_CLOEXEC);
}

SocketWatch::~SocketWatch() {
    if (fd_ >= 0)
        close(fd_);
}

void SocketWatch::watch(int socket, bool read, bool write) {
    if (fd_ < 0)
        return;
    if (!read && !write) {
        if (members_.erase(socket))
            epoll_ctl(fd_, EPOLL_CTL_DEL, socket, nullptr);
        return;
    }
    epoll_event event{};
    event.events = (read ? EPOLLIN : 0u) | (write ? EPOLLOUT : 0u);
    event.data.fd = socket;
    // `added` is true only for a socket new to the map, which chooses EPOLL_CTL_ADD over
    // EPOLL_CTL_MOD.
    const auto [member, added] = members_.insert_or_assign(socket, Interest{read, write});
    if (epoll_ctl(fd_, added ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, socket, &event) != 0) {
        // The kernel's set disagrees (a socket closed without leaving it, its number taken
        // again): it is told the other way.
        if (errno == ENOENT || errno == EEXIST)
            epoll_ctl(fd_, added ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, socket, &event);
    }
}

std::vector<SocketWatch::Ready> SocketWatch::ready() {
    std::vector<Ready> found;
    if (fd_ < 0)
        return found;
    if (members_.size() == 1) {
        const auto& [socket, interest] = *members_.begin();
        found.push_back({socket, interest.read, interest.write, false});
        return found;
    }
    epoll_event events[16];
    int count;
    do {
        // A timeout of 0 never blocks. At most 16 sockets come back per call, and the rest wait
        // for the next call. A call cut by a signal is retried; any other error leaves count
        // negative and the list empty.
        count = epoll_wait(fd_, events, 16, 0);
    } while (count < 0 && errno == EINTR);
    for (int i = 0; i < count; ++i) {
        const unsigned what = events[i].events;
        found.push_back({events[i].data.fd, bool(what & EPOLLIN), bool(what & EPOLLOUT),
                         bool(what & (EPOLLERR | EPOLLHUP))});
    }
    return found;
}

}  // namespace platform
