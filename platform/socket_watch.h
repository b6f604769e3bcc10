#pragma once

#include <map>
#include <vector>

namespace platform {

// A set of sockets, each watched for reading, writing or both, behind one file descriptor
// that is readable while any of them is ready: an event loop watches that one descriptor for
// good, and a socket joins, changes or leaves the set without the loop hearing of it. (With
// the toolkit's main loop every notifier switched on or off wakes the loop and rebuilds its
// list, several times in each short request.)
class SocketWatch {
public:
    SocketWatch();
    ~SocketWatch();
    SocketWatch(const SocketWatch&) = delete;
    SocketWatch& operator=(const SocketWatch&) = delete;

    // False when the kernel refused to make the set.
    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Watches `socket` for what is asked; neither takes it out of the set. A socket leaves
    // the set before it is closed.
    void watch(int socket, bool read, bool write);

    struct Ready {
        int socket;
        bool read;
        bool write;
        bool failed;  // closed by the peer or failed: a read or write says what happened
    };
    // The sockets that are ready now; never waits. A set of one socket is not asked: that
    // socket is given as ready for what it is watched for, since the descriptor is readable
    // only when it is, and a read or write that finds nothing to do is no harm to a
    // non-blocking socket (which also makes asking before any notice a cheap try).
    std::vector<Ready> ready();

private:
    struct Interest {
        bool read;
        bool write;
    };

    int fd_ = -1;
    std::map<int, Interest> members_;
};

}  // namespace platform
