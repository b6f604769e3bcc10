#pragma once

#include <QByteArrayView>
#include <functional>
#include <memory>

namespace engine {

// Decodes a response body sent with the Content-Encoding "gzip" (or "x-gzip") or "deflate",
// a slice at a time, as its bytes arrive. "deflate" is meant to be a zlib stream; a raw
// DEFLATE stream, which some servers send instead, is told by its first two bytes (a zlib
// header is a multiple of 31 with method 8) and read too. A gzip member's CRC-32 and length
// are checked. Bytes after the end of the stream make it damaged.
class ContentDecoder {
public:
    enum class Format { Gzip, Deflate };

    explicit ContentDecoder(Format format);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    // Decodes from the start of `input` until at least `budget` bytes have come out (a
    // chunk may pass it by less than 64 KiB), the input is used up, or the stream has ended
    // or failed. Each decoded chunk goes to `out`, in order; `out` returning false stops the
    // decoding as a failure. Returns the number of input bytes taken: the rest is to be
    // given again, with what arrives after it.
    qsizetype decode(QByteArrayView input, qsizetype budget,
                     const std::function<bool(QByteArrayView)>& out);

    // Whether the stream has ended: its last block and (for gzip) its trailer were read.
    bool ended() const;
    // Whether the data was found damaged, or `out` refused a chunk.
    bool failed() const;
    // Whether any input has been given.
    bool started() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
