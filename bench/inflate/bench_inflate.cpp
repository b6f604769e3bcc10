// Decoding speed of our DEFLATE decoder against zlib and libdeflate, in memory: on 100 MB
// of text and 100 MB of binaries from this machine, compressed by zlib at level 6; and on
// files as a user has them (the manual pages as one tar, the Qt Core library, the programs
// folder as one tar), compressed by zlib at levels 1, 6 and 9. Deflate64 (written by 7z)
// against 7-Zip's own decoder (`7z t`, its start-up taken off), and our CRC-32 against
// libdeflate's. Throughputs in MB/s of output (of input for the CRC-32): higher is better.
// Every decoder's output is checked before anything is timed.
#include <libdeflate.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/inflate/bench_data.h"
#include "bench/inflate/machine_corpora.h"
#include "bench/inflate/seven_zip.h"
#include "codec/crc32.h"
#include "codec/inflate.h"

namespace {

using benchdata::Bytes;

constexpr int kRounds = 7;

// Best throughput of each decoder, in MB/s of output. The decoders take turns round by
// round, so that a slow spell of the machine does not fall on one of them alone.
std::vector<double> Throughputs(size_t outSize,
                                const std::vector<std::function<bool()>>& decoders) {
    std::vector<double> best(decoders.size(), 1e30);
    for (int round = 0; round < kRounds; ++round) {
        for (size_t d = 0; d < decoders.size(); ++d) {
            const double start = benchdata::Seconds();
            if (!decoders[d]()) {
                std::fprintf(stderr, "decoding failed\n");
                std::exit(1);
            }
            best[d] = std::min(best[d], benchdata::Seconds() - start);
        }
    }
    std::vector<double> mbps;
    for (double t : best)
        mbps.push_back(static_cast<double>(outSize) / 1e6 / t);
    return mbps;
}

std::function<bool()> Ours(const Bytes& stream, Bytes& out, bool deflate64) {
    return [&stream, &out, deflate64] {
        return codec::Inflate(stream.data(), stream.size(), out.data(), out.size(), deflate64,
                              nullptr);
    };
}

std::function<bool()> Zlib(const Bytes& stream, Bytes& out) {
    return [&stream, &out] {
        z_stream z{};
        inflateInit2(&z, -15);
        z.next_in = const_cast<Bytef*>(stream.data());
        z.avail_in = static_cast<uInt>(stream.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        const int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        return rc == Z_STREAM_END;
    };
}

std::function<bool()> Libdeflate(libdeflate_decompressor* d, const Bytes& stream, Bytes& out) {
    return [d, &stream, &out] {
        size_t actual = 0;
        return libdeflate_deflate_decompress(d, stream.data(), stream.size(), out.data(),
                                             out.size(), &actual) == LIBDEFLATE_SUCCESS;
    };
}

bool CheckOurs(const Bytes& stream, const Bytes& data, bool deflate64) {
    Bytes out(data.size());
    return codec::Inflate(stream.data(), stream.size(), out.data(), out.size(), deflate64,
                          nullptr) &&
           out == data;
}

size_t DataLimit() {
    const char* mb = std::getenv("TARNEVIK_BENCH_MB");
    return static_cast<size_t>(mb ? std::atof(mb) * 1e6 : 100e6);
}

const std::string kZlibNote = std::string("ref: zlib ") + ZLIB_VERSION;
const std::string kLibdeflateNote = std::string("ref: libdeflate ") + LIBDEFLATE_VERSION_STRING;

// Decodes `stream` with ours, zlib and libdeflate, checks that each gives `data`, then
// reports the three throughputs as `<name>` (against zlib) and `<name>-libdeflate`.
bool Compare(const std::string& name, const Bytes& stream, const Bytes& data,
             libdeflate_decompressor* libdeflate) {
    Bytes out(data.size(), 0);
    const std::vector<std::function<bool()>> decoders = {
        Ours(stream, out, false), Zlib(stream, out), Libdeflate(libdeflate, stream, out)};
    for (const auto& decode : decoders) {
        std::fill(out.begin(), out.end(), 0);
        if (!decode() || out != data) {
            std::fprintf(stderr, "%s: a decoder's output differs from the data\n", name.c_str());
            return false;
        }
    }
    const auto mbps = Throughputs(out.size(), decoders);
    benchdata::Report(name, mbps[0], mbps[1], "MB/s", kZlibNote);
    benchdata::Report(name + "-libdeflate", mbps[0], mbps[2], "MB/s", kLibdeflateNote);
    return true;
}

// Deflate64: ours decoding and checking the CRC-32, as `7z t` does, against `7z t` of the
// same archive, less `7z t` of an empty archive (the program's start-up and end).
bool CompareDeflate64(const Bytes& text) {
    char folder[] = "/tmp/bench_inflate_XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return false;
    const std::string archive = std::string(folder) + "/text.zip";
    const std::string empty = std::string(folder) + "/empty.zip";
    const Bytes stream = benchdata::SevenZipDeflate64(text, folder);
    bool ok = !stream.empty() && CheckOurs(stream, text, true) && benchdata::WriteEmptyZip(empty) &&
              benchdata::SevenZipTestSeconds(archive) >= 0 &&
              benchdata::SevenZipTestSeconds(empty) >= 0;
    if (!ok) {
        std::fprintf(stderr,
                     "inflate64-text: no Deflate64 data from 7z, 7z t failed, or our "
                     "output differs\n");
    } else {
        Bytes out(text.size(), 0);
        uint32_t crc = 0;
        double best[3] = {1e30, 1e30, 1e30};
        for (int round = 0; round < kRounds && ok; ++round) {
            double start = benchdata::Seconds();
            ok =
                codec::Inflate(stream.data(), stream.size(), out.data(), out.size(), true, nullptr);
            crc = codec::Crc32(0, out.data(), out.size());
            best[0] = std::min(best[0], benchdata::Seconds() - start);
            const double archiveSeconds = benchdata::SevenZipTestSeconds(archive);
            const double emptySeconds = benchdata::SevenZipTestSeconds(empty);
            ok = ok && archiveSeconds >= 0 && emptySeconds >= 0;
            best[1] = std::min(best[1], archiveSeconds);
            best[2] = std::min(best[2], emptySeconds);
        }
        ok = ok && crc == codec::Crc32(0, text.data(), text.size());
        const double mb = static_cast<double>(text.size()) / 1e6;
        if (ok && best[1] > best[2]) {
            benchdata::Report("inflate64-text", mb / best[0], mb / (best[1] - best[2]), "MB/s",
                              "ref: 7-Zip's 7z t of the same archive, its run on an empty archive "
                              "taken off; both decode and check the CRC-32");
        } else {
            std::fprintf(stderr, "inflate64-text: a run failed\n");
            ok = false;
        }
    }
    std::filesystem::remove_all(folder);
    return ok;
}

}  // namespace

int main() {
    const size_t limit = DataLimit();
    int status = 0;
    libdeflate_decompressor* libdeflate = libdeflate_alloc_decompressor();
    const Bytes text = benchdata::Concatenate(benchdata::TextFiles(limit));
    {
        const Bytes binary = benchdata::Concatenate(benchdata::BinaryFiles(limit));
        for (const auto& [name, data] : {std::pair{"text", &text}, std::pair{"binary", &binary}}) {
            if (!Compare(std::string("inflate-") + name, benchdata::RawDeflate(*data), *data,
                         libdeflate)) {
                status = 1;
            }
        }
    }

    for (const benchdata::Corpus& corpus : benchdata::MachineCorpora(limit)) {
        if (corpus.data.empty()) {
            std::fprintf(stderr, "inflate-%s: skipped, %s is missing on this machine\n",
                         corpus.name.c_str(), corpus.source.c_str());
            continue;
        }
        for (int level : {1, 6, 9}) {
            const std::string name = "inflate-" + corpus.name + "-" + std::to_string(level);
            if (!Compare(name, benchdata::RawDeflate(corpus.data, level), corpus.data, libdeflate))
                status = 1;
        }
    }
    libdeflate_free_decompressor(libdeflate);

    if (!CompareDeflate64(text))
        status = 1;

    uint32_t ourCrc = 0;
    uint32_t theirCrc = 0;
    const auto ours = [&] {
        ourCrc = codec::Crc32(0, text.data(), text.size());
        return true;
    };
    const auto theirs = [&] {
        theirCrc = libdeflate_crc32(0, text.data(), text.size());
        return true;
    };
    ours();
    theirs();
    if (ourCrc != theirCrc ||
        ourCrc != static_cast<uint32_t>(crc32_z(0, text.data(), text.size()))) {
        std::fprintf(stderr, "crc32: the values differ\n");
        return 1;
    }
    const auto crcMbps = Throughputs(text.size(), {ours, theirs});
    benchdata::Report("crc32", crcMbps[0], crcMbps[1], "MB/s", kLibdeflateNote);
    return status;
}
