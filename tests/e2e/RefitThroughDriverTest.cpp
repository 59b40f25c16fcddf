/*
 * Opens and closes the garage twice in one scripted run on an empty data folder, and checks the
 * screens and the saved data around it. The whole script finishes before the first check, so the
 * assertions read captured dumps and not a live game. A dump is picked by its kind and its
 * position among dumps of that kind, so adding one to the script shifts the index of later ones.
 */
#include "DriverRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr long long kStart = 1767225600;  // 2026-01-01 00:00:00 UTC

// A screen missing from the dump counts as not shown. The contains test must come first, because
// indexing a const json object with an absent key is not allowed.
bool Shown(const nlohmann::json& screens, const char* name) {
    return screens.contains(name) && screens[name].value("shown", false);
}

// A first run opens the garage from the home screen, walks the tabs and modes the tutorial guide
// taps, closes it and is home again; looking around changes nothing that is saved.
TEST(RefitThroughDriver, GarageOpensFromHomeAndClosesBackWithTheSaveUnchanged) {
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("zorvik-e2e-refit-" + std::to_string(::getpid()))).string();
    // A folder left by an earlier process with the same id would make this a later run, not a
    // first one.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // The second visit has no screens dump; it counts through the final save. Both saves are
    // dumped while paused, so like is compared with like.
    const DriverRun run = DriverRun::Run(dataDir, {"--clock", std::to_string(kStart), "--utc-offset", "0"},
                                         "frames 10\n"
                                         "pause\n"
                                         "dump save\n"
                                         "resume\n"
                                         "tap UIHome/Refit/Btn_Refit\n"
                                         "wait 1\n"
                                         "dump screens\n"
                                         "tap UIRefitNew/Reality/RefitPanel/General/Btn/Roof/RoofDown\n"
                                         "wait 0.5\n"
                                         "tap UIRefitNew/Reality/RefitPanel/General/Btn/Equip/Btn_Strengthen\n"
                                         "wait 0.5\n"
                                         "tap UIRefitNew/Reality/RefitPanel/General/Btn/Rear/RearDown\n"
                                         "wait 0.5\n"
                                         "tap UIRefitNew/Btn_Close\n"
                                         "wait 1\n"
                                         "dump screens\n"
                                         "tap UIHome/Refit/Btn_Refit\n"
                                         "wait 1\n"
                                         "tap UIRefitNew/Btn_Close\n"
                                         "wait 1\n"
                                         "pause\n"
                                         "dump save\n");
    // Removed before the assertions, since a failing ASSERT leaves the test at once.
    std::filesystem::remove_all(dataDir);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json open = run.Dump("screens", 0);
    const nlohmann::json closed = run.Dump("screens", 1);
    ASSERT_TRUE(open.is_object()) << run.out;
    ASSERT_TRUE(closed.is_object()) << run.out;
    EXPECT_TRUE(Shown(open, "UIRefitNew"));
    EXPECT_EQ(open["UIRefitNew"]["layer"], "Permanent");
    // No entry at all is expected, which is stricter than Shown returning false.
    EXPECT_FALSE(closed.contains("UIRefitNew"));
    EXPECT_TRUE(Shown(closed, "UIHome"));
    EXPECT_TRUE(Shown(closed, "UINewStage"));

    nlohmann::json before = run.Dump("save", 0);
    nlohmann::json after = run.Dump("save", 1);
    ASSERT_TRUE(before.is_object()) << run.out;
    ASSERT_TRUE(after.is_object()) << run.out;
    // The bonus round's cool-down counts down with the clock; everything else stays as it was.
    before.erase("Interest");
    after.erase("Interest");
    EXPECT_EQ(after, before);
}

} // namespace
