// Fuzz target of the decoder: every input is decoded by the fast decoder and by the
// step-by-step reference, which must agree in result, message, output and positions; the
// sanitizers watch every read and write.
//
// Input: byte 0 bit 0 chooses Deflate64; bytes 1 and 2 (and bit 1 of byte 0 as the
// 17th bit) give the output size; the rest is the stream.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "codec/inflate.h"
#include "tests/codec/reference_inflate.h"

namespace {

class Recorder : public codec::InflateOwner {
public:
    void RaiseError(const char* message) override {
        ++errors;
        this->message = message;
    }
    void Progress(int32_t pos, int32_t size) override { progress.emplace_back(pos, size); }
    int errors = 0;
    std::string message;
    std::vector<std::pair<int32_t, int32_t>> progress;
};

void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const bool deflate64 = data[0] & 1;
    const size_t outSize = data[1] | data[2] << 8 | (data[0] & 2) << 15;
    const size_t inLength = size - 3;
    // An exact copy, so that any read past the end is caught.
    std::vector<uint8_t> in(data + 3, data + size);

    std::vector<uint8_t> ours(outSize, 0);
    Recorder recorder;
    codec::InflateOutcome outcome;
    const bool ok =
        codec::Inflate(inLength ? in.data() : nullptr, inLength, outSize ? ours.data() : nullptr,
                       outSize, deflate64, &recorder, &outcome);

    std::vector<uint8_t> theirs(outSize, 0);
    const auto ref =
        codectest::ReferenceInflate(inLength ? in.data() : nullptr, inLength,
                                    outSize ? theirs.data() : nullptr, outSize, deflate64);
    Check(ok == ref.ok);
    Check(recorder.errors == (ok ? 0 : 1));
    Check(recorder.message == ref.message);
    Check(outcome.written == ref.written);
    Check(recorder.progress == ref.progress);
    Check(ours == theirs);
    return 0;
}
