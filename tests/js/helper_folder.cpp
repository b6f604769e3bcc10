#include <gtest/gtest.h>

#include "platform/program_folder.h"

namespace {

// JavaScript is evaluated by the helper program of the program folder: these tests take
// the helper of the built program folder.
class HelperFolder : public ::testing::Environment {
public:
    void SetUp() override { platform::SetProgramFolderForTesting(TARNEVIK_DIST_DIR); }
};

[[maybe_unused]] const auto* const kHelperFolder =
    ::testing::AddGlobalTestEnvironment(new HelperFolder);

}  // namespace
