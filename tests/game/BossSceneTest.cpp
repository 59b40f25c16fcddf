// Boss fights in a running physics scene: the real player car against a shipped boss, built the
// way the scene assembly builds them, with the hits reaching the combat manager. With
// ZORVIK_WEAPON_SHOTS=DIR set, pictures of the fight go to DIR.

#include "BossFixture.h"

#include "game/battle/bosses/EnemyBoos_30001.h"

namespace {

class BossScene : public BossFixture {
protected:
    void SetUp() override {
        BossFixture::SetUp();
        camera = scene->CreateNode("Main Camera");
        auto* lens = camera->AddComponent<rt::Camera>();
        lens->orthographicSize = 5.0f;
        lens->backgroundColor = rt::Color{0.48f, 0.8f, 1.0f, 1.0f};
    }
    void TearDown() override {
        DriveInput::SetCommand(DriveDirection::none);
        BossFixture::TearDown();
    }
    void Look(const std::string& name, rt::Node* a, rt::Node* b) {
        camera->SetLocalPosition(rt::Vec2{(a->Position().x + b->Position().x) / 2, 2.5f});
        weapontest::Shot(*scene, name);
    }
    float EnemyLost() const { return Health - view->fight.hpEnemy; }

    rt::Node* camera = nullptr;
};

// The player drives up to the sting tower and sits under it: the stings land as ranged damage
// (sent back in full by a ranged thorns of 100 %), on top of whatever the mounted weapons do.
TEST_F(BossScene, TheStingTowerStingsAPlayerParkedUnderIt) {
    rt::Node* player = BuildPlayer(10001, {1.5f, 0.7f});
    rt::Node* boss = Boss(30001, 6.0f);
    auto* driver = boss->GetComponent<EnemyBoos_30001>();
    ASSERT_NE(driver, nullptr);
    Seconds(1.0f);
    DriveInput::SetCommand(DriveDirection::right);
    StartFight();
    float lost = 0.0f;
    int stings = 0;
    for (int i = 0; i < 16; ++i) {
        const float before = view->fight.hpPlayer;
        Seconds(0.5f);
        if (driver->isAtk && driver->atkTime >= EnemyBoos_30001::StingFrom) stings += before > view->fight.hpPlayer;
        Look("boss_30001_" + std::to_string(i), player, boss);
    }
    lost = PlayerLost();
    EXPECT_GE(stings, 1);
    EXPECT_GE(lost, static_cast<float>(driver->attack));
    EXPECT_LE(std::abs(boss->Position().x - player->Position().x), EnemyBoos_30001::StingReach);
    // It never moved an inch.
    EXPECT_FLOAT_EQ(boss->Position().x, 6.0f);
}

// The rolling boss rolls in on a parked player; its gear arm strikes as melee, its roof gun
// as ranged.
TEST_F(BossScene, TheRollingBossRunsTheParkedPlayerDown) {
    rt::Node* player = BuildPlayer(10001, {-4.0f, 0.7f});
    rt::Node* boss = Boss(30002, 6.0f);
    view->fight.playerMeleeThrons = 100.0f;
    Seconds(1.0f);
    StartFight();
    // 10 s: the heavy-wheeled car is barely pushed, so the roof gun needs the ball closer.
    for (int i = 0; i < 20; ++i) {
        Seconds(0.5f);
        Look("boss_30002_" + std::to_string(i), player, boss);
    }
    EXPECT_LT(boss->Position().x, 3.0f);
    EXPECT_GT(PlayerLost(), 0.0f);
    // The gear's hits are melee: the thorns send them back (the roof gun's shots are not).
    EXPECT_GT(EnemyLost(), 0.0f);
    EXPECT_LT(EnemyLost(), PlayerLost());
}

} // namespace
