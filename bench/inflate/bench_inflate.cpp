// Decoding speed of our DEFLATE decoder against zlib and libdeflate, in memory, on 100 MB
// of text and 100 MB of binaries from this machine; and Deflate64 (written by 7z) against
// our own DEFLATE on the same text. Throughputs in MB/s of output: higher is better.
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

#include "bench/inflate/bench_data.h"
#include "store/inflate.h"

namespace {

using benchdata::Bytes;

constexpr int kRounds = 5;

// Best throughput of a few rounds, in MB/s of output.
double Throughput(size_t outSize, const std::function<bool()>& decode) {
    double best = 1e30;
    for (int i = 0; i < kRounds; ++i) {
        const double start = benchdata::Seconds();
        if (!decode()) {
            std::fprintf(stderr, "decoding failed\n");
            std::exit(1);
        }
        best = std::min(best, benchdata::Seconds() - start);
    }
    return static_cast<double>(outSize) / 1e6 / best;
}

double Ours(const Bytes& stream, Bytes& out, bool deflate64) {
    return Throughput(out.size(), [&] {
        return store::Inflate(stream.data(), stream.size(), out.data(), out.size(), deflate64,
                              nullptr);
    });
}

double Zlib(const Bytes& stream, Bytes& out) {
    return Throughput(out.size(), [&] {
        z_stream z{};
        inflateInit2(&z, -15);
        z.next_in = const_cast<Bytef*>(stream.data());
        z.avail_in = static_cast<uInt>(stream.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        const int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        return rc == Z_STREAM_END;
    });
}

double Libdeflate(const Bytes& stream, Bytes& out) {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    const double r = Throughput(out.size(), [&] {
        size_t actual = 0;
        return libdeflate_deflate_decompress(d, stream.data(), stream.size(), out.data(),
                                             out.size(), &actual) == LIBDEFLATE_SUCCESS;
    });
    libdeflate_free_decompressor(d);
    return r;
}

bool CheckOurs(const Bytes& stream, const Bytes& data, bool deflate64) {
    Bytes out(data.size());
    return store::Inflate(stream.data(), stream.size(), out.data(), out.size(), deflate64,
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
    double oursText = 0;
    for (const auto& [name, data] : {std::pair{"text", &text}, std::pair{"binary", &binary}}) {
        const Bytes stream = benchdata::RawDeflate(*data);
        if (!CheckOurs(stream, *data, false)) {
            std::fprintf(stderr, "inflate-%s: output differs\n", name);
            status = 1;
            continue;
        }
        Bytes out(data->size(), 0);
        const double ours = Ours(stream, out, false);
        const double zlib = Zlib(stream, out);
        const double libdeflate = Libdeflate(stream, out);
        if (data == &text)
            oursText = ours;
        benchdata::Report(std::string("inflate-") + name, ours, zlib, "MB/s");
        benchdata::Report(std::string("inflate-") + name + "-libdeflate", ours, libdeflate, "MB/s");
    }

    const Bytes stream64 = SevenZipDeflate64(text);
    if (stream64.empty() || !CheckOurs(stream64, text, true)) {
        std::fprintf(stderr, "inflate64-text: no Deflate64 data from 7z, or output differs\n");
        return 1;
    }
    Bytes out(text.size(), 0);
    benchdata::Report("inflate64-text", Ours(stream64, out, true), oursText, "MB/s");
    return status;
}
