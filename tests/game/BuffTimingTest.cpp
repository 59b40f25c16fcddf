#include "CombatHudFixture.h"

#include "game/app/MessageManage.h"
#include "game/battle/BuffEnum.h"
#include "game/battle/BuffItem.h"
#include "game/data/WeaponConfig.h"

#include <algorithm>

namespace {

// Buff timing on the real combat screen: the items count down on game frames.
class BuffTiming : public CombatHudFixture {
protected:
    void SetUp() override {
        CombatHudFixture::SetUp();
        ASSERT_NE(Open(), nullptr);
        Step();
    }
    static BuffAttributes Attributes(BuffEnum kind, int seconds) {
        BuffAttributes a;
        a.id = static_cast<int>(kind);
        a.duration = seconds;
        return a;
    }
};

TEST_F(BuffTiming, AttackUpsStackAndEachUndoesItsOwnAmount) {
    manager->AttackUp(true, 20.0f, Attributes(BuffEnum::攻击上升, 5));
    Seconds(1.0f);
    manager->AttackUp(true, 20.0f, Attributes(BuffEnum::攻击上升, 5));
    EXPECT_FLOAT_EQ(Fight().playerAttackUp, 40.0f);
    Seconds(3.9f);   // 4.9 s after the first
    EXPECT_FLOAT_EQ(Fight().playerAttackUp, 40.0f);
    Seconds(0.2f);   // the first has run out
    EXPECT_FLOAT_EQ(Fight().playerAttackUp, 20.0f);
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(Fight().playerAttackUp, 20.0f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Fight().playerAttackUp, 0.0f);
    EXPECT_FLOAT_EQ(Fight().enemyAttackUp, 0.0f);
}

TEST_F(BuffTiming, ADefenceDownReappliedEverySecondStaysOneAmountAndEndsTwoSecondsAfterTheLast) {
    float lowest = 0.0f;
    for (int i = 0; i < 5; ++i) {
        manager->LessArmor(static_cast<int>(BuffEnum::防御下降), 30, 2.0f, false, 60002);
        for (int f = 0; f < 60; ++f) {
            Step();
            lowest = std::min(lowest, Fight().enemyDefenseUp);
        }
    }
    EXPECT_FLOAT_EQ(lowest, -30.0f);
    EXPECT_EQ(manager->enemyBuff.size(), 1u);
    EXPECT_FLOAT_EQ(Fight().enemyDefenseUp, -30.0f);   // 1 s after the last application
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(Fight().enemyDefenseUp, -30.0f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Fight().enemyDefenseUp, 0.0f);
    Step();
    EXPECT_TRUE(std::none_of(manager->enemyBuff.begin(), manager->enemyBuff.end(),
                             [](const rt::Handle<BuffItem>& h) { return h.Get() != nullptr && !h->HasEnded(); }));

    // The same kind from another weapon is a second amount of its own.
    manager->LessArmor(static_cast<int>(BuffEnum::防御下降), 30, 2.0f, false, 60002);
    manager->LessArmor(static_cast<int>(BuffEnum::防御下降), 10, 2.0f, false, 60003);
    EXPECT_FLOAT_EQ(Fight().enemyDefenseUp, -40.0f);
    Seconds(2.1f);
    EXPECT_FLOAT_EQ(Fight().enemyDefenseUp, 0.0f);
}

TEST_F(BuffTiming, TheFightEndingUndoesRunningItemsBeforeTheyGo) {
    manager->LessArmor(static_cast<int>(BuffEnum::防御下降), 30, 10.0f, true, 60002);
    manager->AgainstFalling(static_cast<int>(BuffEnum::攻击下降), 25, 10.0f, true, 60002);
    manager->DefenseUp(false, 15.0f, Attributes(BuffEnum::防御上升, 10));
    manager->RemoteThrons(false, 20.0f, static_cast<int>(BuffEnum::远战反伤));
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Fight().playerDefenseUp, -30.0f);
    EXPECT_FLOAT_EQ(Fight().playerAttackUp, -25.0f);
    EXPECT_FLOAT_EQ(Fight().enemyDefenseUp, 15.0f);

    MessageManage::Initial()->Send(MessageEnum::EndGame);
    EXPECT_FLOAT_EQ(Fight().playerDefenseUp, 0.0f);
    EXPECT_FLOAT_EQ(Fight().playerAttackUp, 0.0f);
    EXPECT_FLOAT_EQ(Fight().enemyDefenseUp, 0.0f);
    // A permanent bonus is not undone by the items: the next showing clears it.
    EXPECT_FLOAT_EQ(Fight().enemyRemoteThrons, 20.0f);
    EXPECT_TRUE(manager->playerBuff.empty());
    Step();
    EXPECT_EQ(ItemsIn("StatusBar/PlayerBar"), 0);
    EXPECT_EQ(ItemsIn("StatusBar/EnemyBar"), 0);
    // Nothing runs out later and undoes a second time.
    Seconds(11.0f);
    EXPECT_FLOAT_EQ(Fight().playerDefenseUp, 0.0f);
    EXPECT_FLOAT_EQ(Fight().enemyDefenseUp, 0.0f);
}

TEST_F(BuffTiming, ToxicArenaTakesItsDamageEverySecondFromTheShowing) {
    UseArena(5);
    MapManager::Initial()->attack = 10;
    Open();   // the fight itself has not started
    EXPECT_FALSE(Fight().isGame);
    Seconds(0.95f);
    EXPECT_FLOAT_EQ(Fight().hpPlayer, 1000.0f);
    EXPECT_FLOAT_EQ(Fight().hpEnemy, 1020.0f);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(Fight().hpPlayer, 990.0f);
    EXPECT_FLOAT_EQ(Fight().hpEnemy, 1010.0f);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(Fight().hpPlayer, 970.0f);
    EXPECT_FLOAT_EQ(Fight().hpEnemy, 990.0f);
    EXPECT_EQ(TextAt("PlayerHP/HPBaseplate/HPShow"), "970");

    // Damage reduction applies to it. (Each tick restarts the count at 0, so ticks come a frame
    // late now and then: look half way between two.)
    manager->DamageReduction(true, 50.0f);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(Fight().hpPlayer, 965.0f);

    MessageManage::Initial()->Send(MessageEnum::EndGame);
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(Fight().hpPlayer, 965.0f);
    EXPECT_FLOAT_EQ(Fight().hpEnemy, 980.0f);
}

TEST(BuffEnumNames, KeepTheGameIdentifiers) {
    EXPECT_EQ(static_cast<int>(BuffEnum::中毒), 1);
    EXPECT_EQ(static_cast<int>(BuffEnum::真实伤害), 24);
    EXPECT_STREQ(BuffEnumName(BuffEnum::防御下降), "防御下降");
    EXPECT_STREQ(BuffEnumName(static_cast<BuffEnum>(25)), "");
}

} // namespace
