#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace engine {

// Where the body of a response goes while it arrives, its content decoding already undone.
// Either call may throw std::bad_alloc.
class ResponseBody {
public:
    // Once, before the first bytes: the length the body will have as far as the server
    // announced it, or -1.
    virtual void begin(qsizetype expected) = 0;
    virtual void append(QByteArrayView bytes) = 0;

protected:
    ~ResponseBody() = default;
};

}  // namespace engine
