#include "data/PropertyManager.h"

#include "core/ProcessReset.h"
#include "save/PlayerDataManager.h"

#include <gtest/gtest.h>

namespace {

class PropertyManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::ProcessReset::RunAll();
        // A player who has Life at 2 and Earnings at 0, and no Defend or Weight entry.
        PlayerDataManager::Initial()->GetPropertyList() = {{1, 2}, {4, 0}};
        PropertyManager::Initial()->Init();
    }
    void TearDown() override { rt::ProcessReset::RunAll(); }
};

TEST_F(PropertyManagerTest, ReadsAndRaisesThePlayersOwnLevels) {
    PropertyManager* properties = PropertyManager::Initial();
    EXPECT_EQ(properties->GetPropertyLevel(1), 2);
    EXPECT_EQ(properties->GetPropertyLevel(4), 0);
    EXPECT_EQ(properties->GetPropertyLevel(2), -1);
    EXPECT_EQ(properties->GetPropertyLevel(7), -1);

    properties->ElevateProperty(4);
    properties->ElevateProperty(4);
    properties->ElevateProperty(1);
    EXPECT_EQ(properties->GetPropertyLevel(4), 2);
    EXPECT_EQ(properties->GetPropertyLevel(1), 3);
    // The raised level is the player's, so the save writes it.
    EXPECT_EQ(PlayerDataManager::Initial()->GetProperty().at(1).propertylevel, 2);

    // Without an entry of that type nothing changes.
    properties->ElevateProperty(2);
    EXPECT_EQ(properties->GetPropertyLevel(2), -1);
    EXPECT_EQ(PlayerDataManager::Initial()->GetProperty().size(), 2u);
}

TEST_F(PropertyManagerTest, WithoutInitThereAreNoLevels) {
    PropertyManager unbound;
    EXPECT_EQ(unbound.GetPropertyLevel(1), -1);
    unbound.ElevateProperty(1);
    EXPECT_EQ(PlayerDataManager::Initial()->GetProperty().at(0).propertylevel, 2);
}

TEST(PropertyManagerEventTest, EventNamesFollowTheProperty) {
    EXPECT_EQ(PropertyManager::LevelEventName(1, 3), "upgrade_hp_Level_3");
    EXPECT_EQ(PropertyManager::LevelEventName(2, 1), "upgrade_defense_Level_1");
    EXPECT_EQ(PropertyManager::LevelEventName(3, 12), "upgrade_weight_Level_12");
    EXPECT_EQ(PropertyManager::LevelEventName(4, 15), "upgrade_coin_Level_15");
    EXPECT_EQ(PropertyManager::LevelEventName(5, 1), "");
}

} // namespace
