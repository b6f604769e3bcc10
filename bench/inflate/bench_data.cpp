/*
 * Gathers benchmark input from the machine's own files, and supplies the zlib compression, timer
 * and report line that the inflate benchmarks use. RegularFiles walks one directory tree. Collect
 * merges several roots, sorts the paths and takes them in that order, filtered by a predicate,
 * until a byte budget is met. TextFiles and BinaryFiles are the two budgeted selections built on
 * Collect. Concatenate then joins the chosen files, and RawDeflate compresses the result.
 */
#include "bench/inflate/bench_data.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace benchdata {

namespace fs = std::filesystem;

namespace {

bool IsElf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    // A file shorter than four bytes fails the gcount test, so it is never taken for ELF.
    return in.gcount() == 4 && magic[0] == 0x7f && magic[1] == 'E' && magic[2] == 'L' &&
           magic[3] == 'F';
}

bool IsPlainText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    char head[512];
    in.read(head, sizeof head);
    const auto n = in.gcount();
    // An empty or unopenable file counts as not text; otherwise only the first 512 bytes are
    // checked for a NUL.
    if (n == 0)
        return false;
    return std::none_of(head, head + n, [](char c) { return c == 0; });
}

std::vector<std::string> Collect(const std::vector<std::string>& roots, size_t limit,
                                 bool (*accept)(const fs::path&)) {
    std::vector<fs::path> candidates;
    for (const std::string& root : roots) {
        const std::vector<fs::path> files = RegularFiles(root);
        candidates.insert(candidates.end(), files.begin(), files.end());
    }
    // Sorting after merging makes the choice depend only on path names, so repeated runs on one
    // machine pick the same files.
    std::sort(candidates.begin(), candidates.end());
    std::vector<std::string> files;
    size_t total = 0;
    for (const fs::path& p : candidates) {
        // The budget is checked before adding, so the total can pass limit by one file; e.g. limit
        // 100 MB with 90 MB taken still admits a 20 MB file, giving 110 MB.
        if (total >= limit)
            break;
        std::error_code ec;
        const auto size = fs::file_size(p, ec);
        // Files above a quarter of the budget are skipped, so no single file makes up most of the
        // data.
        if (ec || size == 0 || size > limit / 4 || !accept(p))
            continue;
        files.push_back(p.string());
        total += size;
    }
    return files;
}

}  // namespace

std::vector<fs::path> RegularFiles(const std::string& root) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(
             root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // An iteration error ends the walk and keeps the files found so far instead of throwing.
        if (ec)
            break;
        // is_regular_file follows links, so the symlink test is what leaves out links to regular
        // files.
        if (it->is_regular_file(ec) && !it->is_symlink(ec))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> TextFiles(size_t limit) {
    return Collect({"/usr/include", "/usr/share/doc"}, limit,
                   [](const fs::path& p) { return p.extension() != ".gz" && IsPlainText(p); });
}

std::vector<std::string> BinaryFiles(size_t limit) {
    return Collect({"/usr/bin", "/usr/lib/x86_64-linux-gnu", "/usr/lib"}, limit, IsElf);
}

Bytes Concatenate(const std::vector<std::string>& files) {
    Bytes all;
    for (const std::string& f : files) {
        std::ifstream in(f, std::ios::binary);
        all.insert(all.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
}

Bytes RawDeflate(const Bytes& data, int level) {
    z_stream z{};
    // Window bits -15 select raw deflate with a 32 KB window and no zlib header or trailer.
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is the worst-case output size, so a single Z_FINISH call over the whole input
    // finishes the stream.
    Bytes out(deflateBound(&z, data.size()));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Report(const std::string& name, double ours, double ref, const char* unit,
            const std::string& note) {
    // Seconds get three decimals, throughputs one.
    const int digits = std::string(unit) == "s" ? 3 : 1;
    // %.*f takes its precision from digits. With throughputs, a ratio above 1 means ours is
    // faster; with seconds, a ratio below 1 does.
    std::printf("bench %s: ours=%.*f%s ref=%.*f%s ratio=%.3f%s\n", name.c_str(), digits, ours, unit,
                digits, ref, unit, ours / ref, note.empty() ? "" : (" (" + note + ")").c_str());
    std::fflush(stdout);
}

}  // namespace benchdata
