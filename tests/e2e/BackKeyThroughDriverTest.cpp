#include "DriverRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

bool Shown(const nlohmann::json& screens, const char* name) {
    return screens.contains(name) && screens[name].value("shown", false);
}

// Runs a script on a fresh data folder of its own, removed after.
DriverRun RunFresh(const std::string& tag, const std::string& script) {
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("zorvik-e2e-" + tag + "-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    DriverRun run = DriverRun::Run(dataDir, {"--clock", "1767225600", "--utc-offset", "0"}, script);
    std::filesystem::remove_all(dataDir);
    return run;
}

// The back key as a phone's: on home it opens the settings, then it closes the top screen through
// that screen's own close button, one screen at a time.
TEST(BackKeyThroughDriver, OpensTheSettingsFromHomeAndClosesTheTopScreen) {
    const DriverRun run = RunFresh("back",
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

// The d-pad walks the highlight down to the lowest button of home (Start: the highlight stops at
// the edge however many presses) and A presses it: the fight begins. A with nothing marked yet
// only marks a button.
TEST(BackKeyThroughDriver, GamepadDpadReachesStartAndAPressesIt) {
    const DriverRun run = RunFresh("pad",
                                   "wait 1\n"
                                   "pad a\n"   // nothing marked yet: A marks, presses nothing
                                   "dump screens\n"
                                   "pad down\npad down\npad down\npad down\npad down\npad down\npad down\n"
                                   "pad a\n"
                                   "wait 3\n"
                                   "dump screens\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json before = run.Dump("screens", 0);
    const nlohmann::json after = run.Dump("screens", 1);
    ASSERT_TRUE(before.is_object() && after.is_object()) << run.out;
    EXPECT_FALSE(Shown(before, "UICombat")) << before;
    EXPECT_TRUE(Shown(after, "UICombat")) << after;
}

} // namespace
