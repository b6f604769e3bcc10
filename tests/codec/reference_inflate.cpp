/*
 * Decodes a raw deflate stream, or deflate64 when the flag is set, into a fixed output buffer one
 * step at a time. ReferenceInflate builds a Reference over the two buffers and calls Run once.
 * Blocks reads each block header and hands off to Stored, or to Fixed or Dynamic, which fill the
 * shared lit_ and dist_ tables before Codes decodes symbols with them. Every read goes through
 * NeedBits, GetBits and DropBits over one bit buffer. Any failure stores its text in message_ and
 * unwinds as false, and Run copies that text into the result together with the bytes written so
 * far.
 */
#include "tests/codec/reference_inflate.h"

#include <cstring>

namespace codectest {

namespace {

// Lookup for one Huffman code: both vectors have 2^longest slots, indexed by a code's bits
// reversed, with length 0 in unused slots; shortest and longest bound the code lengths Decode
// tries.
struct Table {
    std::vector<int> length;
    std::vector<int> symbol;
    int shortest = 16;
    int longest = 0;
};

// Positions, in arrival order, of the code-length code lengths read by Dynamic; the 19 entries
// cover symbols 0 to 18.
const int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
// Base length for length symbols 257 to 285, indexed by symbol - 257, with kLenExtra giving the
// extra bits added to it: symbol 265 is 11 plus one bit, so 11 or 12.
const int kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Base distance and extra-bit count for each distance symbol: symbol 4 is 5 plus one bit, so 5 or
// 6.
const int kDistBase[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                           49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                           2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
const int kDistExtra[32] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                            7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};

class Reference {
public:
    Reference(const uint8_t* in, size_t inLength, uint8_t* out, size_t outLength, bool d64)
        : in_(in),
          inLen_(static_cast<int64_t>(inLength)),
          out_(out),
          outLen_(static_cast<int64_t>(outLength)),
          d64_(d64) {}

    ReferenceResult Run() {
        ReferenceResult r;
        r.ok = Blocks(r);
        r.message = message_;
        // written also counts output produced before a failure.
        r.written = static_cast<size_t>(outPos_);
        return r;
    }

private:
    // Appends whole input bytes above the bits held, lowest bit first, until n bits are ready.
    // Past the input's end it feeds zeros but still advances inPos_, so inPos_ can pass inLen_.
    // With n at most 16, count_ stays at most 23 and fits in buffer_.
    void NeedBits(int n) {
        while (count_ < n) {
            const uint32_t byte = inPos_ < inLen_ ? in_[inPos_] : 0;
            buffer_ += byte << count_;
            count_ += 8;
            ++inPos_;
        }
    }
    void DropBits(int n) {
        buffer_ >>= n;
        count_ -= n;
    }
    // An n of 0 returns 0 and consumes nothing.
    int GetBits(int n) {
        NeedBits(n);
        const int v = static_cast<int>(buffer_ & ((1u << n) - 1));
        DropBits(n);
        return v;
    }
    bool Fail(const char* m) {
        message_ = m;
        return false;
    }

    // Builds a canonical Huffman table from per-symbol code lengths, where 0 means unused. left
    // counts the codes still free at each length and fails only when a length is over-used, so an
    // incomplete set is accepted: lengths {1,2,2} give left 2-1=1, then 2-2=0.
    bool Build(const int* lengths, int count, const char* name, Table& t) {
        int counts[17] = {};
        for (int s = 0; s < count; ++s)
            ++counts[lengths[s]];
        // Length 0 marks an unused symbol; it must take no code and must not shift the codes in
        // next.
        counts[0] = 0;
        t.shortest = 16;
        t.longest = 0;
        for (int n = 1; n <= 16; ++n) {
            if (counts[n] == 0)
                continue;
            if (n < t.shortest)
                t.shortest = n;
            t.longest = n;
        }
        int left = 1;
        for (int n = 1; n <= t.longest; ++n) {
            left = left * 2 - counts[n];
            if (left < 0) {
                message_ = std::string(name) + ": Huffman tree over subscribe";
                return false;
            }
        }
        t.length.assign(size_t{1} << t.longest, 0);
        t.symbol.assign(size_t{1} << t.longest, 0);
        int next[17] = {};
        int code = 0;
        // First code of each length is (first code of n-1 plus counts[n-1]) times 2. For lengths
        // {2,1,3,3}, next[1]=0, next[2]=2 and next[3]=6, so symbol 1 gets 0, symbol 0 gets 10, and
        // symbols 2 and 3 get 110 and 111.
        for (int n = 1; n <= t.longest; ++n) {
            code = (code + counts[n - 1]) * 2;
            next[n] = code;
        }
        for (int s = 0; s < count; ++s) {
            const int n = lengths[s];
            if (n == 0)
                continue;
            // Codes arrive highest bit first but the buffer is read lowest bit first, so each code
            // is stored at its bit-reversed value: code 10 of length 2 goes to slot 01.
            int c = next[n]++;
            int reversed = 0;
            for (int i = 0; i < n; ++i) {
                reversed = reversed << 1 | (c & 1);
                c >>= 1;
            }
            t.length[reversed] = n;
            t.symbol[reversed] = s;
        }
        return true;
    }

    // Tries each length from shortest up, masking that many low bits and accepting a slot only
    // when its stored length matches, so a longer code's slot is never taken for a shorter one.
    bool Decode(const Table& t, int& symbol) {
        NeedBits(t.longest);
        for (int n = t.shortest; n <= t.longest; ++n) {
            const uint32_t slot = buffer_ & ((1u << n) - 1);
            if (t.length[slot] == n) {
                symbol = t.symbol[slot];
                DropBits(n);
                return true;
            }
        }
        return Fail("Error in compressed data");
    }

    // Returns whole unused bytes from the bit buffer to the input, then drops the remaining
    // partial byte so the LEN field starts on a byte boundary.
    bool Stored() {
        while (count_ >= 8) {
            --inPos_;
            count_ -= 8;
        }
        buffer_ = 0;
        count_ = 0;
        if (inLen_ - inPos_ < 4)
            return Fail("InStream depleated");
        // LEN and NLEN are little-endian 16-bit values, and NLEN must be LEN's complement: LEN 5
        // needs NLEN 0xFFFA.
        const int len = in_[inPos_] | in_[inPos_ + 1] << 8;
        const int nlen = in_[inPos_ + 2] | in_[inPos_ + 3] << 8;
        inPos_ += 4;
        if (len != (~nlen & 0xFFFF))
            return Fail("Invalid block size");
        if (inLen_ - inPos_ < len)
            return Fail("InStream depleated");
        if (outLen_ - outPos_ < len)
            return Fail("OutStream overflow");
        if (len > 0)
            std::memcpy(out_ + outPos_, in_ + inPos_, static_cast<size_t>(len));
        outPos_ += len;
        inPos_ += len;
        return true;
    }

    bool Dynamic() {
        // hlit is 257..288, hdist 1..32 and hclen 4..19, so lengths below needs at most 320 = 288
        // + 32 entries.
        const int hlit = GetBits(5) + 257;
        const int hdist = GetBits(5) + 1;
        const int hclen = GetBits(4) + 4;
        int clLengths[19] = {};
        for (int i = 0; i < hclen; ++i)
            clLengths[kOrder[i]] = GetBits(3);
        Table cl;
        if (!Build(clLengths, 19, "Dynamic tree", cl))
            return false;
        int lengths[320] = {};
        int n = 0;
        while (n < hlit + hdist) {
            int symbol;
            if (!Decode(cl, symbol))
                return false;
            // Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18
            // writes 11 to 138 zeros; a run may cross from literal lengths into distance lengths.
            if (symbol < 16) {
                lengths[n++] = symbol;
                continue;
            }
            int value = 0;
            int repeat;
            if (symbol == 16) {
                if (n == 0)
                    return Fail("Dynamic tree: no last Length");
                value = lengths[n - 1];
                repeat = 3 + GetBits(2);
            } else if (symbol == 17) {
                repeat = 3 + GetBits(3);
            } else {
                repeat = 11 + GetBits(7);
            }
            if (n + repeat > hlit + hdist)
                return Fail("Dynamic tree: too many Lengths");
            while (repeat--)
                lengths[n++] = value;
        }
        // The first hlit lengths form the literal/length table and the next hdist form the
        // distance table.
        return Build(lengths, hlit, "Dynamic tree", lit_) &&
               Build(lengths + hlit, hdist, "Dynamic tree", dist_);
    }

    // Fixed tables: literals 0-143 get length 8, 144-255 length 9, 256-279 length 7 and 280-287
    // length 8, and each of the 32 distance symbols gets 5 bits.
    void Fixed() {
        int lengths[288];
        for (int s = 0; s < 288; ++s)
            lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        int dl[32];
        for (int& d : dl)
            d = 5;
        Build(lengths, 288, "Static tree", lit_);
        Build(dl, 32, "Static tree", dist_);
    }

    // Decodes literal and length/distance symbols until end-of-block (256), writing straight into
    // out_.
    bool Codes() {
        for (;;) {
            int symbol;
            if (!Decode(lit_, symbol))
                return false;
            if (symbol < 256) {
                if (outPos_ >= outLen_)
                    return Fail("OutStream overflow");
                out_[outPos_++] = static_cast<uint8_t>(symbol);
                continue;
            }
            if (symbol == 256)
                return true;
            if (symbol > 285)
                return Fail("Error in compressed data");
            int length;
            // In deflate64 mode, symbol 285 takes 16 extra bits, giving lengths 3 to 65538 instead
            // of the fixed 258.
            if (symbol == 285 && d64_) {
                length = 3 + GetBits(16);
            } else {
                length = kLenBase[symbol - 257] + GetBits(kLenExtra[symbol - 257]);
            }
            int d;
            if (!Decode(dist_, d))
                return false;
            const int distance = kDistBase[d] + GetBits(kDistExtra[d]);
            // Distances may reach back only to bytes this call has already written.
            if (distance > outPos_)
                return Fail("Error in compressed data");
            if (length > outLen_ - outPos_)
                return Fail("OutStream overflow");
            // Copies one byte at a time so that a distance shorter than the length repeats recent
            // output: distance 1 and length 4 after 'a' write 'aaaa'.
            for (int i = 0; i < length; ++i, ++outPos_)
                out_[outPos_] = out_[outPos_ - distance];
        }
    }

    bool Blocks(ReferenceResult& r) {
        for (;;) {
            const int final = GetBits(1);
            const int type = GetBits(2);
            if (type == 0) {
                if (!Stored())
                    return false;
            } else if (type == 1) {
                Fixed();
                if (!Codes())
                    return false;
            } else if (type == 2) {
                if (!Dynamic() || !Codes())
                    return false;
            } else {
                return Fail("Error in compressed data");
            }
            // inPos_ counts every byte pulled into the bit buffer, including bytes only partly
            // used and zeros padded past the end.
            r.progress.emplace_back(static_cast<int32_t>(inPos_), static_cast<int32_t>(inLen_));
            if (final)
                return true;
        }
    }

    const uint8_t* in_;
    int64_t inLen_;
    uint8_t* out_;
    int64_t outLen_;
    bool d64_;
    int64_t inPos_ = 0;
    int64_t outPos_ = 0;
    // Holds count_ unread bits, with the next bit lowest.
    uint32_t buffer_ = 0;
    int count_ = 0;
    Table lit_;
    Table dist_;
    std::string message_;
};

}  // namespace

ReferenceResult ReferenceInflate(const uint8_t* in, size_t inLength, uint8_t* out, size_t outLength,
                                 bool deflate64) {
    return Reference(in, inLength, out, outLength, deflate64).Run();
}

}  // namespace codectest
