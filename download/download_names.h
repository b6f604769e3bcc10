#pragma once

#include <QString>

namespace download {

// `path` with "(", i and ")" put before its extension: the folder part (up to and including
// the last "/"), the base name, "(i)", then the extension, which is the text from the last
// "." to the end when that dot stands after the last "/". "/prog/pkg.wfp" with 1 gives
// "/prog/pkg(1).wfp"; "/my.dir/pkg" with 2 gives "/my.dir/pkg(2)". A path that is empty
// after trimming, or that has no "/", gives "".
QString NumberedFileName(const QString& path, int i);

// A size as the shell shows file sizes: "532 bytes", "1.30 KB", "22.9 KB", "2.28 MB"; three
// significant digits, cut (not rounded). `n` is first rounded to the nearest whole number;
// a value that does not fit a signed 32-bit integer gives "".
QString FormatByteSize(double n);

}  // namespace download
