#include "runtime/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Under CTest (ZORVIK_TEST_HOME names a folder in the build tree) each test gets its own data and
// config folders there, so no test reads or writes the player's, nor another test's.
class OwnFolders : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        const char* root = std::getenv("ZORVIK_TEST_HOME");
        if (root == nullptr || *root == '\0') {
            return;
        }
        std::string name = std::string(test.test_suite_name()) + "." + test.name();
        std::replace(name.begin(), name.end(), '/', '_');
        const std::filesystem::path dir = std::filesystem::path(root) / "tests" / name;
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
};

const bool setUp = [] {
    rt::Log::Setup(false);   // the console as the game prints it by default: plain lines, no debug
    if (const char* root = std::getenv("ZORVIK_TEST_HOME"); root != nullptr && *root != '\0') {
        // An empty HOME in the build tree (checked empty after the run), and no sound or display.
        ::setenv("HOME", (std::filesystem::path(root) / "home").c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new OwnFolders);
    return true;
}();

} // namespace
