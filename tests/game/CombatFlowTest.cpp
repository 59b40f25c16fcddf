// CombatManager with the real combat screen: the hood trigger against the screen's trailing
// fill, and a won gate from the last hit to the enemy's removal.

#include "CombatHudFixture.h"

#include "game/app/MessageManage.h"
#include "game/battle/BonusEnemyHooks.h"

namespace {

class HoodSpy : public rt::Component, public IHoodExplode {
public:
    int explosions = 0;
    void HoodExplode() override { ++explosions; }
};

using CombatFlow = CombatHudFixture;

// A small hit that crosses 70% moves the bar so little that the trailing fill catches up in the
// same physics step; the hood must blow even when the screen's step runs before the manager's.
TEST_F(CombatFlow, TheHoodBlowsOnASmallHitWhateverTheStepOrder) {
    PlayerDataManager::Initial()->NextGate(5);   // a coin gate, 1550 health
    ASSERT_NE(Open(), nullptr);
    // A manager made after the screen runs its physics step after the screen's.
    scene->Destroy(manager->GetNode());
    Step();
    manager = CombatManager::Initial();
    Open();
    ASSERT_EQ(manager->GetCombat(), static_cast<ICombatView*>(view));
    ASSERT_TRUE(Fight().isExplode);
    ASSERT_FLOAT_EQ(Fight().enemyInitHP, 1550.0f);

    rt::Node* car = scene->CreateNode("Enemy");
    HoodSpy* hood = car->AddComponent<HoodSpy>();
    manager->SetEnemy(car);
    MessageManage::Initial()->Send(MessageEnum::ChangeGame);

    manager->EnemyTrueDamage(460, TheInjuryType::None);   // 1090: just above 70%
    Seconds(1.0f);
    EXPECT_EQ(hood->explosions, 0);
    EXPECT_FALSE(Fight().isEnemy);

    manager->EnemyTrueDamage(6, TheInjuryType::None);     // 1084: below
    Step();
    EXPECT_FALSE(Fight().isEnemy);   // the fill caught up within the step
    EXPECT_EQ(hood->explosions, 1);
    manager->EnemyTrueDamage(100, TheInjuryType::None);
    Seconds(1.0f);
    EXPECT_EQ(hood->explosions, 1);
}

TEST_F(CombatFlow, AWonGateEndsWithTheEnemyRemovedAndEverythingStopped) {
    ASSERT_NE(Open(), nullptr);
    rt::Node* car = scene->CreateNode("Enemy");
    manager->SetEnemy(car);
    MessageManage::Initial()->Send(MessageEnum::ChangeGame);
    Step();
    manager->EnemyReduceHP(5000, TheInjuryType::Infighting, false, 0);
    EXPECT_TRUE(Fight().isGame);   // decided by the next frame's check
    Step();
    EXPECT_FALSE(Fight().isGame);
    EXPECT_FLOAT_EQ(Fight().hpEnemy, 0.0f);
    EXPECT_EQ(TextAt("EnemyHP/HPBaseplate/HPShow"), "0");
    EXPECT_EQ(manager->GetEnemy(), nullptr);
    const float timeLeft = Fight().gameTime;
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(Fight().gameTime, timeLeft);   // the countdown stopped with the fight
}

} // namespace
