#pragma once

// The messages between a program and its helper (helper_process.h): a length of 8 bytes,
// little-endian, then that many bytes. Header only, so that a helper program can read and
// write them without linking the platform layer and what it needs.

#include <unistd.h>
#include <QByteArray>
#include <QtEndian>
#include <cerrno>

namespace platform {

inline constexpr int kMessageLengthBytes = 8;

inline QByteArray MessageLength(qint64 size) {
    QByteArray length(kMessageLengthBytes, '\0');
    qToLittleEndian<quint64>(static_cast<quint64>(size), length.data());
    return length;
}

inline qint64 MessageLengthOf(const char* bytes) {
    return static_cast<qint64>(qFromLittleEndian<quint64>(bytes));
}

// Blocking reads and writes of whole messages, for the helper's side.
namespace helper {

inline bool ReadFully(int fd, char* data, qint64 size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, data, static_cast<size_t>(size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= got;
    }
    return true;
}

inline bool WriteFully(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, static_cast<size_t>(size));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= put;
    }
    return true;
}

// One message from `fd`; false at the end of the input or on an error.
inline bool ReadMessage(int fd, QByteArray* message) {
    char length[kMessageLengthBytes];
    if (!ReadFully(fd, length, kMessageLengthBytes))
        return false;
    const qint64 size = MessageLengthOf(length);
    if (size < 0 || size > (qint64(1) << 32))
        return false;
    message->resize(static_cast<qsizetype>(size));
    return ReadFully(fd, message->data(), size);
}

inline bool WriteMessage(int fd, const QByteArray& message) {
    const QByteArray length = MessageLength(message.size());
    return WriteFully(fd, length.constData(), length.size()) &&
           WriteFully(fd, message.constData(), message.size());
}

}  // namespace helper
}  // namespace platform
