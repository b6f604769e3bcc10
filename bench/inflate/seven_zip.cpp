/*
 * Runs the `7z` program as a child process and uses it two ways: to produce a raw Deflate64 stream
 * and to time a full decode-and-check of an archive. For a stream, the data is written to a file,
 * 7z packs it into a ZIP, and the first entry's compressed bytes are cut out of that ZIP's local
 * header.
 */
#include "bench/inflate/seven_zip.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <vector>

extern char** environ;

namespace benchdata {

namespace {

// Runs 7z with `arguments`, its output thrown away; true when it ended with status 0.
bool Run7z(std::vector<std::string> arguments) {
    // The program name goes first in argv. `arguments` is taken by value, so the caller's vector
    // is left unchanged.
    arguments.insert(arguments.begin(), "7z");
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout and stderr both go to /dev/null, so 7z's progress output stays out of the
    // benchmark report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "7z", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The compressed data of the first entry of a ZIP archive (no data descriptor).
Bytes FirstEntryData(const Bytes& zip, int* method) {
    // ZIP fields are little-endian. u32(0) must match the local file header signature.
    auto u16 = [&](size_t o) { return static_cast<uint32_t>(zip[o] | zip[o + 1] << 8); };
    auto u32 = [&](size_t o) { return u16(o) | u16(o + 2) << 16; };
    if (zip.size() < 30 || u32(0) != 0x04034b50)
        return {};
    *method = static_cast<int>(u16(8));
    // The fixed header is 30 bytes, followed by the name and extra field, whose lengths are at
    // offsets 26 and 28. For example, an 8-byte name with no extra field puts the data at 38.
    const size_t start = 30 + u16(26) + u16(28);
    const size_t size = u32(18);
    if (start + size > zip.size())
        return {};
    return Bytes(zip.begin() + static_cast<ptrdiff_t>(start),
                 zip.begin() + static_cast<ptrdiff_t>(start + size));
}

}  // namespace

Bytes SevenZipDeflate64(const Bytes& data, const std::string& folder) {
    const std::string input = folder + "/text.bin";
    const std::string zip = folder + "/text.zip";
    {
        std::ofstream f(input, std::ios::binary);
        f.write(reinterpret_cast<const char*>(data.data()),
                static_cast<std::streamsize>(data.size()));
    }
    if (!Run7z({"a", "-tzip", "-mm=Deflate64", "-mx=5", zip, input}))
        return {};
    std::ifstream f(zip, std::ios::binary);
    const Bytes archive{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    int method = 0;
    Bytes stream = FirstEntryData(archive, &method);
    // Method 9 is Deflate64 in the ZIP format, so any other method yields an empty result.
    return method == 9 ? stream : Bytes{};
}

double SevenZipTestSeconds(const std::string& archive) {
    const double start = Seconds();
    if (!Run7z({"t", "-bd", archive}))
        return -1;
    return Seconds() - start;
}

bool WriteEmptyZip(const std::string& path) {
    // The other 18 bytes are zero: no entries, an empty directory at offset 0, and no comment.
    static const char kEndRecord[22] = {'P', 'K', 5, 6};
    std::ofstream f(path, std::ios::binary);
    f.write(kEndRecord, sizeof kEndRecord);
    return static_cast<bool>(f);
}

}  // namespace benchdata
