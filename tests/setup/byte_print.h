#pragma once

#include <QByteArray>
#include <ostream>

// File contents in GoogleTest's messages as one escaped text instead of a list of bytes.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"';
    for (const char c : bytes) {
        if (c == '\n') {
            *os << "\\n";
        } else if (c == '\r') {
            *os << "\\r";
        } else if (c == '"' || c == '\\') {
            *os << '\\' << c;
        } else {
            *os << c;
        }
    }
    *os << '"';
}
