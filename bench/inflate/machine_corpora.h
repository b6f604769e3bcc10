#pragma once

#include <string>
#include <vector>

#include "bench/inflate/bench_data.h"

namespace benchdata {

// Files a user of this machine has, as the decoder meets them: the manual pages folder as
// one tar archive (pages that are themselves gzip files, between tar headers), the Qt Core
// shared library, and the programs folder as one tar archive (at most `limit` bytes of
// archive). Built in memory at bench time from the files on the machine.
struct Corpus {
    std::string name;
    Bytes data;  // empty when the source is missing on this machine
    std::string source;
};

std::vector<Corpus> MachineCorpora(size_t limit);

// A tar archive (POSIX ustar) of the regular files under `folder`, in sorted order, named
// by their paths relative to the folder's parent; files are added while the archive stays
// within `limit` bytes. Symbolic links are left out. Empty when the folder has no files.
Bytes TarOf(const std::string& folder, size_t limit);

}  // namespace benchdata
