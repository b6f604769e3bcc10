#pragma once

#include <cstddef>
#include <cstdint>

namespace codec {

// The DEFLATE (RFC 1951) and Deflate64 decoder of the ZIP reader.
//
// One call decodes one entry: from an input span (the entry's compressed data, straight
// from the mapped archive) into an output span of the entry's uncompressed size (the
// reader's buffer, or the output file's mapping for large entries). The whole output span
// is the history window, so Deflate64's 64 KiB distances need nothing extra. Nothing is
// read outside the input span and nothing is written outside the output span.
//
// Leniencies kept on purpose, since archives in the field rely on them:
// - input that ends early reads as zero bits;
// - incomplete code sets, and code sets without any code, are accepted; only bits that match
//   no code fail;
// - literal/length code lengths for 288 symbols and distance code lengths for 32 are read;
//   distance codes 30 and 31 (up to 65,536 back) are valid in both modes;
// - a stream that ends before the output is full succeeds, and bytes after the end of the
//   stream are ignored.
//
// When the call returns, the output holds the decoded bytes and nothing after them: the
// rest of the span is zero, as it is in a freshly created output file.
//
// Why it is fast: a 64-bit bit buffer refilled with one unaligned 8-byte load, tables that
// decode a code with its extra bits in one lookup (sub-tables only for long codes), up to
// three literals per refill, and matches copied in 16- or 8-byte words, allowed to run past
// the match into output that is written later; once 64 KiB are written, no distance can
// reach before the output's start and the loop no longer checks. The careful byte-exact
// path only runs within a few hundred bytes of either end of the spans.

enum class InflateError {
    None,
    InStreamDepleted,           // "InStream depleated"
    InvalidBlockSize,           // "Invalid block size"
    OutStreamOverflow,          // "OutStream overflow"
    CompressedData,             // "Error in compressed data"
    StaticTreeOversubscribed,   // "Static tree: Huffman tree over subscribe"
    DynamicTreeOversubscribed,  // "Dynamic tree: Huffman tree over subscribe"
    NoLastLength,               // "Dynamic tree: no last Length"
    TooManyLengths,             // "Dynamic tree: too many Lengths"
};

// The message of an error, as the reader reports it.
const char* InflateMessage(InflateError error);

// What the decoder tells its owner (the ZIP reader). Both are called synchronously.
class InflateOwner {
public:
    // Once, with the message of the failure, before Inflate returns false.
    virtual void RaiseError(const char* message) = 0;
    // After each block: `pos` counts the input bytes taken into the bit buffer so far (it
    // may run up to 3 bytes past the block's last bit, and past the input's end when the
    // stream ran out); `size` is the input length.
    virtual void Progress(int32_t pos, int32_t size) = 0;

protected:
    ~InflateOwner() = default;
};

struct InflateOutcome {
    InflateError error = InflateError::None;
    size_t written = 0;  // bytes decoded into the output before the end or the failure
};

// Decodes `in` into `out`. Both lengths must stay below 2 GiB. Deflate64 when `deflate64`
// (ZIP method 9). Returns true once the final block has been decoded; on failure the
// output keeps every byte of the literals, matches and stored blocks decoded before the
// one that failed. `owner` may be null.
bool Inflate(const uint8_t* in, size_t inLength, uint8_t* out, size_t outLength, bool deflate64,
             InflateOwner* owner, InflateOutcome* outcome = nullptr);

}  // namespace codec
