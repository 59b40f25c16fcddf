/*
 * Checks how the game treats its data folder: one game at a time may use it, and its permissions
 * are narrowed to the owner. DriverSession keeps a game running between commands, while DriverRun
 * plays a whole script and returns the result, so the first test can start a second game while the
 * first still holds the folder.
 */
#include "DriverRun.h"
#include "DriverSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DataFolderThroughDriver : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = (fs::temp_directory_path() /
                   ("zorvik-e2e-folder-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .string();
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    std::string dataDir;
};

TEST_F(DataFolderThroughDriver, ASecondGameOnTheFolderSaysSoAndTouchesNothing) {
    DriverSession first(dataDir, {});
    ASSERT_TRUE(first.Do("frames 5"));
    ASSERT_TRUE(first.Save().is_object());
    // Taken after the first game has answered, so the store exists. Nothing is sent to that game
    // until both are compared again; the time would also reveal a rewrite with the same bytes.
    const std::string store = ReadAll(fs::path(dataDir) / "prefs.db");
    const auto stamp = fs::last_write_time(fs::path(dataDir) / "prefs.db");

    const DriverRun second = DriverRun::Run(dataDir, {}, "frames 5\ndump save\n");
    EXPECT_EQ(second.status, 5);
    EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
    EXPECT_NE(second.err.find("another game is running"), std::string::npos) << second.err;
    EXPECT_EQ(second.out, "");
    // Compared inside EXPECT_TRUE, so a failure does not print the whole database.
    EXPECT_TRUE(ReadAll(fs::path(dataDir) / "prefs.db") == store);
    EXPECT_EQ(fs::last_write_time(fs::path(dataDir) / "prefs.db"), stamp);

    ASSERT_EQ(first.Close(), 0) << first.ErrorText();
    // The lock goes with the game that held it.
    const DriverRun third = DriverRun::Run(dataDir, {}, "frames 5\n");
    EXPECT_EQ(third.status, 0) << third.err;
}

TEST_F(DataFolderThroughDriver, AFolderOpenToOthersIsClosedUp) {
    ::chmod(dataDir.c_str(), 0777);
    const DriverRun run = DriverRun::Run(dataDir, {}, "frames 5\n");
    EXPECT_EQ(run.status, 0) << run.err;
    struct stat info {};
    ASSERT_EQ(::stat(dataDir.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_NE(run.err.find("now 0700"), std::string::npos) << run.err;
}

} // namespace
