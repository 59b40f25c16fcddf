#include "DriverRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

bool Shown(const nlohmann::json& screens, const char* name) {
    return screens.contains(name) && screens[name].value("shown", false);
}

// The back key as a phone's: on home it opens the settings, then it closes the top screen through
// that screen's own close button, one screen at a time.
TEST(BackKeyThroughDriver, OpensTheSettingsFromHomeAndClosesTheTopScreen) {
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("zorvik-e2e-back-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    const DriverRun run = DriverRun::Run(dataDir, {"--clock", "1767225600", "--utc-offset", "0"},
                                         "wait 1\n"
                                         "back\n"
                                         "wait 1\n"
                                         "dump screens\n"
                                         "open UIShopping\n"
                                         "wait 1\n"
                                         "back\n"
                                         "wait 1\n"
                                         "dump screens\n"
                                         "back\n"
                                         "wait 1\n"
                                         "dump screens\n");
    std::filesystem::remove_all(dataDir);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json settings = run.Dump("screens", 0);
    const nlohmann::json shopClosed = run.Dump("screens", 1);
    const nlohmann::json allClosed = run.Dump("screens", 2);
    ASSERT_TRUE(settings.is_object() && shopClosed.is_object() && allClosed.is_object()) << run.out;
    EXPECT_TRUE(Shown(settings, "UISetting")) << settings;
    EXPECT_FALSE(Shown(shopClosed, "UIShopping")) << shopClosed;
    EXPECT_TRUE(Shown(shopClosed, "UISetting")) << shopClosed;
    EXPECT_FALSE(Shown(allClosed, "UISetting")) << allClosed;
    EXPECT_TRUE(Shown(allClosed, "UIHome")) << allClosed;
}

} // namespace
