#include "game/app/CountdownManager.h"
#include "SaveFixture.h"
#include "game/save/DateTime.h"

#include <gtest/gtest.h>

namespace {

TEST(CountdownTest, GetSecondString) {
    struct Case {
        int second;
        bool changeForm;
        const char* text;
    };
    const Case cases[] = {
        {3725, true, "01:02:05"},  {3725, false, "02:05"},   {0, true, "00:00:00"},
        {0, false, "00:00"},       {360000, true, "100:00:00"}, {59, true, "00:00:59"},
        {86399, true, "23:59:59"}, {7199, false, "59:59"},   {-5, true, "00:00:-05"},
        {-3725, true, "-01:-02:-05"}, {-65, false, "-01:-05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountdownManager::GetSecondString(c.second, c.changeForm), c.text)
            << c.second << " " << c.changeForm;
    }
}

TEST(CountdownTest, CalendarConversions) {
    rt::Clock::UseSimulated(savetest::StartUnix);
    rt::Clock::SetUtcOffset(-18000);   // UTC-5

    // Read in the time's own reckoning, rounded to the nearest second.
    EXPECT_EQ(CountdownManager::DateTimeToUnixTimestamp(DateTime::FromCivil(1970, 1, 1)), 0);
    EXPECT_EQ(CountdownManager::DateTimeToUnixTimestamp(DateTime::FromCivil(2024, 1, 1)), 1704067200);
    EXPECT_EQ(CountdownManager::DateTimeToUnixTimestamp(DateTime{DateTime::FromCivil(2024, 1, 1).ticks + 5'000'000}),
              1704067201);
    EXPECT_EQ(CountdownManager::DateTimeToUnixTimestamp(DateTime{DateTime::FromCivil(2024, 1, 1).ticks + 4'999'999}),
              1704067200);
    EXPECT_EQ(CountdownManager::DateTimeToUnixTimestamp(DateTime::UtcNow()), 1710072000);
    EXPECT_EQ(CountdownManager::DateTimeToUnixTimestamp(DateTime::LocalNow()), 1710072000 - 18000);

    // The local time of the epoch plus d seconds.
    EXPECT_EQ(CountdownManager::ConvertIntDateTime(0.0), DateTime::FromCivil(1969, 12, 31, 19, 0, 0));
    EXPECT_EQ(CountdownManager::ConvertIntDateTime(1710072000.0), DateTime::FromCivil(2024, 3, 10, 7, 0, 0));

    // Day numbers, also before the epoch and across a leap day.
    EXPECT_EQ(DateTime::FromCivil(2024, 2, 29, 23, 59, 59).DayNumber(), 20240229);
    EXPECT_EQ(DateTime::FromCivil(2024, 2, 29).AddSeconds(86400).DayNumber(), 20240301);
    EXPECT_EQ(DateTime::FromCivil(1900, 1, 1).ticks, DateTime::NtpEpochTicks);
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).ticks, 0);
    rt::Clock::Reset();
}

class CountdownRefreshTest : public savetest::SaveFixture {};

TEST_F(CountdownRefreshTest, MysteryShopCountdownRenewsTheDayWhenItRunsOut) {
    rt::Clock::SetUtcOffset(8 * 3600);
    PlayerDataManager* player = StartUp();
    // UTC+8: the shop day starts at local midnight, 2024-03-10 16:00 UTC.
    EXPECT_EQ(player->mysteryShop.data, 1710086400 - 86400);
    EXPECT_EQ(CountdownManager::beginDate, 0);   // set by the first day check, not at creation
    player->MysteryShopRefresh();
    EXPECT_EQ(CountdownManager::beginDate, player->mysteryShop.data);
    EXPECT_EQ(CountdownManager::Refresh(), "04:00:00");

    player->AddMissionCount();
    rt::Clock::Advance(4 * 3600);
    EXPECT_EQ(CountdownManager::Refresh(), "00:00:00");
    EXPECT_EQ(CountdownManager::beginDate, 1710086400);
    EXPECT_EQ(player->GetMissionCount(), 0);   // a new shop day renews the daily quest
    EXPECT_EQ(CountdownManager::Refresh(), "24:00:00");
}

} // namespace
