#include "engine/net/content_decoder.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// The size of the chunks handed on: small enough to stay in the cache on its way to the text.
constexpr qsizetype kChunk = qsizetype(64) << 10;

// Whether two bytes open a zlib stream (RFC 1950): method 8 (DEFLATE), a window of at most
// 32 KiB, and a header that is a multiple of 31.
bool IsZlibHeader(unsigned char first, unsigned char second) {
    return (first & 0x0F) == 8 && (first >> 4) <= 7 && ((first << 8) | second) % 31 == 0;
}

}  // namespace

struct ContentDecoder::State {
    Format format;
    z_stream stream{};
    bool initialised = false;
    bool started = false;
    bool ended = false;
    bool failed = false;
    std::vector<unsigned char> chunk = std::vector<unsigned char>(size_t(kChunk));

    ~State() {
        if (initialised)
            inflateEnd(&stream);
    }

    // Opens the stream once its first two bytes are there; false while they are not.
    bool open(QByteArrayView input) {
        int windowBits = 15 + 32;  // gzip, or a zlib stream labelled gzip
        if (format == Format::Deflate) {
            if (input.size() < 2)
                return false;
            const auto* b = reinterpret_cast<const unsigned char*>(input.data());
            windowBits = IsZlibHeader(b[0], b[1]) ? 15 : -15;
        }
        if (inflateInit2(&stream, windowBits) != Z_OK) {
            failed = true;
            return false;
        }
        initialised = true;
        return true;
    }
};

ContentDecoder::ContentDecoder(Format format) : state_(std::make_unique<State>()) {
    state_->format = format;
}

ContentDecoder::~ContentDecoder() = default;

qsizetype ContentDecoder::decode(QByteArrayView input, qsizetype budget,
                                 const std::function<bool(QByteArrayView)>& out) {
    State& s = *state_;
    if (s.failed || input.isEmpty())
        return 0;
    if (s.ended) {
        s.failed = true;  // bytes after the end of the stream
        return 0;
    }
    s.started = true;
    if (!s.initialised && !s.open(input))
        return 0;
    // zlib counts in 32-bit units; a slice never needs more.
    const qsizetype taken = std::min<qsizetype>(input.size(), qsizetype(1) << 30);
    s.stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    s.stream.avail_in = uInt(taken);
    qsizetype produced = 0;
    bool filled = false;  // the last chunk came out whole: more output may be waiting
    while ((s.stream.avail_in > 0 && produced < budget) || (filled && s.stream.avail_in == 0)) {
        s.stream.next_out = s.chunk.data();
        s.stream.avail_out = uInt(kChunk);
        const int code = inflate(&s.stream, Z_NO_FLUSH);
        const qsizetype size = kChunk - qsizetype(s.stream.avail_out);
        produced += size;
        filled = s.stream.avail_out == 0;
        if (size > 0 && !out(QByteArrayView(reinterpret_cast<const char*>(s.chunk.data()), size))) {
            s.failed = true;
            break;
        }
        if (code == Z_STREAM_END) {
            s.ended = true;
            s.failed = s.stream.avail_in > 0;  // bytes after the end of the stream
            break;
        }
        if (code == Z_BUF_ERROR && size == 0)
            break;  // nothing more comes out of this input
        if (code != Z_OK && code != Z_BUF_ERROR) {
            s.failed = true;
            break;
        }
    }
    const qsizetype left = qsizetype(s.stream.avail_in);
    s.stream.next_in = nullptr;
    s.stream.avail_in = 0;
    return taken - left;
}

bool ContentDecoder::ended() const {
    return state_->ended;
}

bool ContentDecoder::failed() const {
    return state_->failed;
}

bool ContentDecoder::started() const {
    return state_->started;
}

}  // namespace engine
