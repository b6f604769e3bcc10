#pragma once

#include <QString>

namespace platform {

// The folder of the running executable, without a trailing "/". Every path of the
// system is built from it.
QString ProgramFolder();

// Tests that exercise path building without a copied executable point it elsewhere.
void SetProgramFolderForTesting(const QString& folder);

}  // namespace platform
