#pragma once

#include <QByteArray>
#include <QString>

#include "engine/net/response_body.h"

namespace engine {

// The text of a fetched body, built while its bytes arrive: what BytesToText gives for all
// the bytes appended, in one pass over them.
//
// A page is nearly always proper UTF-8 of one- to three-byte sequences, and for such bytes
// IsUtf8 and a UTF-8 decoder agree (or the bytes are ASCII, which reads the same in every code
// page of the system): each chunk is checked and decoded together, straight into the text,
// and the bytes are not kept. A sequence cut by the end of a chunk waits for the next one.
// At the first sequence that is not proper, the bytes decoded so far are written back as
// UTF-8 (which gives exactly the bytes they came from) and kept with the rest, and take()
// reads them all by IsUtf8's choice of UTF-8 or GB2312.
class PageText final : public ResponseBody {
public:
    // `recycled` is a text no longer needed whose memory may hold the result: it is used when
    // no one else holds it and its room fits the expected length closely (a page fetched
    // again into the variable that holds the last one), since memory fresh from the system
    // costs more to fill than the decoding itself.
    explicit PageText(QString recycled = {});
    PageText(const PageText&) = delete;
    PageText& operator=(const PageText&) = delete;

    void begin(qsizetype expected) override;
    void append(QByteArrayView bytes) override;

    // The number of bytes appended.
    qsizetype byteCount() const { return bytes_; }
    // The text of all the bytes appended; the object is then empty.
    QString take();

private:
    void makeRoom(qsizetype units);
    void clear();
    void fallBack(qsizetype keptUnits, QByteArrayView held, QByteArrayView chunk);

    QString recycled_;
    QString text_;  // its size is the room; the first length_ units are decoded text
    qsizetype length_ = 0;
    unsigned char cut_[4] = {};  // a sequence cut by the end of the last chunk
    int cutSize_ = 0;
    bool proper_ = true;  // every byte so far was proper UTF-8; else they are all in raw_
    QByteArray raw_;

    qsizetype bytes_ = 0;
};

}  // namespace engine
