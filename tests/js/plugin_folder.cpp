#include <gtest/gtest.h>

#include "platform/program_folder.h"

namespace {

// JavaScript is evaluated by the engine plugin of the program folder: these tests take the
// plugin of the built program folder.
class PluginFolder : public ::testing::Environment {
public:
    void SetUp() override { platform::SetProgramFolderForTesting(TARNEVIK_DIST_DIR); }
};

[[maybe_unused]] const auto* const kPluginFolder =
    ::testing::AddGlobalTestEnvironment(new PluginFolder);

}  // namespace
