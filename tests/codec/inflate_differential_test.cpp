// Our decoder against zlib's raw inflate: equal output wherever zlib decodes a stream.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "codec/inflate.h"
#include "tests/codec/reference_inflate.h"
#include "tests/codec/zlib_reference.h"

namespace {

using codectest::Bytes;

struct Decoded {
    bool ok;
    codec::InflateOutcome outcome;
    Bytes out;
};

Decoded Decode(const Bytes& stream, size_t outSize, bool deflate64 = false) {
    Decoded d;
    d.out.assign(outSize, 0);
    d.ok = codec::Inflate(stream.data(), stream.size(), d.out.data(), outSize, deflate64, nullptr,
                          &d.outcome);
    return d;
}

struct Source {
    const char* name;
    Bytes data;
};

std::vector<Source> Sources() {
    return {
        {"empty", {}},
        {"one byte", {'x'}},
        {"text", codectest::MakeText(300000, 1)},
        {"binary", codectest::ReadSelfExecutable(400000)},
        {"random", codectest::MakeRandom(70000, 2)},
        {"zeros", Bytes(200000, 0)},
        {"short text", codectest::MakeText(1000, 3)},
    };
}

TEST(InflateDifferential, EveryLevelAndStrategyDecodesLikeZlib) {
    const struct {
        const char* name;
        codectest::DeflateSettings settings;
    } kSettings[] = {
        {"level 0", {0, Z_DEFAULT_STRATEGY, 8, 0}},
        {"level 1", {1, Z_DEFAULT_STRATEGY, 8, 0}},
        {"level 2", {2, Z_DEFAULT_STRATEGY, 8, 0}},
        {"level 3", {3, Z_DEFAULT_STRATEGY, 8, 0}},
        {"level 4", {4, Z_DEFAULT_STRATEGY, 8, 0}},
        {"level 5", {5, Z_DEFAULT_STRATEGY, 8, 0}},
        {"level 6", {6, Z_DEFAULT_STRATEGY, 8, 0}},
        {"level 7", {7, Z_DEFAULT_STRATEGY, 8, 0}},
        {"level 8", {8, Z_DEFAULT_STRATEGY, 8, 0}},
        {"level 9", {9, Z_DEFAULT_STRATEGY, 9, 0}},
        {"fixed only", {6, Z_FIXED, 8, 0}},
        {"huffman only", {6, Z_HUFFMAN_ONLY, 8, 0}},
        {"rle", {6, Z_RLE, 8, 0}},
        {"filtered", {6, Z_FILTERED, 8, 0}},
        {"small blocks", {6, Z_DEFAULT_STRATEGY, 1, 0}},
        {"flushed pieces", {6, Z_DEFAULT_STRATEGY, 8, 7000}},
        {"stored pieces", {0, Z_DEFAULT_STRATEGY, 8, 1000}},
    };
    for (const Source& source : Sources()) {
        for (const auto& s : kSettings) {
            SCOPED_TRACE(std::string(source.name) + ", " + s.name);
            const Bytes stream = codectest::ZlibDeflate(source.data, s.settings);
            const auto reference = codectest::ZlibInflate(stream, source.data.size());
            ASSERT_TRUE(reference.has_value());
            ASSERT_EQ(*reference, source.data);
            const Decoded ours = Decode(stream, source.data.size());
            ASSERT_TRUE(ours.ok) << codec::InflateMessage(ours.outcome.error);
            ASSERT_EQ(ours.outcome.written, source.data.size());
            ASSERT_TRUE(ours.out == source.data);
        }
    }
}

TEST(InflateDifferential, LargerOutputKeepsTheRestZero) {
    const Bytes data = codectest::MakeText(50000, 9);
    const Bytes stream = codectest::ZlibDeflate(data, {});
    for (size_t extra : {1u, 7u, 15u, 16u, 17u, 1000u}) {
        Bytes out(data.size() + extra, 0);
        ASSERT_TRUE(
            codec::Inflate(stream.data(), stream.size(), out.data(), out.size(), false, nullptr));
        EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
        EXPECT_TRUE(std::all_of(out.begin() + static_cast<ptrdiff_t>(data.size()), out.end(),
                                [](uint8_t b) { return b == 0; }))
            << extra;
    }
}

// Damaged streams: whatever zlib still decodes to its end, ours decodes to the same bytes;
// everything else may fail but must stay inside its buffers (the sanitizer build and the
// fuzz targets watch that).
TEST(InflateDifferential, DamagedStreamsDecodeLikeZlibWhereZlibSucceeds) {
    std::mt19937 rng(7);
    const std::vector<Source> sources = Sources();
    int agreed = 0;
    for (int round = 0; round < 3000; ++round) {
        const Source& source = sources[2 + rng() % 3];
        const size_t size = 200 + rng() % 5000;
        const size_t start = rng() % (source.data.size() - size);
        const Bytes data(source.data.begin() + static_cast<ptrdiff_t>(start),
                         source.data.begin() + static_cast<ptrdiff_t>(start + size));
        codectest::DeflateSettings settings;
        settings.level = static_cast<int>(rng() % 10);
        settings.strategy = static_cast<int>(rng() % 5);
        Bytes stream = codectest::ZlibDeflate(data, settings);
        const int flips = 1 + static_cast<int>(rng() % 3);
        for (int f = 0; f < flips; ++f)
            stream[rng() % stream.size()] ^= 1u << (rng() % 8);
        if (rng() % 4 == 0)
            stream.resize(rng() % stream.size());

        const size_t limit = size + 64;
        const auto reference = codectest::ZlibInflate(stream, limit);
        const Decoded ours = Decode(stream, reference ? reference->size() : limit);
        if (!reference)
            continue;
        ++agreed;
        ASSERT_TRUE(ours.ok) << "round " << round << ": "
                             << codec::InflateMessage(ours.outcome.error);
        ASSERT_TRUE(ours.out == *reference) << "round " << round;
    }
    EXPECT_GT(agreed, 100);
}

class ProgressRecorder : public codec::InflateOwner {
public:
    void RaiseError(const char* m) override { message = m; }
    void Progress(int32_t pos, int32_t size) override { progress.emplace_back(pos, size); }
    std::string message;
    std::vector<std::pair<int32_t, int32_t>> progress;
};

// One round against the step-by-step reader: a piece of `size` bytes of `source`, intact,
// damaged or cut, or random bytes; either mode; an output too small or too large.
void CompareWithTheStepByStepReader(std::mt19937& rng, int round, const Source& source,
                                    size_t size) {
    const size_t start = rng() % (source.data.size() - size);
    const Bytes data(source.data.begin() + static_cast<ptrdiff_t>(start),
                     source.data.begin() + static_cast<ptrdiff_t>(start + size));
    Bytes stream;
    if (rng() % 8 == 0) {
        stream = codectest::MakeRandom(rng() % 600, static_cast<uint32_t>(round));
    } else {
        codectest::DeflateSettings settings;
        settings.level = static_cast<int>(rng() % 10);
        settings.strategy = static_cast<int>(rng() % 5);
        settings.flushEvery = rng() % 3 == 0 ? 1 + rng() % 1500 : 0;
        stream = codectest::ZlibDeflate(data, settings);
        const int flips = static_cast<int>(rng() % 3);
        for (int f = 0; f < flips && !stream.empty(); ++f) {
            stream[rng() % stream.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        }
        if (rng() % 5 == 0 && !stream.empty())
            stream.resize(rng() % stream.size());
    }
    const bool deflate64 = rng() % 3 == 0;
    const size_t outSize = rng() % 4 == 0 ? rng() % (size + 1) : size + rng() % 100;

    ProgressRecorder recorder;
    codec::InflateOutcome outcome;
    Bytes ours(outSize, 0);
    const bool ok = codec::Inflate(stream.data(), stream.size(), ours.data(), outSize, deflate64,
                                   &recorder, &outcome);
    Bytes theirs(outSize, 0);
    const auto ref = codectest::ReferenceInflate(stream.data(), stream.size(), theirs.data(),
                                                 outSize, deflate64);
    ASSERT_EQ(ok, ref.ok);
    ASSERT_EQ(recorder.message, ref.message);
    ASSERT_EQ(outcome.written, ref.written);
    ASSERT_EQ(recorder.progress, ref.progress);
    ASSERT_TRUE(ours == theirs);
}

// Against the step-by-step reader on intact, damaged, cut and random streams, in both
// modes and with outputs too small or too large: the same result, message, output and
// Progress positions. Streams are long enough to use the fast loop.
TEST(InflateDifferential, AgreesWithTheStepByStepReaderInEveryDetail) {
    std::mt19937 rng(11);
    const std::vector<Source> sources = Sources();
    for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Source& source = sources[2 + rng() % 3];
        ASSERT_NO_FATAL_FAILURE(CompareWithTheStepByStepReader(rng, round, source, rng() % 4000));
    }
    // Past the first 64 KiB of output, where the fast loop no longer checks distances (the
    // text and the binary: the random source is shorter).
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE("long round " + std::to_string(round));
        const Source& source = sources[2 + rng() % 2];
        ASSERT_NO_FATAL_FAILURE(
            CompareWithTheStepByStepReader(rng, round, source, 66000 + rng() % 60000));
    }
}

// Matches at every short distance, and at the distances where the copy changes its word
// size, before and after the first 64 KiB: a repeating pattern with a changed byte now
// and then, so that the matches come in every length.
TEST(InflateDifferential, EveryShortDistanceCopiesExactly) {
    std::mt19937 rng(5);
    for (size_t period : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                          16, 17, 23, 24, 31, 32, 33, 47, 48, 49, 63, 64, 65, 100}) {
        Bytes data = codectest::MakeRandom(1000, static_cast<uint32_t>(period));
        const Bytes pattern = codectest::MakeRandom(period, static_cast<uint32_t>(period) + 99);
        while (data.size() < 90000) {
            data.push_back(pattern[data.size() % period]);
            if (rng() % 200 == 0)
                data.back() ^= 0x5A;
        }
        for (int level : {1, 6, 9}) {
            SCOPED_TRACE("period " + std::to_string(period) + ", level " + std::to_string(level));
            codectest::DeflateSettings settings;
            settings.level = level;
            const Bytes stream = codectest::ZlibDeflate(data, settings);
            const Decoded ours = Decode(stream, data.size());
            ASSERT_TRUE(ours.ok) << codec::InflateMessage(ours.outcome.error);
            ASSERT_TRUE(ours.out == data);
        }
    }
}

}  // namespace
