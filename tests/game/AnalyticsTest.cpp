/*
 * Checks the play-day counter kept in the preferences and the desktop analytics sink that appends
 * events to a file as JSON lines. The counter tests move the simulated clock or the UTC offset,
 * call GAManager and compare both the count and the stored text. The sink tests send events
 * through the installed host or through a sink of their own, then compare the file with what is
 * held in memory, which must survive when the file cannot be written.
 */
#include "AdsFixture.h"

#include "game/save/Escaping.h"
#include "game/services/GADimensionality.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "runtime/loop/App.h"
#include "runtime/loop/Driver.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace adstest {
namespace {

// ---- the play-day counter ----------------------------------------------------------------------

TEST_F(AdsFixture, PlayDayCountsCalendarDaysOfPlayUpToTen) {
    // The two vectors run in parallel: the start-up on days[i] must read expected[i].
    struct Case {
        const char* name;
        std::vector<int> days;       // start-ups, in days after the first
        std::vector<int> expected;   // the play day each one reads
    };
    // In the last row, day 2 raises the count to 2 and stores its date. Days 1 and 0 lie before
    // that date, so the count stays at 2; only a later date than the stored one adds a play day.
    const Case cases[] = {
        {"first start, then again the same day", {0, 0}, {1, 1}},
        {"the next calendar day", {0, 1}, {1, 2}},
        {"skipped days count once", {0, 4}, {1, 2}},
        {"ten play days and more", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10}},
        {"a clock set back changes nothing", {0, 2, 1, 0}, {1, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record outlives a row, so it is deleted to make the first read count as a first
        // start.
        rt::Prefs::DeleteKey(GAManager::DimensionalityKey);
        std::vector<int> read;
        for (const int day : c.days) {
            rt::Clock::Set(StartUnix + static_cast<double>(day) * Day);
            // Dimensionality updates the stored record as well as returning the count, so each
            // call stands for one start-up.
            read.push_back(GAManager::Initial()->Dimensionality());
        }
        EXPECT_EQ(read, c.expected);
    }
}

TEST_F(AdsFixture, PlayDayIsStoredAsJsonAndFollowsTheLocalDate) {
    rt::Clock::Set(StartUnix);   // 2024-03-10 12:00 UTC
    EXPECT_EQ(GAManager::Initial()->Dimensionality(), 1);
    EXPECT_EQ(rt::Prefs::GetString("Dimensionality"), R"({"count":1,"dimensionalityTime":20240310})");

    // A read on the same day writes nothing.
    rt::Prefs::SetString("Dimensionality", R"({ "count": 1, "dimensionalityTime": 20240310 })");
    // The extra spaces are the probe: saving again would write the compact form and remove them.
    EXPECT_EQ(GAManager::Initial()->Dimensionality(), 1);
    EXPECT_EQ(rt::Prefs::GetString("Dimensionality"), R"({ "count": 1, "dimensionalityTime": 20240310 })");

    // 23:30 UTC is already the 11th two hours east of Greenwich.
    rt::Clock::Set(StartUnix + 11.5 * 3600);
    EXPECT_EQ(GAManager::Initial()->Dimensionality(), 1);
    // The clock itself does not move. With an offset of two hours 23:30 becomes 01:30 on the 11th,
    // so the same instant now counts as a new day.
    rt::Clock::SetUtcOffset(2 * 3600);
    EXPECT_EQ(GAManager::Initial()->Dimensionality(), 2);
    EXPECT_EQ(rt::Prefs::GetString("Dimensionality"), R"({"count":2,"dimensionalityTime":20240311})");
}

TEST_F(AdsFixture, ADamagedPlayDayRecordIsKeptAsideAndStartsOver) {
    rt::Prefs::SetString("Dimensionality", "{count: seven");
    EXPECT_EQ(GAManager::Initial()->Dimensionality(), 1);
    EXPECT_EQ(rt::Prefs::GetString("Dimensionality.damaged"), "{count: seven");
    // Serialize reads text into an object here, the reverse of what its name suggests. It shows
    // that a valid new record has replaced the damaged one.
    EXPECT_EQ(Escaping::Serialize<GADimensionality>(rt::Prefs::GetString("Dimensionality")).count, 1);
}

// ---- the desktop analytics file ----------------------------------------------------------------

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string text;
    // Parsing with exceptions off turns a broken line into a discarded value. It still counts as a
    // line, so the caller's comparison fails rather than the helper throwing.
    while (std::getline(in, text)) {
        lines.push_back(nlohmann::json::parse(text, nullptr, false));
    }
    return lines;
}

TEST_F(AdsFixture, EventsAndDimensionsAreAppendedAsJsonLines) {
    const std::filesystem::path file = dir / "analytics.jsonl";
    GAManager::Initial()->Init();
    rt::Analytics::Host().SetCustomDimension02(GADotID::GroupA);
    GAManager::Initial()->GADesignEvent(GADotID::Enter);
    // Moves the time stamp, so the lines before and after this point can be told apart.
    rt::Clock::Advance(1.5);
    rt::Analytics::Host().SetCustomDimension01("day1");
    GAManager::Initial()->GADesignEvent(GADotID::Of(GADotID::GameWin, 12));
    GAManager::Initial()->GADesignEvent(GADotID::OfWeaponLevel(50001, 3));

    const std::vector<nlohmann::json> lines = ReadLines(file);
    // Must be fatal, because the loop below uses the number of lines read to index the six
    // expected ones.
    ASSERT_EQ(lines.size(), 6u);
    // An event carries only the dimensions set before it was sent. The first one therefore has
    // dimension02 alone, while the two sent after day1 was set have both.
    const nlohmann::json expected[] = {
        {{"time", StartUnix}, {"type", "init"}},
        {{"time", StartUnix}, {"type", "dimension"}, {"index", 2}, {"value", "textA"}},
        {{"time", StartUnix}, {"type", "design"}, {"event", "zorvik_enter"}, {"dimension02", "textA"}},
        {{"time", StartUnix + 1.5}, {"type", "dimension"}, {"index", 1}, {"value", "day1"}},
        {{"time", StartUnix + 1.5}, {"type", "design"}, {"event", "zorvik_game_win_12"},
         {"dimension01", "day1"}, {"dimension02", "textA"}},
        {{"time", StartUnix + 1.5}, {"type", "design"}, {"event", "upgrade_weapon_50001_3"},
         {"dimension01", "day1"}, {"dimension02", "textA"}},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    }
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600);

    // A new run appends; the dump shows this run alone.
    rt::ProcessReset::RunAll();
    // The new sink opens the same file, so the six earlier lines stay and one is added.
    rt::Analytics::SetHost(std::make_unique<rt::DesktopAnalytics>(file.string()));
    GAManager::Initial()->GADesignEvent(GADotID::Shop);
    EXPECT_EQ(ReadLines(file).size(), 7u);

    rt::AppDef def;
    def.headless = true;
    rt::App app(def);
    std::ostringstream out;
    // Run returns an error text, which is empty on success.
    ASSERT_EQ(rt::Driver::Run(app, {"dump", "analytics"}, out), "");
    // The dimensions are null and initialized is false because this run set neither; nothing is
    // read back from the file.
    EXPECT_EQ(out.str(), "analytics "
                         R"({"dimension01":null,"dimension02":null,"dimensionChanges":[],"events":["shop"],)"
                         R"("initialized":false})"
                         "\n");
}

TEST_F(AdsFixture, AnalyticsThatCannotWriteKeepsEverythingInMemory) {
    // The folder does not exist, so the file cannot be opened, and the sink must not create the
    // folder either.
    rt::DesktopAnalytics sink((dir / "missing" / "analytics.jsonl").string());
    sink.Initialize();
    sink.NewDesignEvent("zorvik_enter");
    sink.SetCustomDimension01("day3");
    const nlohmann::json summary = sink.Summary();
    EXPECT_EQ(summary["events"], nlohmann::json::array({"zorvik_enter"}));
    EXPECT_EQ(summary["dimension01"], "day3");
    EXPECT_EQ(summary["dimensionChanges"], nlohmann::json::array({{{"index", 1}, {"value", "day3"}}}));
    EXPECT_TRUE(summary["initialized"].get<bool>());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(AdsFixture, AnalyticsGrowthIsBounded) {
    // Memory: the newest kMaxLines; the file: rotated once past kRotateBytes.
    const std::filesystem::path file = dir / "bounded.jsonl";
    rt::DesktopAnalytics sink(file.string());
    const std::string name(200, 'e');
    // Each name alone has over 200 characters, so this many lines must exceed the limit and force
    // a rotation. The count must also reach kMaxLines for the memory check below to hold.
    const size_t calls = rt::DesktopAnalytics::kRotateBytes / 200 + 10;
    for (size_t i = 0; i < calls; ++i) {
        sink.NewDesignEvent(name + std::to_string(i));
    }
    ASSERT_EQ(sink.Lines().size(), rt::DesktopAnalytics::kMaxLines);
    EXPECT_EQ(sink.Lines().back()["event"], name + std::to_string(calls - 1));
    EXPECT_LE(std::filesystem::file_size(file), rt::DesktopAnalytics::kRotateBytes);
    const std::filesystem::path older = file.string() + ".1";
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LE(std::filesystem::file_size(older), rt::DesktopAnalytics::kRotateBytes);
    // The two files add up to the number of calls, so rotation lost no line, even though memory
    // dropped the older ones.
    EXPECT_EQ(ReadLines(older).size() + ReadLines(file).size(), calls);
}

TEST_F(AdsFixture, AnalyticsNeverWritesThroughASymbolicLink) {
    const std::filesystem::path target = dir / "elsewhere.txt";
    std::ofstream(target) << "kept\n";
    // create_symlink throws if the path exists, so this relies on the fixture's own sink creating
    // no file before its first event.
    std::filesystem::create_symlink(target, dir / "analytics.jsonl");
    rt::DesktopAnalytics sink((dir / "analytics.jsonl").string());
    testing::internal::CaptureStderr();
    sink.NewDesignEvent("zorvik_enter");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("symbolic link"), std::string::npos) << log;
    // Five bytes is the length of the original text with its newline, so nothing was appended
    // through the link.
    EXPECT_EQ(std::filesystem::file_size(target), 5u);
    EXPECT_EQ(sink.Summary()["events"], nlohmann::json::array({"zorvik_enter"}));
}

} // namespace
} // namespace adstest
