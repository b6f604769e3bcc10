#pragma once

#include <QString>
#include <QStringList>

// linkstart's command line is keys "|||" mode: the keys one text, several separated by
// ",", and the mode "true" (a name must equal a key) or "false" (a name must contain a
// key). Every file, then every sub-folder, of the `files` folder beside the program is
// opened once for each key its name matches.
//
// The name of a file or folder is its name cut before its last "." and lowercased; keys
// are lowercased as well, so a key matches whatever letter case the name was given.
namespace linkstart {

// The name after the last "/" of `FilePathFileName`, cut before its last "." when it
// holds one (".profile" gives "", "a.b.c" gives "a.b").
QString GetFileNameNoExt(const QString& FilePathFileName);

// Whether the name `sbox` matches the one key `skey` under the mode `pd`. An empty name
// contains nothing, not even the empty key.
bool NameMatches(const QString& sbox, const QString& skey, const QString& pd);

// Opens `spath` when its name `sbox` matches the one key `skey` under the mode `pd`.
void ssopen(const QString& sbox, const QString& skey, const QString& spath, const QString& pd);

// Splits the key text `skey` at "," (empty parts kept) and calls ssopen once per key.
void sopen(const QString& sbox, const QString& skey, const QString& spath, const QString& pd);

// The paths of the plain files of `folder` (hidden ones, whose names begin with ".", left
// out), then of its sub-folders whose names do not begin with ".", each group in the order
// the file system lists it. A missing folder has none.
QStringList Candidates(const QString& folder);

// Hands the name and path of each candidate of `folder` to sopen, with the key text
// lowercased.
void OpenMatchesInFolder(const QString& folder, const QString& keyText, const QString& mode);

// The whole run for the command text `commandLine` from the program folder `programFolder`:
// a text without "|||" opens nothing.
void RunLinkstart(const QString& commandLine, const QString& programFolder);

}  // namespace linkstart
