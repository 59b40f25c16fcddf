// The contact weapons' rules over their members, with contacts delivered by hand: when each
// strikes, with which damage call and kind, which push, and what the fight's start and end change.

#include "WeaponFixture.h"

#include "game/battle/BuffItem.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"

#include "game/battle/weapons/BossGearWeapons.h"
#include "game/battle/weapons/GearPusherWeapons.h"
#include "game/battle/weapons/RamWeapons.h"
#include "game/battle/weapons/SawWeapons.h"
#include "game/battle/weapons/SpinnerWeapons.h"
#include "game/battle/weapons/WeaponManager.h"

#include <cmath>

namespace {

using weapontest::Push;
using weapontest::WeaponFixture;

using ContactWeapons = WeaponFixture;

int Count(const std::vector<Push>& pushes, const Push& p) {
    int n = 0;
    for (const Push& q : pushes) n += q == p ? 1 : 0;
    return n;
}

TEST_F(ContactWeapons, TheDispatcherKnowsEveryMountedIdAndNothingElse) {
    for (int id : {10004, 10009, 11001, 30004, 30006, 50001, 50002, 50003, 50004, 50005, 50006, 50007, 50008, 50009,
                   60001, 60002, 60003, 60004, 60005, 60006, 60007}) {
        EXPECT_TRUE(WeaponManager::Knows(id)) << id;
        EXPECT_FALSE(WeaponManager::KnowsSupport(id)) << id;
    }
    for (int id : {10008, 70001, 70002, 70003, 70004, 70005}) {
        EXPECT_TRUE(WeaponManager::KnowsSupport(id)) << id;
        EXPECT_FALSE(WeaponManager::Knows(id)) << id;
    }
    // The boss gear arms are added by their bosses; an unknown id stays a bare model.
    for (int id : {30002, 30005, 12345}) {
        EXPECT_FALSE(WeaponManager::Knows(id)) << id;
        EXPECT_FALSE(WeaponManager::KnowsSupport(id)) << id;
    }
    rt::Node* bare = player->Find("MountPoint/One")->CreateChild("12345");
    ASSERT_TRUE(CarWeapons::Arm(bare, true, 12345, 50));
    EXPECT_EQ(bare->Components().size(), 1u);   // the dispatcher alone
}

// Spinners: true damage (defence ignored) at first touch and every 0.2 s of contact after.
// Saws: ordinary hits on the same rhythm. Both melee, both lifting the rival a little.
struct RhythmCase {
    int id;
    Push push;
    bool trueDamage;
};

TEST_F(ContactWeapons, SpinnersAndSawsHitAtFirstTouchThenEveryFifthOfASecond) {
    const RhythmCase cases[] = {
        {10004, {"AddForce", 0, 3}, true},       {30004, {"AddForce", 0, 3}, true},
        {50001, {"DrillAddForce", 0, 3}, false}, {50002, {"DrillAddForce", 0, 5}, false},
    };
    for (const RhythmCase& c : cases) {
        SCOPED_TRACE(c.id);
        Fight().hpEnemy = Fight().hpPlayer = Health;
        Fight().defenseEnemy = 30.0f;
        Fight().enemyMeleeThrons = 100.0f;   // melee hits come back in full: shows the kind
        PushesOn(false).clear();
        rt::Node* weapon = Mount(c.id, true, 50);
        Seconds(1.0f);   // the camera's approach
        StartFight();
        Step();
        Touching(weapon, BodyOf(false), 1);
        const float perHit = c.trueDamage ? 50.0f : 20.0f;   // 50 - 30 defence for an ordinary hit
        EXPECT_FLOAT_EQ(EnemyLost(), perHit);                // at once
        Touching(weapon, BodyOf(false), 59, false);          // a whole second of contact
        const float hits = EnemyLost() / perHit;
        EXPECT_GE(hits, 5.0f);
        EXPECT_LE(hits, 6.0f);
        EXPECT_FLOAT_EQ(std::fmod(EnemyLost(), perHit), 0.0f);
        EXPECT_FLOAT_EQ(PlayerLost(), EnemyLost());          // all of it melee
        EXPECT_EQ(Count(PushesOn(false), c.push), static_cast<int>(hits));
        EXPECT_TRUE(PushesOn(true).empty());                 // never its own car
        EndFight();
        scene->Destroy(weapon);
        Step();
    }
}

TEST_F(ContactWeapons, SawsCutEveryTwelfthFrameThroughSecondsOfContact) {
    // A 0.2 s beat at 60 fps is twelve frames every time, not thirteen once float dust piles up.
    for (int id : {50001, 50002, 50005, 50006}) {
        SCOPED_TRACE(id);
        Fight().hpEnemy = Fight().hpPlayer = Health;
        rt::Node* weapon = Mount(id, true, 50);
        Seconds(1.0f);
        StartFight();
        Step();
        std::vector<int> cuts;
        float last = EnemyLost();
        for (int f = 0; f < 60 * 5; ++f) {
            Touching(weapon, BodyOf(false), 1, f == 0);
            if (EnemyLost() > last) cuts.push_back(f);
            last = EnemyLost();
        }
        ASSERT_EQ(cuts.size(), 25u) << "five a second for five seconds";
        for (size_t i = 1; i < cuts.size(); ++i) {
            EXPECT_EQ(cuts[i] - cuts[i - 1], 12) << "cut " << i;
        }
        EndFight();
        scene->Destroy(weapon);
        Step();
    }
}

TEST_F(ContactWeapons, ASawLeftAndReenteredWithinItsBeatAddsNoHit) {
    rt::Node* weapon = Mount(50001, true, 50);
    Seconds(1.0f);
    StartFight();
    Step();
    Touching(weapon, BodyOf(false), 3);
    EXPECT_FLOAT_EQ(EnemyLost(), 50.0f);
    Leave(weapon, BodyOf(false));
    Step(3);
    Touching(weapon, BodyOf(false), 3);   // 0.1 s after the hit
    EXPECT_FLOAT_EQ(EnemyLost(), 50.0f);
    Touching(weapon, BodyOf(false), 8, false);
    EXPECT_FLOAT_EQ(EnemyLost(), 100.0f);
}

TEST_F(ContactWeapons, ContactWeaponsWaitForTheFightAndStopAtItsEnd) {
    for (int id : {10004, 50001, 50004}) {
        SCOPED_TRACE(id);
        Fight().hpEnemy = Health;
        rt::Node* weapon = Mount(id, true, 50);
        Touching(weapon, BodyOf(false), 30);
        EXPECT_FLOAT_EQ(EnemyLost(), 0.0f) << "before the fight";
        Leave(weapon, BodyOf(false));
        StartFight();
        Touching(weapon, BodyOf(false), 30);
        EXPECT_GT(EnemyLost(), 0.0f);
        Leave(weapon, BodyOf(false));
        EndFight();
        const float lost = EnemyLost();
        Touching(weapon, BodyOf(false), 30);
        EXPECT_FLOAT_EQ(EnemyLost(), lost) << "after the fight";
        Leave(weapon, BodyOf(false));
        scene->Destroy(weapon);
        Step();
    }
}

TEST_F(ContactWeapons, TheEnemysCopyStrikesOnlyThePlayer) {
    rt::Node* weapon = Mount(50001, false, 50);
    StartFight();
    Touching(weapon, BodyOf(false), 20);   // its own car
    EXPECT_FLOAT_EQ(EnemyLost(), 0.0f);
    rt::Node* wheel = scene->CreateNode("Wheel");
    wheel->tag = "Wheel";
    Touching(weapon, wheel->AddComponent<rt::BoxCollider2D>(), 20);
    EXPECT_FLOAT_EQ(PlayerLost(), 0.0f);
    Touching(weapon, BodyOf(true), 1);
    EXPECT_FLOAT_EQ(PlayerLost(), 50.0f);
    EXPECT_EQ(PushesOn(true).size(), 1u);
    EXPECT_TRUE(PushesOn(false).empty());
}

// 50005 and 50006 break defence when a draw r in [0, 100) is at most their probability.
class PiercingSaws : public WeaponFixture {
protected:
    void BeforeTables() override {
        for (Weapon& w : ConfigManager::Initial()->ConfigWeapon.weapon) {
            if (probability >= 0 && w._id == 50005 && !w.specialAttributes.empty()) {
                w.specialAttributes[0].probability = probability;
            }
        }
    }
    int probability = -1;   // -1: as shipped

    // Hits of 60 against 40 defence: an ordinary one takes 20, a breaking one (50% of it
    // ignored) 40. Returns the breaking ones.
    int BreakingHits(rt::Node* weapon, int hits) {
        int breaking = 0;
        for (int i = 0; i < hits; ++i) {
            Fight().hpEnemy = Health;
            const float before = Fight().hpEnemy;
            Listener(weapon)->OnTriggerStay2D(BodyOf(false));
            breaking += before - Fight().hpEnemy > 30.0f ? 1 : 0;
            Step(13);
        }
        return breaking;
    }
};

class PiercingNever : public PiercingSaws {
protected:
    void BeforeTables() override { probability = 0; PiercingSaws::BeforeTables(); }
};
class PiercingAlways : public PiercingSaws {
protected:
    void BeforeTables() override { probability = 99; PiercingSaws::BeforeTables(); }
};

TEST_F(PiercingNever, AProbabilityOfZeroStillBreaksOnADrawOfZero) {
    Fight().defenseEnemy = 40.0f;
    rt::Node* weapon = Mount(50005, true, 60);
    Seconds(1.0f);
    StartFight();
    Step();
    EXPECT_EQ(weapon->GetComponent<SawWeapon>()->Probability(), 0);
    EXPECT_EQ(weapon->GetComponent<SawWeapon>()->Value(), 50);
    const int breaking = BreakingHits(weapon, 600);
    EXPECT_GT(breaking, 0);     // 1 in 100: about 6
    EXPECT_LT(breaking, 20);
}

TEST_F(PiercingAlways, NinetyNineAlwaysBreaks) {
    Fight().defenseEnemy = 40.0f;
    rt::Node* weapon = Mount(50005, true, 60);
    Seconds(1.0f);
    StartFight();
    Step();
    EXPECT_EQ(BreakingHits(weapon, 100), 100);
}

TEST_F(PiercingSaws, TheShippedPiercerBreaksAboutOneHitInFour) {
    Fight().defenseEnemy = 40.0f;
    rt::Node* weapon = Mount(50005, true, 60);
    Seconds(1.0f);
    StartFight();
    Step();
    const int breaking = BreakingHits(weapon, 1000);
    EXPECT_NEAR(breaking, 260, 60);   // probability 25: 26 in 100
}

// Charge rams: a touch after 1.5 s of rest starts a 1.175 s charge; the shove and the hit land
// 0.4 s in, whether or not the rival is still there.
struct RamCase {
    int id;
    float shove;
};

TEST_F(ContactWeapons, RamsChargeOnTouchAndLandFourTenthsOfASecondIn) {
    for (const RamCase& c : {RamCase{50003, 80.0f}, RamCase{50008, 120.0f}, RamCase{50009, 120.0f}}) {
        SCOPED_TRACE(c.id);
        Fight().hpEnemy = Fight().hpPlayer = Health;
        Fight().enemyMeleeThrons = 100.0f;
        PushesOn(false).clear();
        rt::Node* weapon = Mount(c.id, true, 50);
        auto* ram = weapon->GetComponent<RamWeapon>();
        // No fight signal needed. 1.4 s after mounting a touch does nothing...
        Step(83);
        Touching(weapon, BodyOf(false), 1);
        EXPECT_FALSE(ram->IsAnimator());
        // ...at 1.5 s it starts a charge.
        Step(6);
        Touching(weapon, BodyOf(false), 1, false);
        ASSERT_TRUE(ram->IsAnimator());
        Leave(weapon, BodyOf(false));
        Step(22);   // 0.38 s into the charge
        EXPECT_FLOAT_EQ(EnemyLost(), 0.0f);
        Step(2);
        EXPECT_FLOAT_EQ(EnemyLost(), 50.0f);   // the rival drove off; the shove lands anyway
        EXPECT_EQ(Count(PushesOn(false), Push{"AddForce1", c.shove, 0}), 1);
        // Touches during the charge do not restart it or hit again.
        Touching(weapon, BodyOf(false), 30, false);
        EXPECT_FLOAT_EQ(EnemyLost(), 50.0f);
        Step(20);   // the charge is over at 1.175 s
        EXPECT_FALSE(ram->IsAnimator());
        Touching(weapon, BodyOf(false), 80, false);   // 1.33 s of rest
        EXPECT_FALSE(ram->IsAnimator());
        Touching(weapon, BodyOf(false), 12, false);
        EXPECT_TRUE(ram->IsAnimator());
        if (c.id == 50008) {
            EXPECT_GT(Fight().hpPlayer, Health - 50.0f);   // life steal gives some back
        } else {
            EXPECT_FLOAT_EQ(PlayerLost(), 50.0f);
        }
        scene->Destroy(weapon);
        Step();
    }
}

TEST_F(ContactWeapons, TheRamsChargeClipLastsAsLongAsItsTimer) {
    for (int id : {50003, 50008, 50009}) {
        rt::Node* weapon = Mount(id, true, 50);
        auto* animator = weapon->Find("CrashBarrier")->GetComponent<rt::Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->FindClip("Charge"), nullptr);
        EXPECT_FLOAT_EQ(animator->FindClip("Charge")->length, 1.175f) << id;
        EXPECT_FLOAT_EQ(animator->speed, 0.0f);   // frozen until a charge
    }
}

TEST_F(ContactWeapons, Ram50009LowersTheRivalsAttackNowAndThen) {
    rt::Node* weapon = Mount(50009, true, 50);
    int lowered = 0;
    for (int i = 0; i < 100; ++i) {
        Fight().hpEnemy = Health;
        Touching(weapon, BodyOf(false), 1, false);
        Step(165);   // the charge and the rest after it
        lowered += CombatManager::Initial()->enemyBuff.empty() ? 0 : 1;
        Fight().enemyAttackUp = 0.0f;
        for (auto& item : CombatManager::Initial()->enemyBuff) {
            if (item.Get() != nullptr) scene->Destroy(item->GetNode());
        }
        CombatManager::Initial()->enemyBuff.clear();
        Step();
    }
    EXPECT_NEAR(lowered, 40, 20);   // probability 40 over r in [1, 100)
}

// Gear pushers hit once when the body comes in, however long it stays.
TEST_F(ContactWeapons, GearPushersHitOncePerEntry) {
    for (const auto& [id, push] : {std::pair{50004, Push{"NoAddForce", 10, 22}}, std::pair{50007, Push{"NoAddForce", 10, 30}}}) {
        SCOPED_TRACE(id);
        Fight().hpEnemy = Health;
        PushesOn(false).clear();
        rt::Node* weapon = Mount(id, true, 50);
        StartFight();
        rt::Collider2D* second = enemy->AddComponent<rt::BoxCollider2D>();   // a body of two shapes
        Listener(weapon)->OnTriggerEnter2D(second);
        Touching(weapon, BodyOf(false), 120);
        EXPECT_FLOAT_EQ(EnemyLost(), 50.0f);
        Leave(weapon, BodyOf(false));
        Touching(weapon, BodyOf(false), 10);   // one shape never left
        EXPECT_FLOAT_EQ(EnemyLost(), 50.0f);
        Leave(weapon, BodyOf(false));
        Leave(weapon, second);
        Touching(weapon, BodyOf(false), 10);
        EXPECT_FLOAT_EQ(EnemyLost(), 100.0f);
        EXPECT_EQ(Count(PushesOn(false), push), 2);
        Leave(weapon, BodyOf(false));
        scene->Destroy(second);
        scene->Destroy(weapon);
        CombatManager::Initial()->enemyBuff.clear();
        Step();
    }
}

// The enemy's gear pushes the player away from the enemy (the player is on the left), as the
// player's gear pushes the enemy away: a push toward the pusher kept the cars jammed.
TEST_F(ContactWeapons, EnemyGearPushersPushThePlayerAway) {
    for (const auto& [id, push] : {std::pair{50004, Push{"NoAddForce", -10, 22}}, std::pair{50007, Push{"NoAddForce", -10, 30}}}) {
        SCOPED_TRACE(id);
        Fight().hpPlayer = Health;
        PushesOn(true).clear();
        rt::Node* weapon = Mount(id, false, 50);
        StartFight();
        Touching(weapon, BodyOf(true), 10);
        EXPECT_FLOAT_EQ(PlayerLost(), 50.0f);
        EXPECT_EQ(PushesOn(true), std::vector<Push>{push});
        Leave(weapon, BodyOf(true));
        scene->Destroy(weapon);
        CombatManager::Initial()->playerBuff.clear();
        Step();
    }
}

// The boss gear arm of 30005 lays the fixed defence-down with chance 36 in 100.
TEST_F(ContactWeapons, BossGear30005LowersDefenceThirtySixTimesInAHundred) {
    rt::Node* arm = enemy->CreateChild("Weapon_30005");
    arm->CreateChild("arms_front_4_1");
    auto* gear = arm->AddComponent<Weapon_30005>();
    gear->Init(40);
    Step();
    StartFight();
    int lowered = 0;
    const int entries = 1000;
    for (int i = 0; i < entries; ++i) {
        Fight().hpPlayer = Health;
        const float before = Fight().hpPlayer;
        gear->OnTriggerEnter2D(BodyOf(true));
        EXPECT_FLOAT_EQ(before - Fight().hpPlayer, 40.0f);
        gear->OnTriggerExit2D(BodyOf(true));
        lowered += CombatManager::Initial()->playerBuff.empty() ? 0 : 1;
        for (auto& item : CombatManager::Initial()->playerBuff) {
            if (item.Get() != nullptr) scene->Destroy(item->GetNode());
        }
        CombatManager::Initial()->playerBuff.clear();
    }
    EXPECT_NEAR(lowered, 360, 60);
    // Every push is AddForce(10, y) with y in [10, 30].
    for (const Push& p : PushesOn(true)) {
        EXPECT_EQ(p.kind, "AddForce");
        EXPECT_FLOAT_EQ(p.x, 10.0f);
        EXPECT_GE(p.y, 10.0f);
        EXPECT_LE(p.y, 30.0f);
    }
    // It never strikes its own side.
    gear->OnTriggerEnter2D(BodyOf(false));
    EXPECT_FLOAT_EQ(EnemyLost(), 0.0f);
}

TEST_F(ContactWeapons, BossGear30002PushesWithAWholeLift) {
    rt::Node* arm = enemy->CreateChild("Weapon_30002");
    auto* gear = arm->AddComponent<Weapon_30002>();
    gear->Init(40);
    Step();
    gear->OnTriggerEnter2D(BodyOf(true));
    gear->OnTriggerExit2D(BodyOf(true));
    EXPECT_FLOAT_EQ(PlayerLost(), 0.0f);   // strikes from the fight's start
    StartFight();
    for (int i = 0; i < 200; ++i) {
        gear->OnTriggerEnter2D(BodyOf(true));
        gear->OnTriggerExit2D(BodyOf(true));
    }
    EXPECT_FLOAT_EQ(PlayerLost(), 200 * 40.0f);
    EXPECT_TRUE(CombatManager::Initial()->playerBuff.empty());
    for (const Push& p : PushesOn(true)) {
        EXPECT_EQ(p.y, std::floor(p.y));
        EXPECT_GE(p.y, 10.0f);
        EXPECT_LT(p.y, 20.0f);
    }
}

// Each member binds its side's front source with its clip at mounting.
struct SoundCase {
    int id;
    bool isPlayer;
    AudioSourcePanel source;
    AudioPanel clip;
    bool loop;
};

TEST_F(ContactWeapons, EachMemberBindsItsSidesFrontSourceAtMounting) {
    AudioManager* audio = StartAudio();
    const SoundCase cases[] = {
        {10004, true, AudioSourcePanel::PlayerFrontSound, AudioPanel::ATK_10004, true},
        {30004, false, AudioSourcePanel::EnemyFrontSound, AudioPanel::ATK_10004, true},
        {50001, true, AudioSourcePanel::PlayerFrontSound, AudioPanel::ATK_50001, true},
        {50006, false, AudioSourcePanel::EnemyFrontSound, AudioPanel::ATK_50001, true},
        {50003, true, AudioSourcePanel::PlayerFrontSound, AudioPanel::ATK_50003, false},
        {50009, false, AudioSourcePanel::EnemyFrontSound, AudioPanel::ATK_50003, false},
        {50004, true, AudioSourcePanel::PlayerFrontSound, AudioPanel::ATK_50004, false},
        {50007, false, AudioSourcePanel::EnemyFrontSound, AudioPanel::ATK_50004, false},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.id);
        rt::Node* weapon = Mount(c.id, c.isPlayer, 10);
        const rt::AudioSource* source = audio->GetSource(c.source);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->Clip(), audio->GetClip(c.clip));
        EXPECT_FLOAT_EQ(source->Volume(), 0.3f);
        EXPECT_EQ(source->Loop(), c.loop);
        scene->Destroy(weapon);
        Step();
    }
    rt::Node* arm = enemy->CreateChild("Weapon_30005");
    arm->AddComponent<Weapon_30005>()->Init(10);
    const rt::AudioSource* boss = audio->GetSource(AudioSourcePanel::EnemyFrontSound);
    EXPECT_EQ(boss->Clip(), audio->GetClip(AudioPanel::ATK_50004));
    EXPECT_FLOAT_EQ(boss->Volume(), 0.2f);
    EXPECT_FALSE(boss->Loop());
}

TEST_F(ContactWeapons, TheCuttingSoundRunsWhileInContactAndStopsWhenTheRivalLeaves) {
    AudioManager* audio = StartAudio();
    for (int id : {10004, 50001}) {
        SCOPED_TRACE(id);
        rt::Node* weapon = Mount(id, true, 10);
        Seconds(1.0f);
        StartFight();
        const rt::AudioSource* source = audio->GetSource(AudioSourcePanel::PlayerFrontSound);
        EXPECT_FALSE(source->IsPlaying());
        Touching(weapon, BodyOf(false), 1);
        EXPECT_TRUE(source->IsPlaying());   // from the first hit
        Touching(weapon, BodyOf(false), 30, false);
        EXPECT_TRUE(source->IsPlaying());
        Leave(weapon, BodyOf(false));
        EXPECT_FALSE(source->IsPlaying());
        EndFight();
        scene->Destroy(weapon);
        Step();
    }
}

} // namespace
