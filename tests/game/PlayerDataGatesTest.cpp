/*
 * Exercises how the player's gate progress is kept: result marks in a five-slot row, stage
 * changes, car reveals, the remembered boss gate and guide flags. Each test takes its player from
 * StartUp(), drives it through its calls and reads the state back through getters or player->data.
 * Steps inside a test build on earlier ones.
 */
#include "SaveFixture.h"

#include <gtest/gtest.h>

namespace {

class PlayerDataGatesTest : public savetest::SaveFixture {};

// The expected slot is (gate - 1) % 5: gate 10 gives 9 % 5 = 4, gate 11 begins a new row at 0, and
// gate 64 gives 63 % 5 = 3.
TEST_F(PlayerDataGatesTest, GateMarksGoToTheirSlotInTheRow) {
    struct Case {
        int gate;
        GateType type;
        size_t slot;
    };
    const Case cases[] = {
        {10, GateType::Fall, 4}, {11, GateType::Victory, 0}, {1, GateType::Draw, 0},
        {5, GateType::Victory, 4}, {13, GateType::Fall, 2},  {64, GateType::Victory, 3},
    };
    PlayerDataManager* player = StartUp();
    for (const Case& c : cases) {
        // Without this, the mark of gate 10 would still sit in slot 4 when gate 11 expects that
        // slot to be 0.
        player->Clear();
        player->SetGateShow(c.gate, c.type);
        for (size_t slot = 0; slot < 5; ++slot) {
            EXPECT_EQ(player->GetGate().show[slot].gate, slot == c.slot ? static_cast<int>(c.type) : 0)
                << "gate " << c.gate << " slot " << slot;
        }
    }
    // Out-of-row numbers and a short row change nothing and do not crash.
    player->Clear();
    player->SetGateShow(-3, GateType::Fall);
    // Gate 4 belongs in slot 3, which a row cut down to two entries does not have.
    player->data.gate.show.resize(2);
    player->SetGateShow(4, GateType::Fall);
    EXPECT_EQ(player->GetGate().show[0].gate, 0);
    EXPECT_EQ(player->GetGate().show[1].gate, 0);
}

TEST_F(PlayerDataGatesTest, NextStageCapsThePastTheTableGateAndClearsStageFlags) {
    struct Case {
        int gate;
        int set;
    };
    // A gate past the last row falls back to 50, not to the last row: 61 becomes 50 while 60 stays
    // 60.
    const Case cases[] = {{500, 50}, {61, 50}, {60, 60}, {16, 16}};   // the table has 60 rows
    PlayerDataManager* player = StartUp();
    for (const Case& c : cases) {
        player->SeeBoos();
        player->HasGetDebris();
        player->SetFailBackTrue(true);
        player->NextStage(3, c.gate);
        EXPECT_EQ(player->GetGate().stage, 3);
        EXPECT_EQ(player->GetNumber(), c.set) << c.gate;
        EXPECT_FALSE(player->GetGate().seeBoos || player->GetGate().getDebris || player->GetGate().failBack);
    }
}

TEST_F(PlayerDataGatesTest, ReachingGates35And65RevealsTheirCarsOnce) {
    PlayerDataManager* player = StartUp();
    savetest::MessageSpy found;
    found.Listen(MessageEnum::FoundNewCar);
    player->NextGate(34);
    EXPECT_EQ(found.count, 0);
    player->NextGate(35);
    EXPECT_EQ(found.count, 1);
    EXPECT_TRUE(player->GetcarShow(10008)->reveal);
    EXPECT_EQ(player->MessageGetFragmentData()->iconName, "10008");
    // Car 10008 is already revealed by now, so entering the gate again must send no second
    // message.
    player->NextGate(35);
    EXPECT_EQ(found.count, 1);
    player->NextGate(65);
    EXPECT_EQ(found.count, 2);
    EXPECT_EQ(player->MessageGetFragmentData()->iconName, "10009");
    EXPECT_EQ(player->GetNumber(), 65);
}

TEST_F(PlayerDataGatesTest, BossReturnMemoryAndResultFlags) {
    PlayerDataManager* player = StartUp();
    player->NextStage(2, 19);
    // Remembers stage 2 and gate 19, so the NextGate(16) that follows must not change what
    // GetBeyondInfo returns.
    player->SaveBeyondGateNum();
    player->NextGate(16);
    int gate = 0;
    int stage = 0;
    player->GetBeyondInfo(gate, stage);
    EXPECT_EQ(gate, 19);
    EXPECT_EQ(stage, 2);
    player->PlayerGameClear(true);
    EXPECT_TRUE(player->GetGate().gameClear);
    player->Again(false);
    player->Restart(false);
    EXPECT_FALSE(player->GetAgain() || player->GetRestart());
}

TEST_F(PlayerDataGatesTest, GuideFlags) {
    PlayerDataManager* player = StartUp();
    // A first run already holds two entries, the second for stage 1. This third one repeats stage
    // 1 with the flag set.
    player->data.playerGuide.push_back(PlayerGuide{1, true});
    // The last entry of a stage counts; a stage without one gives a fresh entry not added.
    EXPECT_TRUE(player->GetGuideStage(1).hasDown);
    const PlayerGuide none = player->GetGuideStage(9);
    EXPECT_EQ(none.guiStage, 0);
    EXPECT_FALSE(none.hasDown);
    EXPECT_EQ(player->data.playerGuide.size(), 3u);

    player->SetGuideStage(0);
    EXPECT_TRUE(player->GetGuideStage(0).hasDown);
    player->data.playerGuide[2].hasDown = false;
    player->SetGuideStage(1);   // every entry of the stage
    EXPECT_TRUE(player->data.playerGuide[1].hasDown && player->data.playerGuide[2].hasDown);

    EXPECT_EQ(player->GetGuideIndex(), 0);
    player->NextGuiIndex();
    player->NextGuiIndex();
    EXPECT_EQ(player->GetGuideIndex(), 2);
}

} // namespace
