/*
 * Checks that PropertyManager reads and raises levels in the player's own saved list and reports
 * each raise as an analytics event. The fixture fills that list first, binds the manager to it
 * with Init, and then installs a recording analytics host whose events land in the fixture's
 * vector. An entry that is absent, or a manager that was not bound, must change and report
 * nothing.
 */
#include "game/data/PropertyManager.h"

#include "game/save/PlayerDataManager.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/host/Analytics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the design events the game sends.
class RecordingAnalytics : public rt::Analytics {
public:
    // The vector is borrowed and has to outlive this host. The fixture keeps to that by removing
    // the host in TearDown, before its own members are destroyed.
    explicit RecordingAnalytics(std::vector<std::string>* sink) : events(sink) {}
    void Initialize() override {}
    void NewDesignEvent(const std::string& eventId) override { events->push_back(eventId); }
    void SetCustomDimension01(const std::string&) override {}
    void SetCustomDimension02(const std::string&) override {}

private:
    std::vector<std::string>* events;
};

class PropertyManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resets state left in the singletons by earlier tests; it has to come before the list is
        // filled, or the entries would be lost.
        rt::ProcessReset::RunAll();
        // A player who has Life at 2 and Earnings at 0, and no Defend or Weight entry.
        PlayerDataManager::Initial()->GetPropertyList() = {{1, 2}, {4, 0}};
        PropertyManager::Initial()->Init();
        rt::Analytics::SetHost(std::make_unique<RecordingAnalytics>(&events));
    }
    void TearDown() override {
        rt::Analytics::SetHost(nullptr);
        rt::ProcessReset::RunAll();
    }

    std::vector<std::string> events;
};

TEST_F(PropertyManagerTest, ReadsAndRaisesThePlayersOwnLevels) {
    PropertyManager* properties = PropertyManager::Initial();
    EXPECT_EQ(properties->GetPropertyLevel(1), 2);
    EXPECT_EQ(properties->GetPropertyLevel(4), 0);
    // -1 means that there is no such entry, as distinct from an existing one at level 0.
    EXPECT_EQ(properties->GetPropertyLevel(2), -1);
    EXPECT_EQ(properties->GetPropertyLevel(7), -1);

    properties->ElevateProperty(4);
    properties->ElevateProperty(4);
    properties->ElevateProperty(1);
    EXPECT_EQ(properties->GetPropertyLevel(4), 2);
    EXPECT_EQ(properties->GetPropertyLevel(1), 3);
    // The raised level is the player's, so the save writes it.
    EXPECT_EQ(PlayerDataManager::Initial()->GetProperty().at(1).propertylevel, 2);

    // Each raise reports the level reached.
    EXPECT_EQ(events, (std::vector<std::string>{"upgrade_coin_Level_1", "upgrade_coin_Level_2", "upgrade_hp_Level_3"}));

    // Without an entry of that type nothing changes and nothing is reported.
    properties->ElevateProperty(2);
    EXPECT_EQ(properties->GetPropertyLevel(2), -1);
    EXPECT_EQ(PlayerDataManager::Initial()->GetProperty().size(), 2u);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(PropertyManagerTest, WithoutInitThereAreNoLevels) {
    // A separate instance on which Init is not called. The player does own type 1 at level 2, yet
    // it reads -1 here and the raise leaves the saved level alone.
    PropertyManager unbound;
    EXPECT_EQ(unbound.GetPropertyLevel(1), -1);
    unbound.ElevateProperty(1);
    EXPECT_EQ(PlayerDataManager::Initial()->GetProperty().at(0).propertylevel, 2);
    EXPECT_TRUE(events.empty());
}

TEST(PropertyManagerEventTest, EventNamesFollowTheProperty) {
    EXPECT_EQ(PropertyManager::LevelEventName(1, 3), "upgrade_hp_Level_3");
    EXPECT_EQ(PropertyManager::LevelEventName(2, 1), "upgrade_defense_Level_1");
    EXPECT_EQ(PropertyManager::LevelEventName(3, 12), "upgrade_weight_Level_12");
    EXPECT_EQ(PropertyManager::LevelEventName(4, 15), "upgrade_coin_Level_15");
    // A type outside 1 to 4 has no event name and gives an empty string.
    EXPECT_EQ(PropertyManager::LevelEventName(5, 1), "");
}

} // namespace
