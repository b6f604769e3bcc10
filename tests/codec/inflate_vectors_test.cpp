// Hand-made DEFLATE and Deflate64 streams: every message, the corner cases of the format,
// and the positions reported after each block. Each stream is also decoded by the
// step-by-step reference decoder, which must agree in every detail.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "codec/inflate.h"
#include "tests/codec/reference_inflate.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Progress = std::vector<std::pair<int32_t, int32_t>>;

Bytes FromHex(const std::string& hex) {
    Bytes out;
    std::istringstream in(hex);
    std::string byte;
    while (in >> byte)
        out.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
    return out;
}

class Recorder : public codec::InflateOwner {
public:
    void RaiseError(const char* message) override { messages.emplace_back(message); }
    void Progress(int32_t pos, int32_t size) override { progress.emplace_back(pos, size); }
    std::vector<std::string> messages;
    ::Progress progress;
};

struct Decoding {
    bool ok;
    std::string message;
    size_t written;
    Bytes out;
    Progress progress;
};

// Decodes with ours and with the reference; fails the test when they differ.
Decoding DecodeBoth(const Bytes& in, size_t outSize, bool deflate64) {
    Recorder recorder;
    codec::InflateOutcome outcome;
    Decoding run;
    run.out.assign(outSize, 0);
    run.ok = codec::Inflate(in.data(), in.size(), run.out.data(), outSize, deflate64, &recorder,
                            &outcome);
    run.written = outcome.written;
    run.progress = recorder.progress;
    EXPECT_EQ(recorder.messages.size(), run.ok ? 0u : 1u);
    if (!recorder.messages.empty())
        run.message = recorder.messages.front();

    Bytes refOut(outSize, 0);
    const auto ref =
        codectest::ReferenceInflate(in.data(), in.size(), refOut.data(), outSize, deflate64);
    EXPECT_EQ(run.ok, ref.ok);
    EXPECT_EQ(run.message, ref.message);
    EXPECT_EQ(run.written, ref.written);
    EXPECT_EQ(run.progress, ref.progress);
    EXPECT_TRUE(run.out == refOut) << "output differs from the reference";
    return run;
}

struct Vector {
    const char* name;
    const char* hex;
    bool deflate64;
    size_t outSize;
    const char* message;     // "" for success
    std::string output;      // the decoded bytes (the rest of the output stays zero)
    Progress progress = {};  // checked when not empty
};

// Fixed-code streams below: BFINAL, BTYPE, then codes (literal 'a' is 8 bits 10010001,
// length code 285 is 8 bits 11000101, distance code 0 is 5 bits 00000, end of block is
// 7 bits 0000000), packed from the lowest bit of each byte.
const Vector kVectors[] = {
    {"final fixed block with only end of block", "03 00", false, 0, "", "", {{2, 2}}},
    {"empty final stored block", "01 00 00 FF FF", false, 0, "", "", {{5, 5}}},
    {"stored block", "01 03 00 FC FF 61 62 63", false, 3, "", "abc", {{8, 8}}},
    {"stored block with bad NLEN", "01 03 00 FC FE 61 62 63", false, 3, "Invalid block size", ""},
    {"stored LEN beyond the input", "01 05 00 FA FF 61 62", false, 5, "InStream depleated", ""},
    {"stored header cut short", "01 05 00", false, 5, "InStream depleated", ""},
    {"no input at all", "", false, 5, "InStream depleated", ""},
    {"block type 3", "07", false, 5, "Error in compressed data", ""},
    {"block type 3 after a block", "02 0E", false, 5, "Error in compressed data", ""},
    // The end-of-block code lies partly past the input: zero bits complete it; the
    // position runs past the input's end.
    {"input ends inside a code", "03", false, 0, "", "", {{2, 1}}},
    // Fixed 'a' (not final), then a final stored block "b" on the next byte boundary.
    {"fixed then stored", "4A 04 04 01 00 FE FF 62", false, 2, "", "ab", {{3, 8}, {8, 8}}},
    {"nine-bit literal", "FB 0F 00", false, 1, "", "\xff"},
    // 'x', length 10 (code 264), distance 1: the last byte eleven times in all.
    {"distance 1 length 10", "AB 40 00 00", false, 11, "", std::string(11, 'x')},
    // 'x', length 3, distance 2: one byte back is all there is.
    {"distance too far back", "AB 00 42 00", false, 10, "Error in compressed data", "x"},
    // 'a', code 284 with extra bits 11111: 227 + 31 = 258 in both modes.
    {"code 284 at its longest", "4B 1C F9 00 00", false, 259, "", std::string(259, 'a')},
    {"code 284 at its longest, Deflate64", "4B 1C F9 00 00", true, 259, "", std::string(259, 'a')},
    // 'a', code 285, distance 1: 258 bytes in DEFLATE.
    {"code 285", "4B 1C 05 00", false, 259, "", std::string(259, 'a')},
    // 'a', code 285 with 16 extra bits all 1, distance 1: 3 + 65535 = 65,538 bytes.
    {"code 285 with 16 extra bits, Deflate64", "4B 1C FD FF 07 00", true, 65539, "",
     std::string(65539, 'a')},
    // The same bits in DEFLATE: 285 is 258 with no extra bits, and the 1-bits that follow
    // read as distance code 31, far beyond the one byte written.
    {"code 285 stream read as DEFLATE", "4B 1C FD FF 07 00", false, 65539,
     "Error in compressed data", "a"},
    {"literal/length symbol 286", "4B 1C 03", false, 10, "Error in compressed data", "a"},
    // "abc", then length 5 at distance 3: the match does not fit in 6 bytes and nothing
    // of it is written.
    {"match overflows the output", "4B 4C 4A 06 23 00", false, 6, "OutStream overflow", "abc"},
    {"match fits the output exactly", "4B 4C 4A 06 23 00", false, 8, "", "abcabcab"},
    {"literal overflows the output", "4B 4C 4A 06 00", false, 2, "OutStream overflow", "ab"},
    {"stored block overflows the output", "01 03 00 FC FF 61 62 63", false, 2, "OutStream overflow",
     ""},
    {"stream shorter than the output", "4B 4C 4A 06 00", false, 10, "", "abc"},
    // Dynamic headers: HLIT 257, HDIST 1, HCLEN 4 (lengths of 16, 17, 18, 0), then the
    // code length code and the lengths it codes.
    {"first code length repeats the previous one", "05 00 02 24", false, 10,
     "Dynamic tree: no last Length", ""},
    {"code length repeat runs past HLIT + HDIST", "05 00 80 E4 FF 1F", false, 10,
     "Dynamic tree: too many Lengths", ""},
    {"code length code over-subscribed", "05 00 92 00", false, 10,
     "Dynamic tree: Huffman tree over subscribe", ""},
    {"literal/length code over-subscribed", "05 C0 81 00 00 00 00 00 10 FC 57 03", false, 10,
     "Dynamic tree: Huffman tree over subscribe", ""},
    // An incomplete literal/length code ('a' in 2 bits, end of block in 1 bit, no distance
    // code at all) decodes, and the unused 2-bit code 11 is an error.
    {"incomplete code", "05 C0 01 09 00 00 00 80 A0 AD FD 3F 21 05", false, 10, "", "aa"},
    {"incomplete code, unused bits", "05 C0 01 09 00 00 00 80 A0 AD FD 3F 21 0D", false, 10,
     "Error in compressed data", "a"},
};

TEST(InflateVectors, EachStreamGivesItsResultMessageAndPositions) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.name);
        const Decoding run = DecodeBoth(FromHex(v.hex), v.outSize, v.deflate64);
        EXPECT_EQ(run.ok, std::string(v.message).empty());
        EXPECT_EQ(run.message, v.message);
        EXPECT_EQ(run.written, v.output.size());
        Bytes expected(v.output.begin(), v.output.end());
        expected.resize(v.outSize, 0);
        EXPECT_TRUE(run.out == expected);
        if (!v.progress.empty()) {
            EXPECT_EQ(run.progress, v.progress);
        }
    }
}

// Bits in stream order, for streams too long to write out in hex.
class BitWriter {
public:
    void Put(uint32_t value, int n) {
        for (int i = 0; i < n; ++i)
            PushBit((value >> i) & 1);
    }
    void Code(uint32_t code, int n) {  // Huffman codes go most significant bit first
        for (int i = n - 1; i >= 0; --i)
            PushBit((code >> i) & 1);
    }
    void FixedLiteral(uint8_t b) { b < 144 ? Code(0x30 + b, 8) : Code(0x190 + b - 144, 9); }
    void FixedSymbol(int s) { s < 280 ? Code(s - 256, 7) : Code(0xC0 + s - 280, 8); }
    void AlignToByte() {
        while (bits_ % 8)
            PushBit(0);
    }
    void Stored(const Bytes& data, bool final) {
        Put(final, 1);
        Put(0, 2);
        AlignToByte();
        Put(static_cast<uint32_t>(data.size()), 16);
        Put(static_cast<uint32_t>(~data.size()) & 0xFFFF, 16);
        for (uint8_t b : data)
            Put(b, 8);
    }
    const Bytes& bytes() const { return bytes_; }

private:
    void PushBit(uint32_t bit) {
        if (bits_ % 8 == 0)
            bytes_.push_back(0);
        bytes_.back() |= static_cast<uint8_t>(bit << (bits_ % 8));
        ++bits_;
    }
    Bytes bytes_;
    size_t bits_ = 0;
};

Bytes Pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return b;
}

// Distance codes 30 and 31 reach up to 64 KiB back, in DEFLATE as in Deflate64.
TEST(InflateVectors, DistanceCodes30And31ReachBack64KiBInBothModes) {
    const Bytes history = Pattern(65536);
    for (bool deflate64 : {false, true}) {
        BitWriter w;
        w.Stored(Bytes(history.begin(), history.begin() + 65535), false);
        w.Stored(Bytes(history.begin() + 65535, history.end()), false);
        w.Put(1, 1);
        w.Put(1, 2);
        w.FixedSymbol(257);  // length 3
        w.Code(30, 5);       // 32769 + 14 extra bits
        w.Put(0, 14);
        w.FixedSymbol(257);
        w.Code(31, 5);  // 49153 + 16383 = 65536
        w.Put(16383, 14);
        w.FixedSymbol(256);
        const Decoding run = DecodeBoth(w.bytes(), 65536 + 6, deflate64);
        ASSERT_TRUE(run.ok) << run.message;
        Bytes expected = history;
        for (size_t i = 0; i < 3; ++i)
            expected.push_back(history[65536 - 32769 + i]);
        for (size_t i = 0; i < 3; ++i)
            expected.push_back(expected[65539 - 65536 + i]);
        EXPECT_TRUE(run.out == expected);
        EXPECT_EQ(run.progress.size(), 3u);
    }
}

// A long Deflate64 match that overlaps itself, and one that overflows: the overflowing
// match writes nothing.
TEST(InflateVectors, LongDeflate64MatchesCopyExactly) {
    BitWriter w;
    w.Put(1, 1);
    w.Put(1, 2);
    for (uint8_t b : {'x', 'y', 'z'})
        w.FixedLiteral(b);
    w.FixedSymbol(285);
    w.Put(40000 - 3, 16);  // length 40000
    w.Code(2, 5);          // distance 3
    w.FixedSymbol(256);
    Bytes expected;
    for (int i = 0; i < 40003; ++i)
        expected.push_back("xyz"[i % 3]);

    Decoding run = DecodeBoth(w.bytes(), expected.size(), true);
    ASSERT_TRUE(run.ok) << run.message;
    EXPECT_TRUE(run.out == expected);

    run = DecodeBoth(w.bytes(), expected.size() - 1, true);
    EXPECT_EQ(run.message, "OutStream overflow");
    EXPECT_EQ(run.written, 3u);
}

// The reported position counts the bits each lookup asks for, the longest code of its
// table: after a block whose last match has a 1-bit distance code in a table whose
// longest code has 15 bits, the distance lookup asked for more than the end-of-block
// lookup after it, and so does the following block's end, which asks for fewer still.
TEST(InflateVectors, PositionsCountTheBitsEachLookupAskedFor) {
    for (int literals = 1; literals <= 8; ++literals) {
        SCOPED_TRACE(literals);
        BitWriter w;
        w.Put(0, 1);   // not final
        w.Put(2, 2);   // dynamic
        w.Put(1, 5);   // HLIT 258
        w.Put(1, 5);   // HDIST 2
        w.Put(15, 4);  // HCLEN 19
        // Code length code: symbols 0, 1, 2 and 15 in 2 bits each, in the header's order
        // 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1 15.
        const int clLengths[19] = {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 2};
        for (int l : clLengths)
            w.Put(static_cast<uint32_t>(l), 3);
        // Canonical codes: 0 -> 00, 1 -> 01, 2 -> 10, 15 -> 11.
        auto length = [&](int l) { w.Code(l == 0 ? 0 : l == 1 ? 1 : l == 2 ? 2 : 3, 2); };
        for (int s = 0; s < 257; ++s)
            length(s == 'a' ? 2 : s == 256 ? 1 : 0);
        // Literal/length 257 has 2 bits; distances: 0 in 1 bit, 1 in 15 (incomplete).
        length(2);
        length(1);
        length(15);
        // Literal/length codes: 256 -> 0, 'a' -> 10, 257 -> 11.
        for (int i = 0; i < literals; ++i)
            w.Code(2, 2);
        w.Code(3, 2);  // length 3
        w.Code(0, 1);  // distance 1
        w.Code(0, 1);  // end of block
        w.Put(1, 1);   // final
        w.Put(1, 2);   // fixed
        w.FixedSymbol(256);
        const Decoding run = DecodeBoth(w.bytes(), 64, false);
        EXPECT_TRUE(run.ok) << run.message;
        EXPECT_EQ(run.written, static_cast<size_t>(literals + 3));
        EXPECT_EQ(run.progress.size(), 2u);
    }
}

TEST(InflateVectors, MessagesReadAsTheReaderReportsThem) {
    EXPECT_STREQ(codec::InflateMessage(codec::InflateError::StaticTreeOversubscribed),
                 "Static tree: Huffman tree over subscribe");
    EXPECT_STREQ(codec::InflateMessage(codec::InflateError::InStreamDepleted),
                 "InStream depleated");
}

}  // namespace
