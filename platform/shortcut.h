#pragma once

#include <QString>
#include <optional>

namespace platform {

// The target of a shortcut: a symbolic link (its absolute target), or a shell-link file
// copied from another desktop (its local base path and suffix). Nothing when the file
// cannot be read or holds no target.
std::optional<QString> ReadShortcutTarget(const QString& path);

// Decodes the target of a shell-link file held in memory; exposed for tests.
std::optional<QString> ParseShellLink(const QByteArray& data);

}  // namespace platform
