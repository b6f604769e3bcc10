/*
 * Builds benchmark corpora from files as they sit on the machine: the manual-page and program
 * folders packed into in-memory ustar archives, and the Qt Core shared library read whole. TarOf
 * walks a folder through RegularFiles. For each file that fits the byte budget, AppendFile writes
 * a 512-byte header, built with SplitName and Octal, then the contents padded to a whole block.
 * MachineCorpora returns the three corpora in a fixed order, and a corpus with empty data marks a
 * source that was not found.
 */
#include "bench/inflate/machine_corpora.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace benchdata {

namespace fs = std::filesystem;

namespace {

// The ustar block size: headers, padded contents and the end marker are all whole multiples of it.
constexpr size_t kBlock = 512;

// Writes `value` as `width - 1` octal digits and a NUL, as ustar numbers are written.
void Octal(uint8_t* field, size_t width, uint64_t value) {
    field[width - 1] = 0;
    // Digits are written from the last position backward and any digits beyond width - 1 are
    // dropped; e.g. width 8 with mode 0644 gives "0000644" followed by a NUL.
    for (size_t i = width - 1; i-- > 0; value >>= 3)
        field[i] = static_cast<uint8_t>('0' + (value & 7));
}

// Splits `name` into ustar's prefix (up to 155 bytes) and name (up to 100) at a "/".
bool SplitName(const std::string& name, std::string* prefix, std::string* rest) {
    // A name of up to 100 bytes fits the name field alone, with an empty prefix.
    if (name.size() <= 100) {
        prefix->clear();
        *rest = name;
        return true;
    }
    for (size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
        // The first slash that leaves both parts within bounds is used, so the prefix is as short
        // as possible; the slash itself goes into neither field.
        if (slash <= 155 && name.size() - slash - 1 <= 100) {
            *prefix = name.substr(0, slash);
            *rest = name.substr(slash + 1);
            return true;
        }
    }
    return false;
}

// Appends one file's header and contents; false when its name does not fit a header.
bool AppendFile(Bytes& tar, const std::string& name, const fs::path& path, const Bytes& contents) {
    std::string prefix, rest;
    if (!SplitName(name, &prefix, &rest))
        return false;
    struct stat st {};
    // stat supplies mode, owner, group and mtime, while the size written is that of the contents
    // as read.
    if (::stat(path.c_str(), &st) != 0)
        return false;
    uint8_t header[kBlock] = {};
    std::memcpy(header, rest.data(), rest.size());
    Octal(header + 100, 8, st.st_mode & 07777);
    Octal(header + 108, 8, st.st_uid);
    Octal(header + 116, 8, st.st_gid);
    Octal(header + 124, 12, contents.size());
    Octal(header + 136, 12, static_cast<uint64_t>(st.st_mtime));
    // Type flag '0' marks a regular file.
    header[156] = '0';
    // The magic "ustar" with its NUL goes at 257, version "00" at 263 and the prefix at 345, as
    // the ustar layout places them.
    std::memcpy(header + 257, "ustar", 6);
    std::memcpy(header + 263, "00", 2);
    std::memcpy(header + 345, prefix.data(), prefix.size());
    // The checksum counts its own field as blanks.
    std::memset(header + 148, ' ', 8);
    unsigned sum = 0;
    for (uint8_t b : header)
        sum += b;
    // The sum is written as six octal digits and a NUL, and the space at 155 ends the field.
    Octal(header + 148, 7, sum);
    header[155] = ' ';
    tar.insert(tar.end(), header, header + kBlock);
    tar.insert(tar.end(), contents.begin(), contents.end());
    // Pads to the next block boundary; e.g. 1000 bytes gain 24, and an exact multiple gains 0
    // through the outer modulo.
    tar.resize(tar.size() + (kBlock - contents.size() % kBlock) % kBlock, 0);
    return true;
}

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

Bytes TarOf(const std::string& folder, size_t limit) {
    const std::vector<fs::path> files = RegularFiles(folder);
    std::error_code ec;
    // Entries are named relative to the folder's parent, so they begin with the folder's own name,
    // e.g. "man/..." for /usr/share/man.
    const fs::path base = fs::path(folder).parent_path();
    Bytes tar;
    for (const fs::path& file : files) {
        const auto size = fs::file_size(file, ec);
        // The test counts the header, the contents, up to one block of padding and the two-block
        // end, so the archive stays within limit; a file that does not fit is skipped, but later
        // smaller ones can still go in.
        if (ec || tar.size() + kBlock + size + kBlock + 2 * kBlock > limit)
            continue;
        // A file whose name cannot be split, or whose stat fails, is left out, because AppendFile
        // appends nothing in that case.
        AppendFile(tar, fs::relative(file, base).string(), file, ReadFile(file));
    }
    if (!tar.empty())
        tar.resize(tar.size() + 2 * kBlock, 0);  // the end of the archive
    return tar;
}

std::vector<Corpus> MachineCorpora(size_t limit) {
    std::vector<Corpus> corpora;
    corpora.push_back({"man", TarOf("/usr/share/man", limit), "/usr/share/man as one tar"});

    // When no candidate path exists, the data stays empty and the source keeps the bare library
    // name.
    Corpus qt{"qtcore", {}, "libQt6Core.so"};
    for (const char* path :
         {"/usr/lib/x86_64-linux-gnu/libQt6Core.so.6", "/usr/lib/aarch64-linux-gnu/libQt6Core.so.6",
          "/usr/lib/libQt6Core.so.6", "/usr/lib64/libQt6Core.so.6"}) {
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            qt.data = ReadFile(path);
            // canonical resolves the versioned link to the real file, whose path is shown in the
            // skip message.
            qt.source = fs::canonical(path, ec).string();
            break;
        }
    }
    corpora.push_back(std::move(qt));

    corpora.push_back({"bin", TarOf("/usr/bin", limit), "/usr/bin as one tar"});
    return corpora;
}

}  // namespace benchdata
