// The bosses' own patterns on their shipped templates: the sting's window and reach, the rolling
// bosses' 3-unit rule, which bosses a knock-back moves, the frozen animations, the mounting
// variations and the world boss's rebuild.

#include "BossFixture.h"

#include "game/battle/bosses/EnemyBoos_30001.h"
#include "game/battle/bosses/EnemyBoos_30003.h"
#include "game/battle/bosses/EnemyBoos_30004.h"
#include "game/battle/bosses/EnemyBoos_40001.h"
#include "game/battle/bosses/EnemyBoss_30006.h"
#include "game/battle/bosses/RollingBoss.h"
#include "game/battle/weapons/BossGearWeapons.h"
#include "game/battle/weapons/WeaponManager.h"
#include "runtime/anim/Animator.h"

#include <cmath>
#include <vector>

namespace {

using BossPattern = BossFixture;

TEST_F(BossPattern, TheStingStrikesOnlyInsideItsWindowAndReach) {
    const CheckPoin row = BossRow(30001);
    rt::Node* boss = Boss(row);
    auto* driver = boss->GetComponent<EnemyBoos_30001>();
    ASSERT_NE(driver, nullptr);
    // The sting hits with the 11001 entry's level of its row.
    const auto sting = std::find_if(row.ew.begin(), row.ew.end(), [](const EW& e) { return e.weaponID == 11001; });
    ASSERT_NE(sting, row.ew.end());
    // The entry's attack field is used as an upgrade level, not as damage. The damage of one sting
    // is upgradeAttack of that level.
    EXPECT_EQ(driver->attack, ItemManager::Initial()->GetWeaponUpgrade(11001, sting->attack)->upgradeAttack);
    // 3.5 units is within reach and the 4.05 used further down is not, so the limit lies between
    // them.
    rt::Node* player = Marker({boss->Position().x - 3.5f, boss->Position().y});
    Step();
    StartFight();
    float lost = 0.0f;
    const std::vector<float> times = HitTimes(2 * 7.5f, lost);
    // Two cycles of 4 s rest and 3.5 s attack, stinging from 1.7 s to 2.9 s into each attack.
    int first = 0, second = 0;
    for (float t : times) {
        // The attack follows the 4 s rest, so the windows are 5.7 s to 6.9 s and, one 7.5 s cycle
        // later, 13.2 s to 14.4 s after the start. A frame of slack at the end allows for hits
        // seen only after the Step in which they land.
        const bool inFirst = t >= 4.0f + 1.7f - 1e-3f && t <= 4.0f + 2.9f + 1.0f / 60.0f;
        const bool inSecond = t >= 11.5f + 1.7f - 1e-3f && t <= 11.5f + 2.9f + 1.0f / 60.0f;
        EXPECT_TRUE(inFirst || inSecond) << "sting at " << t;
        first += inFirst;
        second += inSecond;
    }
    // Six or seven hits in a window of 1.2 s mean one about every 0.2 s; the seventh depends on
    // whether the last falls just inside.
    EXPECT_GE(first, 6);
    EXPECT_LE(first, 7);
    EXPECT_EQ(second, first);
    EXPECT_FLOAT_EQ(lost, static_cast<float>(times.size() * driver->attack));

    // Just out of reach: a whole cycle with nothing.
    player->SetLocalPosition(rt::Vec2{boss->Position().x - 4.05f, boss->Position().y});
    // HitTimes overwrites lost with the whole loss since full health. An unchanged total, still
    // times.size() stings from the two cycles above, therefore means no hit in this one.
    HitTimes(7.5f, lost);
    EXPECT_FLOAT_EQ(lost, static_cast<float>(times.size() * driver->attack));
}

TEST_F(BossPattern, AStingWithoutItsEntryStillTakesTheMinimumOfOne) {
    CheckPoin row = BossRow(30001);
    // With no 11001 entry the driver's attack stays 0, yet each hit costs 1 health. The floor is
    // applied as the hit is dealt, not stored in attack.
    row.ew.clear();
    rt::Node* boss = Boss(row);
    EXPECT_EQ(boss->GetComponent<EnemyBoos_30001>()->attack, 0);
    Marker({boss->Position().x - 2.0f, boss->Position().y});
    Step();
    StartFight();
    float lost = 0.0f;
    const std::vector<float> times = HitTimes(7.5f, lost);
    ASSERT_FALSE(times.empty());
    EXPECT_FLOAT_EQ(lost, static_cast<float>(times.size()));
}

TEST_F(BossPattern, TheStingStopsWithTheFight) {
    rt::Node* boss = Boss(30001);
    Marker({boss->Position().x - 2.0f, boss->Position().y});
    Step();
    StartFight();
    Seconds(5.8f);   // inside the first window
    MessageManage::Initial()->Send(MessageEnum::EndGame);
    const float after = view->fight.hpPlayer;
    // 10 s is longer than a cycle of 7.5 s and covers the second window at 13.2 s, so a pattern
    // still running would cost health here.
    Seconds(10.0f);
    EXPECT_FLOAT_EQ(view->fight.hpPlayer, after);
    EXPECT_FALSE(boss->GetComponent<rt::Animator>()->GetBool("atk"));
}

TEST_F(BossPattern, RollingBossesHeadForThreeUnitsRightOfThePlayer) {
    struct Case {
        float boss, player;
        int direction;
    };
    // The result is 1, toward smaller x, when the boss is at least 3 units right of the player.
    // With the boss at 10, a player at 7 gives exactly 3 and so 1, while 7.01 leaves 2.99 and
    // gives -1.
    for (const Case& c : {Case{10, 7, 1}, Case{10, 6.99f, 1}, Case{10, 7.01f, -1}, Case{10, 10, -1},
                          Case{10, 15, -1}, Case{-2, -5, 1}}) {
        EXPECT_EQ(RollingBoss::RollDirection(c.boss, c.player), c.direction) << c.boss << " " << c.player;
    }
}

TEST_F(BossPattern, RollingBossesWaitASecondThenRollTowardThePlayer) {
    for (int id : {30002, 30005}) {
        SCOPED_TRACE(id);
        rt::Node* boss = Boss(id, 6.0f);
        auto* driver = dynamic_cast<RollingBoss*>(boss->GetComponent<EnemyParent>()->Driver());
        ASSERT_NE(driver, nullptr);
        rt::Node* gear = driver->gearWeapon.Get();
        ASSERT_NE(gear, nullptr);
        // The gear arm is not a child of the boss: it keeps its own facing of 0 while the boss is
        // turned by 180. Its position therefore has to be kept in step with the boss, and it has
        // to be destroyed separately, as checked below.
        EXPECT_NE(gear->Parent(), boss);
        EXPECT_FLOAT_EQ(boss->LocalEuler().y, 180.0f);
        EXPECT_FLOAT_EQ(gear->LocalEuler().y, 0.0f);
        EXPECT_NE(gear->GetComponent<BossGearWeapon>(), nullptr);
        EXPECT_FLOAT_EQ(enemyShadow->LocalScale().x, 0.8f);
        rt::Node* player = Marker({-10.0f, 0.7f});
        Seconds(1.0f);   // settle
        const float start = boss->Position().x;
        StartFight();
        Seconds(0.9f);
        // isGame stays false through the one-second wait, so it tells that the boss has begun to
        // roll, not that the fight has begun.
        EXPECT_FALSE(driver->isGame);
        EXPECT_NEAR(boss->Position().x, start, 0.05f);
        Seconds(1.5f);
        EXPECT_TRUE(driver->isGame);
        EXPECT_LT(boss->Position().x, start - 1.0f);
        // The gear arm and the shadow ride along.
        EXPECT_FLOAT_EQ(gear->LocalPosition().x, boss->LocalPosition().x);
        EXPECT_NEAR(enemyShadow->Position().x, boss->Position().x, 0.5f);
        // The player passes to the right: the boss turns round after it.
        player->SetLocalPosition(rt::Vec2{25.0f, 0.7f});
        // The player is now at 25, so the boss is left of it and the direction becomes -1. The 2.5
        // s must cover braking the leftward roll as well, because the check asks for a net move to
        // the right.
        const float turn = boss->Position().x;
        Seconds(2.5f);
        EXPECT_GT(boss->Position().x, turn);
        // Its death takes the gear arm along and hides the shadow.
        MessageManage::Initial()->Send(MessageEnum::EnemyDie);
        Step();
        EXPECT_EQ(driver->gearWeapon.Get(), nullptr);
        EXPECT_FALSE(enemyShadow->ActiveSelf());
        MessageManage::Initial()->Send(MessageEnum::EndGame);
        scene->Destroy(boss);
        scene->Destroy(player);
        scene->Destroy(enemyShadow);
        Step();
    }
}

TEST_F(BossPattern, OnlyTheMovingBossesTakeKnockBacks) {
    struct Case {
        int id;
        bool pushed;
    };
    for (const Case& c : {Case{30001, false}, Case{30002, true}, Case{30003, false}, Case{30004, true},
                          Case{30005, true}, Case{30006, false}}) {
        SCOPED_TRACE(c.id);
        rt::Node* boss = Boss(c.id, 6.0f);
        auto* parent = boss->GetComponent<EnemyParent>();
        ASSERT_NE(parent->Driver(), nullptr);
        EXPECT_EQ(parent->IgnoresKnockBack(), !c.pushed);
        Seconds(1.0f);
        const rt::Vec2 before = boss->Position();
        // Two separate ways to apply an upward force; a fixed boss has to refuse both. A rise over
        // 0.1 counts as pushed.
        parent->NoAddForce(0.0f, 400.0f);
        parent->DrillAddForce(0.0f, 400.0f);
        Seconds(0.2f);
        EXPECT_EQ(boss->Position().y > before.y + 0.1f, c.pushed) << boss->Position().y << " " << before.y;
        scene->Destroy(boss);
        scene->Destroy(enemyShadow);
        Step();
    }
}

TEST_F(BossPattern, FixedBossesHoldTheirAnimationUntilTheFight) {
    // animated names the child that carries the Animator, with empty meaning the boss's own node.
    // mounts names the part its animation moves, empty to skip that check.
    struct Case {
        int id;
        const char* animated;
        bool freezesAtEnd;
        const char* mounts;   // moved by the animation; "" none
    };
    for (const Case& c : {Case{30001, "", false, ""}, Case{30003, "30003", true, "30003/MountPoint"},
                          Case{30006, "", true, "MountPoint"}}) {
        SCOPED_TRACE(c.id);
        rt::Node* boss = Boss(c.id);
        rt::Node* part = *c.animated ? boss->Find(c.animated) : boss;
        auto* animator = part->GetComponent<rt::Animator>();
        ASSERT_NE(animator, nullptr);
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(animator->speed, 0.0f);
        rt::Node* mounts = *c.mounts ? boss->Find(c.mounts) : nullptr;
        if (mounts != nullptr) {
            // Still at its rest height of 0 because the animation is held. Half a second into the
            // fight it must be below -0.01, taking the weapons mounted on it along.
            EXPECT_FLOAT_EQ(mounts->LocalPosition().y, 0.0f);
        }
        StartFight();
        EXPECT_FLOAT_EQ(animator->speed, 1.0f);
        Seconds(0.5f);
        if (*c.mounts) {
            ASSERT_NE(mounts, nullptr);
            EXPECT_LT(mounts->LocalPosition().y, -0.01f);
        }
        MessageManage::Initial()->Send(MessageEnum::EndGame);
        EXPECT_FLOAT_EQ(animator->speed, c.freezesAtEnd ? 0.0f : 1.0f);
        // 30001 and 30003 must have hidden their shadow by now. For 30006 the second half makes
        // the condition false, so its shadow is not tested here.
        EXPECT_FALSE(enemyShadow->ActiveSelf() && c.id != 30006);
        scene->Destroy(boss);
        scene->Destroy(enemyShadow);
        Step();
    }
}

TEST_F(BossPattern, EachBossMountsOnItsOwnPointsAndFacesThePlayer) {
    // 30001: the 11001 entry is its sting, not a weapon; the rest turn to face the player.
    rt::Node* b1 = Boss(30001);
    EXPECT_EQ(b1->Find("MountPoint/Two/11001"), nullptr);
    ASSERT_NE(b1->Find("MountPoint/One/50004"), nullptr);
    EXPECT_FLOAT_EQ(b1->Find("MountPoint/One/50004")->LocalEuler().y, 180.0f);
    EXPECT_FLOAT_EQ(b1->LocalEuler().y, 0.0f);
    EXPECT_EQ(b1->tag, "Enemy");
    scene->Destroy(b1);
    // 30003: on its animated part.
    rt::Node* b3 = Boss(30003);
    ASSERT_NE(b3->Find("30003/MountPoint/One/50001"), nullptr);
    EXPECT_FLOAT_EQ(b3->Find("30003/MountPoint/One/50001")->LocalEuler().y, 180.0f);
    scene->Destroy(b3);
    // 30004: not turned, nor its front weapon; the templated rear ones are.
    rt::Node* b4 = Boss(30004);
    EXPECT_FLOAT_EQ(b4->LocalEuler().y, 0.0f);
    ASSERT_NE(b4->Find("MountPoint/One/30004"), nullptr);
    EXPECT_FLOAT_EQ(b4->Find("MountPoint/One/30004")->LocalEuler().y, 0.0f);
    ASSERT_NE(b4->Find("MountPoint/Two/60005"), nullptr);
    EXPECT_FLOAT_EQ(b4->Find("MountPoint/Two/60005")->LocalEuler().y, 180.0f);
    EXPECT_EQ(b4->Find("TyreL")->tag, "Wheel");
    EXPECT_FLOAT_EQ(enemyShadow->LocalScale().x, 0.85f);
    scene->Destroy(b4);
    // 30006: lower-case points, and the coil built into "four" armed in place.
    rt::Node* b6 = Boss(30006);
    ASSERT_NE(b6->Find("MountPoint/one/50006"), nullptr);
    EXPECT_FLOAT_EQ(b6->Find("MountPoint/one/50006")->LocalEuler().y, 180.0f);
    ASSERT_NE(b6->Find("MountPoint/four/30006"), nullptr);
    // This node comes with the template, so finding it proves little; the WeaponManager on it
    // shows that the entry was armed.
    EXPECT_NE(b6->Find("MountPoint/four/30006")->GetComponent<WeaponManager>(), nullptr);
    EXPECT_TRUE(enemyShadow->ActiveSelf());
    Step();
}

TEST_F(BossPattern, UnknownMountPointsAreSkipped) {
    CheckPoin row = BossRow(30003);
    // The first two entries name no known point and must be passed over without ending the loop,
    // so that the third is still mounted. Its "one" finds the node called One.
    row.ew = {EW{"five", 50001, 1}, EW{"", 60002, 1}, EW{"one", 50001, 1}};
    rt::Node* boss = Boss(row);
    EXPECT_NE(boss->Find("30003/MountPoint/One/50001"), nullptr);
    EXPECT_EQ(boss->Find("30003/MountPoint/Two/60002"), nullptr);
}

TEST_F(BossPattern, TheTwoWheeledBossDrivesFromTheFightsFirstFrame) {
    rt::Node* boss = Boss(30004, 6.0f);
    auto* driver = boss->GetComponent<EnemyBoos_30004>();
    ASSERT_NE(driver, nullptr);
    Marker({-5.0f, 0.7f});
    Step();
    StartFight();
    Step();
    EXPECT_TRUE(driver->isGame);
    // Checked one frame after the start: this boss has no one-second wait as the rolling ones do.
    // The negative speed drives it left toward the marker.
    EXPECT_FLOAT_EQ(driver->jmLeft.motorSpeed, -800.0f);
    Seconds(2.0f);
    EXPECT_LT(boss->Position().x, 5.0f);
    MessageManage::Initial()->Send(MessageEnum::EndGame);
    EXPECT_FLOAT_EQ(driver->jmLeft.motorSpeed, 0.0f);
}

// The animation hold a template may carry on an animated part: still until the fight, and
// gone from the bus with its node.
TEST_F(BossPattern, TheAnimationHoldReleasesItsAnimatorOnTheFight) {
    rt::Node* part = scene->CreateNode("Part");
    rt::Node* inner = part->CreateChild("Inner");
    // The Animator sits on a child while the hold is added to the parent, so the hold has to look
    // below its own node.
    auto* animator = inner->AddComponent<rt::Animator>();
    part->AddComponent<EnemyBoos_40001>();
    Step();
    EXPECT_FLOAT_EQ(animator->speed, 0.0f);
    StartFight();
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);
    scene->Destroy(part);
    Step();
    // A subscription that outlived the node would be called here on a destroyed component.
    // Reaching the end is the check.
    StartFight();   // nothing left to call
}

// Every attempt at the world boss builds it afresh: frozen animation, weapons mounted again.
TEST_F(BossPattern, TheWorldBossIsRebuiltWholeForEachAttempt) {
    const WorldBoss* row = ItemManager::Initial()->GetWorldBoss(30006);
    ASSERT_NE(row, nullptr);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        rt::Node* boss = Instantiate(30006, {6.0f, 1.2f});
        enemyShadow = MakeShadow("EnemyShadow");
        boss->AddComponent<EnemyParent>()->Init(*row, enemyShadow);
        CombatManager::Initial()->SetEnemy(boss);
        EXPECT_NE(boss->GetComponent<EnemyBoss_30006>(), nullptr);
        EXPECT_TRUE(boss->GetComponent<EnemyParent>()->IgnoresKnockBack());
        for (const EW& e : row->ew) {
            const std::string point = e.weaponPoint == "four" ? "MountPoint/four/" : "MountPoint/" + e.weaponPoint + "/";
            EXPECT_NE(boss->Find(point + std::to_string(e.weaponID)), nullptr) << point << e.weaponID;
        }
        Step();
        // On the second attempt this shows that nothing of the earlier fight carries over: the
        // animation is held again until the fight starts.
        EXPECT_FLOAT_EQ(boss->GetComponent<rt::Animator>()->speed, 0.0f);
        StartFight();
        Seconds(1.0f);
        MessageManage::Initial()->Send(MessageEnum::EndGame);
        scene->Destroy(boss);
        scene->Destroy(enemyShadow);
        Step();
    }
}

} // namespace
