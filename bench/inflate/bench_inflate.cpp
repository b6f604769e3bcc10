// Decoding speed of our DEFLATE decoder against zlib and libdeflate, in memory, on 100 MB
// of text and 100 MB of binaries from this machine; and Deflate64 (written by 7z) against
// our own DEFLATE on the same text; and our CRC-32 against zlib's on the text.
// Throughputs in MB/s of output (of input for the CRC-32): higher is better.
#include <libdeflate.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bench/inflate/bench_data.h"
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

// The compressed data of the first entry of a ZIP archive (no data descriptor).
Bytes FirstEntryData(const Bytes& zip, int* method) {
    auto u16 = [&](size_t o) { return static_cast<uint32_t>(zip[o] | zip[o + 1] << 8); };
    auto u32 = [&](size_t o) { return u16(o) | u16(o + 2) << 16; };
    if (zip.size() < 30 || u32(0) != 0x04034b50)
        return {};
    *method = static_cast<int>(u16(8));
    const size_t start = 30 + u16(26) + u16(28);
    const size_t size = u32(18);
    if (start + size > zip.size())
        return {};
    return Bytes(zip.begin() + static_cast<ptrdiff_t>(start),
                 zip.begin() + static_cast<ptrdiff_t>(start + size));
}

// Deflate64 data of `data`, written by 7z in a temporary folder.
Bytes SevenZipDeflate64(const Bytes& data) {
    char folder[] = "/tmp/bench_inflate_XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return {};
    const std::string input = std::string(folder) + "/text.bin";
    const std::string zip = std::string(folder) + "/text.zip";
    {
        std::ofstream f(input, std::ios::binary);
        f.write(reinterpret_cast<const char*>(data.data()),
                static_cast<std::streamsize>(data.size()));
    }
    const std::string command =
        "7z a -tzip -mm=Deflate64 -mx=5 '" + zip + "' '" + input + "' >/dev/null";
    Bytes archive;
    if (std::system(command.c_str()) == 0) {
        std::ifstream f(zip, std::ios::binary);
        archive.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(folder);
    int method = 0;
    Bytes stream = FirstEntryData(archive, &method);
    return method == 9 ? stream : Bytes{};
}

size_t DataLimit() {
    const char* mb = std::getenv("TARNEVIK_BENCH_MB");
    return static_cast<size_t>(mb ? std::atof(mb) * 1e6 : 100e6);
}

}  // namespace

int main() {
    const size_t limit = DataLimit();
    int status = 0;
    const Bytes text = benchdata::Concatenate(benchdata::TextFiles(limit));
    const Bytes binary = benchdata::Concatenate(benchdata::BinaryFiles(limit));
    libdeflate_decompressor* libdeflate = libdeflate_alloc_decompressor();
    Bytes textStream;
    for (const auto& [name, data] : {std::pair{"text", &text}, std::pair{"binary", &binary}}) {
        const Bytes stream = benchdata::RawDeflate(*data);
        if (!CheckOurs(stream, *data, false)) {
            std::fprintf(stderr, "inflate-%s: output differs\n", name);
            status = 1;
            continue;
        }
        Bytes out(data->size(), 0);
        const auto mbps = Throughputs(out.size(), {Ours(stream, out, false), Zlib(stream, out),
                                                   Libdeflate(libdeflate, stream, out)});
        if (data == &text)
            textStream = stream;
        benchdata::Report(std::string("inflate-") + name, mbps[0], mbps[1], "MB/s");
        benchdata::Report(std::string("inflate-") + name + "-libdeflate", mbps[0], mbps[2], "MB/s");
    }
    libdeflate_free_decompressor(libdeflate);

    const Bytes stream64 = SevenZipDeflate64(text);
    if (stream64.empty() || !CheckOurs(stream64, text, true)) {
        std::fprintf(stderr, "inflate64-text: no Deflate64 data from 7z, or output differs\n");
        return 1;
    }
    // Deflate64 against our own DEFLATE on the same text, in turns as above.
    Bytes out(text.size(), 0);
    const auto mbps =
        Throughputs(out.size(), {Ours(stream64, out, true), Ours(textStream, out, false)});
    benchdata::Report("inflate64-text", mbps[0], mbps[1], "MB/s");

    uint32_t ourCrc = 0;
    uint32_t zlibCrc = 0;
    const auto ours = [&] {
        ourCrc = codec::Crc32(0, text.data(), text.size());
        return true;
    };
    const auto zlib = [&] {
        zlibCrc = static_cast<uint32_t>(crc32_z(0, text.data(), text.size()));
        return true;
    };
    const auto crcMbps = Throughputs(text.size(), {ours, zlib});
    if (ourCrc != zlibCrc) {
        std::fprintf(stderr, "crc32: the values differ\n");
        return 1;
    }
    benchdata::Report("crc32", crcMbps[0], crcMbps[1], "MB/s");
    return status;
}
