#include "codec/inflate.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "codec/inflate_tables.h"

namespace codec {

const char* InflateMessage(InflateError error) {
    switch (error) {
        case InflateError::None:
            return "";
        case InflateError::InStreamDepleted:
            return "InStream depleated";
        case InflateError::InvalidBlockSize:
            return "Invalid block size";
        case InflateError::OutStreamOverflow:
            return "OutStream overflow";
        case InflateError::CompressedData:
            return "Error in compressed data";
        case InflateError::StaticTreeOversubscribed:
            return "Static tree: Huffman tree over subscribe";
        case InflateError::DynamicTreeOversubscribed:
            return "Dynamic tree: Huffman tree over subscribe";
        case InflateError::NoLastLength:
            return "Dynamic tree: no last Length";
        case InflateError::TooManyLengths:
            return "Dynamic tree: too many Lengths";
    }
    return "";
}

namespace {

// The fast loop runs while this much input and output room is left: enough for three
// refills, and for two literals plus a 258-byte match with its overshoot.
constexpr ptrdiff_t kFastInputMargin = 32;
constexpr ptrdiff_t kFastOutputMargin = 320;
// The fast copies may write this far past the end of a match.
constexpr size_t kOvershoot = 48;
constexpr unsigned kMaxMatchDeflate = 258;
// The primary table index masks.
constexpr uint64_t kLitLenMask = (1u << kLitLenPrimaryBits) - 1;
constexpr uint64_t kDistMask = (1u << kDistPrimaryBits) - 1;
// The longest distance: codes 30 and 31 reach 65,536 back.
constexpr ptrdiff_t kMaxDistance = 65536;

constexpr uint8_t kCodeLengthOrder[kCodeLengthSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                          11, 4,  12, 3, 13, 2, 14, 1, 15};

#define TARNEVIK_INLINE inline __attribute__((always_inline))
// Marks the rare entries (sub-table pointers, the end of a block, bad codes), so that the
// compiler lays the common path out as one straight run.
#define TARNEVIK_RARE(condition) __builtin_expect(static_cast<bool>(condition), false)

TARNEVIK_INLINE uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

TARNEVIK_INLINE void Copy8(uint8_t* dst, const uint8_t* src) {
    uint64_t v;
    std::memcpy(&v, src, 8);
    std::memcpy(dst, &v, 8);
}

// One 16-byte move: one load and one store on x86-64.
TARNEVIK_INLINE void Copy16(uint8_t* dst, const uint8_t* src) {
    __uint128_t v;
    std::memcpy(&v, src, 16);
    std::memcpy(dst, &v, 16);
}

TARNEVIK_INLINE void Store8(uint8_t* dst, uint64_t v) {
    std::memcpy(dst, &v, 8);
}

TARNEVIK_INLINE uint64_t Mask(unsigned n) {
    return (uint64_t{1} << n) - 1;
}

// The low bits of `v`, as many as the low 8 bits of `n` say (at most 63): what BMI2's
// `bzhi` computes in one instruction. Compilers turn the mask into three instructions
// even where BMI2 is enabled, and the intrinsic cannot be inlined into the shared block
// body, so the BMI2 build writes the instruction itself.
template <bool kBmi2>
TARNEVIK_INLINE uint64_t LowBits(uint64_t v, uint32_t n) {
#if defined(__x86_64__) && defined(__GNUC__)
    if constexpr (kBmi2) {
        uint64_t r;
        asm("bzhi %q2, %1, %0" : "=r"(r) : "rm"(v), "r"(n));
        return r;
    }
#endif
    return v & Mask(static_cast<uint8_t>(n));
}

// The primary table index of the symbol after a literal: the bits that follow the
// literal's code in `saved`, the buffer before the code was dropped. A literal's entry
// holds the code length in bits 0-7 and the primary index bits in bits 8-15, just the
// operand of BMI's `bextr`, which so takes the index in one step beside the shift that
// updates the buffer: one cycle less on the path from one literal to the next.
template <bool kBmi2>
TARNEVIK_INLINE uint64_t IndexAfterLiteral(uint64_t saved, uint64_t bits, uint32_t e) {
#if defined(__x86_64__) && defined(__GNUC__)
    if constexpr (kBmi2) {
        uint64_t r;
        asm("bextr %q2, %1, %0" : "=r"(r) : "r"(saved), "r"(e));
        return r;
    }
#endif
    (void)saved;
    (void)e;
    return bits & Mask(kLitLenPrimaryBits);
}

// The value of a length or distance entry: its base plus the extra bits that followed the
// code in `saved`, the bits before both were dropped.
TARNEVIK_INLINE unsigned ExtraValue(uint32_t e, uint64_t saved) {
    return entry::Value(e) +
           static_cast<unsigned>((saved & Mask(entry::Drop(e))) >> entry::CodeLength(e));
}

// Copies `length` bytes from `distance` back, byte-exact: the source is the repeating
// pattern before `dst`, copied in growing non-overlapping pieces.
inline void CopyExact(uint8_t* dst, size_t distance, size_t length) {
    const uint8_t* src = dst - distance;
    while (length > 0) {
        const size_t n = std::min(length, static_cast<size_t>(dst - src));
        std::memcpy(dst, src, n);
        dst += n;
        length -= n;
    }
}

// One decoding call. Besides decoding, it keeps the input position that a reader taking
// input bytes one at a time, only as a lookup needs them, would have reached: the position
// the Progress event reports. `peak_` is the furthest bit such a reader has asked for;
// the position is that bit count rounded up to whole bytes.
class Decoder {
public:
    Decoder(const uint8_t* in, size_t inLength, uint8_t* out, size_t outLength, bool deflate64,
            InflateOwner* owner)
        : inBegin_(in),
          inEnd_(in + inLength),
          inNext_(in),
          outBegin_(out),
          outEnd_(out + outLength),
          outNext_(out),
          deflate64_(deflate64),
          owner_(owner) {}

    bool Run();
    InflateError error() const { return error_; }
    uint8_t* outNext() const { return outNext_; }
    uint8_t* outEnd() const { return outEnd_; }

private:
    int64_t Consumed(const uint8_t* in, uint64_t overrun, unsigned bitsLeft) const {
        return static_cast<int64_t>((in - inBegin_) + overrun) * 8 - bitsLeft;
    }
    int64_t Consumed() const { return Consumed(inNext_, overrun_, bitsLeft_); }

    // Fills the bit buffer to 56 to 63 bits; past the end of the input, with zeros.
    static TARNEVIK_INLINE void Refill(const uint8_t*& in, const uint8_t* end, uint64_t& overrun,
                                       uint64_t& bits, unsigned& bitsLeft) {
        if (end - in >= 8) {
            bits |= Load64(in) << bitsLeft;
            in += (63 - bitsLeft) >> 3;
            bitsLeft |= 56;
            return;
        }
        while (bitsLeft < 56) {
            if (in < end) {
                bits |= static_cast<uint64_t>(*in++) << bitsLeft;
            } else {
                ++overrun;
            }
            bitsLeft += 8;
        }
    }

    // The header readers: the bits asked for count towards the reported position.
    void Need(unsigned n) {
        peak_ = std::max(peak_, Consumed() + n);
        if (bitsLeft_ < 32)
            Refill(inNext_, inEnd_, overrun_, bitBuffer_, bitsLeft_);
    }
    unsigned GetBits(unsigned n) {
        Need(n);
        const unsigned v = static_cast<unsigned>(bitBuffer_ & Mask(n));
        bitBuffer_ >>= n;
        bitsLeft_ -= n;
        return v;
    }

    bool Fail(InflateError e) {
        error_ = e;
        return false;
    }

    bool StoredBlock();
    bool DynamicTables();
    bool CodesBlock();
    bool CodesBlockPlain();
    bool CodesBlockBmi2();
    template <bool kDeflate64, bool kBmi2>
    TARNEVIK_INLINE bool CodesBlockBody();
    // Where the fast loop stopped: at its margins, at the end of the block, or on bad data.
    enum class FastExit { Margin, EndOfBlock, Failed };
    struct FastState {
        const uint8_t* in;
        uint64_t bits;
        unsigned bitsLeft;
        uint8_t* out;
        unsigned eobBits;  // the end-of-block code's length
        InflateError failure;
    };
    template <bool kDeflate64, bool kBmi2, bool kCheckDistance>
    TARNEVIK_INLINE FastExit FastLoop(FastState& s, const uint8_t* inFastEnd, uint8_t* outFastEnd);
    void ReportProgress();

    const uint8_t* const inBegin_;
    const uint8_t* const inEnd_;
    const uint8_t* inNext_;   // next input byte to load into the bit buffer
    uint64_t overrun_ = 0;    // zero bytes loaded past the end of the input
    uint64_t bitBuffer_ = 0;  // the next bit in the lowest place
    unsigned bitsLeft_ = 0;   // valid bits in the buffer
    int64_t peak_ = 0;
    // Where the fast loop's latest distance lookup stood. Kept in memory rather than in
    // registers, which the loop needs for its own state.
    const uint8_t* distLookupIn_ = nullptr;
    uint32_t distLookupBitsLeft_ = 0;

    uint8_t* const outBegin_;
    uint8_t* const outEnd_;
    uint8_t* outNext_;

    const bool deflate64_;
    InflateOwner* const owner_;
    InflateError error_ = InflateError::None;

    const uint32_t* litLenTable_ = nullptr;
    const uint32_t* distTable_ = nullptr;
    TableShape litLenShape_;
    TableShape distShape_;
    uint32_t litLenStore_[kLitLenTableSize];
    uint32_t distStore_[kDistTableSize];
    uint32_t codeLengthStore_[kCodeLengthTableSize];
};

bool Decoder::Run() {
    for (;;) {
        const unsigned final = GetBits(1);
        const unsigned type = GetBits(2);
        if (type == 0) {
            if (!StoredBlock())
                return false;
        } else if (type == 1) {
            const FixedTables& fixed = GetFixedTables(deflate64_);
            litLenTable_ = fixed.litLen;
            distTable_ = fixed.dist;
            litLenShape_ = fixed.litLenShape;
            distShape_ = fixed.distShape;
            if (!CodesBlock())
                return false;
        } else if (type == 2) {
            if (!DynamicTables())
                return false;
            if (!CodesBlock())
                return false;
        } else {
            return Fail(InflateError::CompressedData);
        }
        ReportProgress();
        if (final)
            return true;
    }
}

void Decoder::ReportProgress() {
    if (owner_ == nullptr)
        return;
    const int64_t pos = (peak_ + 7) / 8;
    owner_->Progress(static_cast<int32_t>(std::min<int64_t>(pos, INT32_MAX)),
                     static_cast<int32_t>(std::min<ptrdiff_t>(inEnd_ - inBegin_, INT32_MAX)));
}

// Format notes: a stored block starts on the next byte boundary; whole bytes already in
// the bit buffer are given back first. LEN and NLEN are 16-bit little-endian, NLEN the
// ones' complement of LEN. A block of LEN 0 is valid (encoders use it to flush).
bool Decoder::StoredBlock() {
    const int64_t inLength = inEnd_ - inBegin_;
    int64_t pos = (Consumed() + 7) / 8;
    if (inLength - pos < 4)
        return Fail(InflateError::InStreamDepleted);
    const uint8_t* p = inBegin_ + pos;
    const unsigned len = p[0] | (p[1] << 8);
    const unsigned nlen = p[2] | (p[3] << 8);
    pos += 4;
    if (len != (~nlen & 0xFFFF))
        return Fail(InflateError::InvalidBlockSize);
    if (inLength - pos < len)
        return Fail(InflateError::InStreamDepleted);
    if (static_cast<size_t>(outEnd_ - outNext_) < len)
        return Fail(InflateError::OutStreamOverflow);
    if (len > 0)
        std::memcpy(outNext_, inBegin_ + pos, len);
    outNext_ += len;
    pos += len;
    inNext_ = inBegin_ + pos;
    overrun_ = 0;
    bitBuffer_ = 0;
    bitsLeft_ = 0;
    peak_ = pos * 8;
    return true;
}

// Format notes: HLIT + 257 literal/length and HDIST + 1 distance code lengths follow,
// coded with the code length code; up to 288 and 32 of them are read, though only 286 and
// 30 can stand in valid data. A repeat (16, 17, 18) may run on from the literal/length
// lengths into the distance lengths; symbol 16 repeats the length before it, which after
// a run of zeros is 0.
bool Decoder::DynamicTables() {
    const unsigned hlit = GetBits(5) + 257;
    const unsigned hdist = GetBits(5) + 1;
    const unsigned hclen = GetBits(4) + 4;

    uint8_t codeLengthLengths[kCodeLengthSymbols] = {};
    for (unsigned i = 0; i < hclen; ++i)
        codeLengthLengths[kCodeLengthOrder[i]] = GetBits(3);
    TableShape clShape;
    if (!BuildHuffmanTable(codeLengthLengths, kCodeLengthSymbols, CodeLengthSymbolEntries(),
                           kCodeLengthPrimaryBits, codeLengthStore_, &clShape)) {
        return Fail(InflateError::DynamicTreeOversubscribed);
    }

    uint8_t lengths[kMaxLitLenSymbols + kMaxDistSymbols];
    const unsigned total = hlit + hdist;
    unsigned n = 0;
    while (n < total) {
        Need(clShape.longest);
        const uint32_t e = codeLengthStore_[bitBuffer_ & Mask(kCodeLengthPrimaryBits)];
        if (e & entry::kExceptional)
            return Fail(InflateError::CompressedData);
        bitBuffer_ >>= entry::Drop(e);
        bitsLeft_ -= entry::Drop(e);
        const unsigned symbol = entry::Value(e);
        if (symbol < 16) {
            lengths[n++] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint8_t value = 0;
        unsigned repeat;
        if (symbol == 16) {
            if (n == 0)
                return Fail(InflateError::NoLastLength);
            value = lengths[n - 1];
            repeat = 3 + GetBits(2);
        } else if (symbol == 17) {
            repeat = 3 + GetBits(3);
        } else {
            repeat = 11 + GetBits(7);
        }
        if (repeat > total - n)
            return Fail(InflateError::TooManyLengths);
        std::memset(lengths + n, value, repeat);
        n += repeat;
    }

    if (!BuildHuffmanTable(lengths, hlit, LitLenSymbolEntries(deflate64_), kLitLenPrimaryBits,
                           litLenStore_, &litLenShape_) ||
        !BuildHuffmanTable(lengths + hlit, hdist, DistSymbolEntries(), kDistPrimaryBits, distStore_,
                           &distShape_)) {
        return Fail(InflateError::DynamicTreeOversubscribed);
    }
    litLenTable_ = litLenStore_;
    distTable_ = distStore_;
    return true;
}

// The fast loop: no bounds checks beyond the margins, word copies. The table entry of the
// next symbol is looked up before the current match is copied, so that the two overlap,
// and `bitsLeft` is lowered by whole entries: only its low 8 bits count. It runs while
// `in` and `out` stay below `inFastEnd` and `outFastEnd`. Without `kCheckDistance` it
// trusts every distance to stay inside the output: only for output 64 KiB in.
template <bool kDeflate64, bool kBmi2, bool kCheckDistance>
TARNEVIK_INLINE Decoder::FastExit Decoder::FastLoop(FastState& s, const uint8_t* const inFastEnd,
                                                    uint8_t* const outFastEnd) {
    const uint32_t* const lt = litLenTable_;
    const uint32_t* const dt = distTable_;
    const uint8_t* in = s.in;
    uint64_t bits = s.bits;
    unsigned bitsLeft = s.bitsLeft;
    uint8_t* out = s.out;
    FastExit exit = FastExit::Margin;

    auto refill = [&] {
        bits |= Load64(in) << static_cast<uint8_t>(bitsLeft);
        in += 7 - ((bitsLeft >> 3) & 7);
        bitsLeft |= 56;
    };
    auto consume = [&](uint32_t e) {
        bits >>= static_cast<uint8_t>(e);
        bitsLeft -= e;
    };
    auto extra = [](uint32_t e, uint64_t saved) {
        return (e >> 16) +
               static_cast<uint32_t>(LowBits<kBmi2>(saved, e) >> static_cast<uint8_t>(e >> 8));
    };

    refill();
    uint32_t e = lt[bits & kLitLenMask];
    do {
        uint64_t saved = bits;
        consume(e);
        if (e & entry::kLiteral) {
            // Up to two more literals fit in the bits of one refill, with a longest
            // length and the distance lookup after them; one in Deflate64, whose
            // lengths can take 31 bits.
            uint32_t lit = e >> 16;
            e = lt[IndexAfterLiteral<kBmi2>(saved, bits, e)];
            saved = bits;
            consume(e);
            *out++ = static_cast<uint8_t>(lit);
            if (e & entry::kLiteral) {
                lit = e >> 16;
                e = lt[IndexAfterLiteral<kBmi2>(saved, bits, e)];
                if (kDeflate64) {
                    refill();
                    *out++ = static_cast<uint8_t>(lit);
                    continue;
                }
                saved = bits;
                consume(e);
                *out++ = static_cast<uint8_t>(lit);
                if (e & entry::kLiteral) {
                    lit = e >> 16;
                    e = lt[IndexAfterLiteral<kBmi2>(saved, bits, e)];
                    refill();
                    *out++ = static_cast<uint8_t>(lit);
                    continue;
                }
            }
        }
        if (TARNEVIK_RARE(e & entry::kExceptional)) {
            if (e & entry::kEndOfBlock) {
                s.eobBits = entry::Drop(e);
                exit = FastExit::EndOfBlock;
                goto done;
            }
            if (!(e & entry::kSubtable)) {
                s.failure = InflateError::CompressedData;
                goto failed;
            }
            const unsigned primary = entry::Drop(e);
            e = lt[(e >> 16) + LowBits<kBmi2>(bits, (e >> 8) & 0x1F)];
            saved = bits;
            consume(e);
            if (e & entry::kLiteral) {
                const uint32_t lit = e >> 16;
                e = lt[IndexAfterLiteral<kBmi2>(saved, bits, e)];
                refill();
                *out++ = static_cast<uint8_t>(lit);
                continue;
            }
            if (e & entry::kExceptional) {
                if (e & entry::kEndOfBlock) {
                    s.eobBits = primary + entry::Drop(e);
                    exit = FastExit::EndOfBlock;
                    goto done;
                }
                s.failure = InflateError::CompressedData;
                goto failed;
            }
        }
        {
            const uint32_t length = extra(e, saved);
            distLookupIn_ = in;
            distLookupBitsLeft_ = bitsLeft;
            e = dt[bits & kDistMask];
            if (TARNEVIK_RARE(e & entry::kExceptional)) {
                if (!(e & entry::kSubtable)) {
                    s.failure = InflateError::CompressedData;
                    goto failed;
                }
                if (static_cast<uint8_t>(bitsLeft) < 29 + kLitLenPrimaryBits)
                    refill();
                bits >>= kDistPrimaryBits;
                bitsLeft -= kDistPrimaryBits;
                e = dt[(e >> 16) + LowBits<kBmi2>(bits, (e >> 8) & 0x1F)];
                if (e & entry::kExceptional) {
                    s.failure = InflateError::CompressedData;
                    goto failed;
                }
            } else if (static_cast<uint8_t>(bitsLeft) <
                       kDistPrimaryBits + 14 + kLitLenPrimaryBits) {
                refill();
            }
            saved = bits;
            consume(e);
            const size_t distance = extra(e, saved);
            if (kCheckDistance && distance > static_cast<size_t>(out - outBegin_)) {
                s.failure = InflateError::CompressedData;
                goto failed;
            }
            if (kDeflate64 && length > kMaxMatchDeflate) {
                if (length > static_cast<size_t>(outEnd_ - out)) {
                    s.failure = InflateError::OutStreamOverflow;
                    goto failed;
                }
                CopyExact(out, distance, length);
                out += length;
                e = lt[bits & kLitLenMask];
                refill();
                continue;
            }
            uint8_t* dst = out;
            const uint8_t* src = out - distance;
            out += length;
            e = lt[bits & kLitLenMask];
            refill();
            // Each move reads only bytes written before it: 16-byte moves from 16 bytes
            // back, 8-byte ones from 8.
            if (distance >= 16) {
                Copy16(dst, src);
                Copy16(dst + 16, src + 16);
                Copy16(dst + 32, src + 32);
                dst += 48;
                src += 48;
                while (dst < out) {
                    Copy16(dst, src);
                    dst += 16;
                    src += 16;
                }
            } else if (distance >= 8) {
                Copy8(dst, src);
                Copy8(dst + 8, src + 8);
                Copy8(dst + 16, src + 16);
                Copy8(dst + 24, src + 24);
                Copy8(dst + 32, src + 32);
                dst += 40;
                src += 40;
                while (dst < out) {
                    Copy8(dst, src);
                    dst += 8;
                    src += 8;
                }
            } else if (distance == 1) {
                const uint64_t v = 0x0101010101010101ull * *src;
                Store8(dst, v);
                Store8(dst + 8, v);
                Store8(dst + 16, v);
                Store8(dst + 24, v);
                Store8(dst + 32, v);
                dst += 40;
                while (dst < out) {
                    Store8(dst, v);
                    dst += 8;
                }
            } else {
                // Each 8-byte copy gets its first `distance` bytes right.
                Copy8(dst, src);
                dst += distance;
                src += distance;
                do {
                    Copy8(dst, src);
                    dst += distance;
                    src += distance;
                } while (dst < out);
            }
        }
    } while (in <= inFastEnd && out <= outFastEnd);
    goto done;

failed:
    exit = FastExit::Failed;
done:
    s.in = in;
    s.bits = bits;
    s.bitsLeft = bitsLeft;
    s.out = out;
    return exit;
}

// Decodes symbols up to the end-of-block code. The state lives in locals while the block
// is decoded and goes back into the members when it ends.
//
// Only two lookups decide the reported position: the end-of-block lookup, which asks for
// the longest literal/length code, and the last distance lookup of the block, which asks
// for the longest distance code; every other lookup or extra-bits read is followed by a
// lookup asking for more.
template <bool kDeflate64, bool kBmi2>
TARNEVIK_INLINE bool Decoder::CodesBlockBody() {
    const uint32_t* const lt = litLenTable_;
    const uint32_t* const dt = distTable_;

    const uint8_t* in = inNext_;
    const uint8_t* const inEnd = inEnd_;
    uint64_t overrun = overrun_;
    uint64_t bits = bitBuffer_;
    unsigned bitsLeft = bitsLeft_;
    uint8_t* out = outNext_;
    uint8_t* const outBegin = outBegin_;
    uint8_t* const outEnd = outEnd_;
    int64_t lastDistLookup = INT64_MIN / 2;
    int64_t endOfBlockLookup = 0;
    InflateError failure = InflateError::None;

    auto drop = [&](unsigned n) {
        bits >>= n;
        bitsLeft -= n;
    };

    // The fast loop while the margins hold, then the careful loop.
    if (inEnd - in >= kFastInputMargin && outEnd - out >= kFastOutputMargin) {
        const uint8_t* const inFastEnd = inEnd - kFastInputMargin;
        uint8_t* const outFastEnd = outEnd - kFastOutputMargin;
        distLookupIn_ = nullptr;
        FastState s{in, bits, bitsLeft, out, 0, InflateError::None};
        FastExit exit = FastExit::Margin;
        // A distance can reach before the output's start only while fewer bytes than the
        // longest distance have been written; after that the loop leaves the check out.
        if (out - outBegin < kMaxDistance) {
            exit = FastLoop<kDeflate64, kBmi2, true>(s, inFastEnd,
                                                     std::min(outFastEnd, outBegin + kMaxDistance));
        }
        if (exit == FastExit::Margin && s.in <= inFastEnd && s.out <= outFastEnd)
            exit = FastLoop<kDeflate64, kBmi2, false>(s, inFastEnd, outFastEnd);
        in = s.in;
        bits = s.bits;
        bitsLeft = static_cast<uint8_t>(s.bitsLeft);
        out = s.out;
        if (distLookupIn_ != nullptr) {
            lastDistLookup = Consumed(distLookupIn_, 0, static_cast<uint8_t>(distLookupBitsLeft_));
        }
        if (exit == FastExit::Failed) {
            failure = s.failure;
            goto block_failed;
        }
        if (exit == FastExit::EndOfBlock) {
            endOfBlockLookup = Consumed(in, overrun, bitsLeft) - s.eobBits;
            goto block_end;
        }
    }

    // Careful loop: exact bounds, zero bits past the end of the input.
    for (;;) {
        if (bitsLeft < 32)
            Refill(in, inEnd, overrun, bits, bitsLeft);
        uint32_t e = lt[bits & kLitLenMask];
        unsigned primaryDrop = 0;
        if (e & entry::kSubtable) {
            primaryDrop = entry::Drop(e);
            drop(primaryDrop);
            e = lt[entry::Value(e) + (bits & Mask(entry::CodeLength(e)))];
        }
        if (e & entry::kLiteral) {
            if (out == outEnd) {
                failure = InflateError::OutStreamOverflow;
                goto block_failed;
            }
            drop(entry::Drop(e));
            *out++ = entry::LiteralByte(e);
            continue;
        }
        if (e & entry::kExceptional) {
            if (e & entry::kEndOfBlock) {
                endOfBlockLookup = Consumed(in, overrun, bitsLeft) - primaryDrop;
                drop(entry::Drop(e));
                goto block_end;
            }
            failure = InflateError::CompressedData;
            goto block_failed;
        }
        uint64_t saved = bits;
        drop(entry::Drop(e));
        const size_t length = ExtraValue(e, saved);
        if (bitsLeft < 32)
            Refill(in, inEnd, overrun, bits, bitsLeft);
        lastDistLookup = Consumed(in, overrun, bitsLeft);
        e = dt[bits & kDistMask];
        if (e & entry::kSubtable) {
            drop(entry::Drop(e));
            e = dt[entry::Value(e) + (bits & Mask(entry::CodeLength(e)))];
        }
        if (e & entry::kExceptional) {
            failure = InflateError::CompressedData;
            goto block_failed;
        }
        saved = bits;
        drop(entry::Drop(e));
        const size_t distance = ExtraValue(e, saved);
        if (distance > static_cast<size_t>(out - outBegin)) {
            failure = InflateError::CompressedData;
            goto block_failed;
        }
        if (length > static_cast<size_t>(outEnd - out)) {
            failure = InflateError::OutStreamOverflow;
            goto block_failed;
        }
        CopyExact(out, distance, length);
        out += length;
    }

block_end:
    peak_ = std::max({peak_, endOfBlockLookup + static_cast<int64_t>(litLenShape_.longest),
                      lastDistLookup + static_cast<int64_t>(distShape_.longest)});
    inNext_ = in;
    overrun_ = overrun;
    bitBuffer_ = bits;
    bitsLeft_ = bitsLeft;
    outNext_ = out;
    return true;

block_failed:
    outNext_ = out;
    return Fail(failure);
}

// The block decoder is built twice: once for any x86-64 processor and once with BMI's and
// BMI2's variable shifts and bit-field extractions, which shorten the hot path; the
// processor decides at run time. TARNEVIK_INFLATE_PORTABLE_ONLY keeps to the first, so
// that its tests also run on processors that would pick the second.
bool Decoder::CodesBlockPlain() {
    return deflate64_ ? CodesBlockBody<true, false>() : CodesBlockBody<false, false>();
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(TARNEVIK_INFLATE_PORTABLE_ONLY)
__attribute__((target("bmi,bmi2"))) bool Decoder::CodesBlockBmi2() {
    return deflate64_ ? CodesBlockBody<true, true>() : CodesBlockBody<false, true>();
}

bool Decoder::CodesBlock() {
    static const bool bmi2 = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    return bmi2 ? CodesBlockBmi2() : CodesBlockPlain();
}
#else
bool Decoder::CodesBlock() {
    return CodesBlockPlain();
}
#endif

// Bytes after the output position are zero when the call ends, however it ends (a
// Progress handler may throw): the fast copies may have run past the last match.
class TailCleaner {
public:
    explicit TailCleaner(const Decoder& d) : d_(d) {}
    ~TailCleaner() {
        uint8_t* from = d_.outNext();
        const size_t n = std::min(kOvershoot, static_cast<size_t>(d_.outEnd() - from));
        if (n > 0)
            std::memset(from, 0, n);
    }

private:
    const Decoder& d_;
};

}  // namespace

bool Inflate(const uint8_t* in, size_t inLength, uint8_t* out, size_t outLength, bool deflate64,
             InflateOwner* owner, InflateOutcome* outcome) {
    auto decoder = std::make_unique<Decoder>(in, inLength, out, outLength, deflate64, owner);
    bool ok;
    {
        TailCleaner cleaner(*decoder);
        ok = decoder->Run();
    }
    if (outcome != nullptr) {
        outcome->error = decoder->error();
        outcome->written = static_cast<size_t>(decoder->outNext() - out);
    }
    if (!ok && owner != nullptr)
        owner->RaiseError(InflateMessage(decoder->error()));
    return ok;
}

}  // namespace codec
