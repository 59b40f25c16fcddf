// The support weapons' cool-downs over their members: the first activation of each, the random
// buff's draw, the shock cannon's ray and its kicks, and nothing after the fight's end.

#include "WeaponFixture.h"

#include "game/battle/ShakeCamera.h"
#include "game/battle/weapons/BuffWeapons.h"
#include "game/battle/weapons/PoisonLauncher.h"
#include "game/battle/weapons/ShockCannon.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/render/Camera.h"

namespace {

using weapontest::Push;
using weapontest::WeaponFixture;

// Adds to the weapon fixture a main camera carrying the shake component, so that a cannon shot has
// a camera to shake and a test can see that it did.
class SupportWeapons : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        rt::Node* camera = scene->CreateNode("Main Camera");
        camera->AddComponent<rt::Camera>();
        shake = camera->AddComponent<Shake70005>();
        // Off from the start, so finding it enabled later proves that a shot turned it on.
        shake->SetEnabled(false);
    }
    // Something the weapon did that the fight's numbers show.
    int Activations(rt::Node* weapon) {
        // The two shooting weapons keep their own counters. For the others a cast is seen through
        // hit points or modifiers, which is why callers test those beside this count.
        if (auto* cannon = weapon->GetComponent<Weapon_70005>()) return cannon->Shots();
        if (auto* launcher = weapon->GetComponent<Weapon_70004>()) return launcher->ShellsFired();
        return casts;
    }
    Shake70005* shake = nullptr;
    int casts = 0;
};

// A buff's cast shows as the side's modifier or a heal; counted frame by frame.
struct FirstCase {
    int id;
    float firstAt;   // s after the fight's start
};

TEST_F(SupportWeapons, EachMembersFirstActivationComesWhenItsClockSays) {
    const FirstCase cases[] = {{70002, 0.0f}, {70003, 0.0f}, {10008, 0.0f}, {70001, 8.0f}, {70004, 0.3f}, {70005, 5.2f}};
    for (const FirstCase& c : cases) {
        SCOPED_TRACE(c.id);
        // Half health leaves room above it, so a heal shows as a rise.
        Fight().hpPlayer = Health / 2;
        Fight().playerAttackUp = Fight().playerDefenseUp = 0.0f;
        rt::Node* weapon = MountSupport(c.id, true, 20.0f);
        // The weapon is mounted and time runs, but the fight has not started: health, modifiers
        // and the counter must all stand still.
        Seconds(2.0f);   // nothing before the fight
        EXPECT_FLOAT_EQ(Fight().hpPlayer, Health / 2);
        EXPECT_FLOAT_EQ(Fight().playerAttackUp + Fight().playerDefenseUp, 0.0f);
        EXPECT_EQ(Activations(weapon), 0);
        StartFight();
        int frame = 0;
        // 600 frames are 10 s, past the latest expected time of 8 s. If nothing happens the loop
        // runs out and the time check below fails.
        for (; frame < 600; ++frame) {
            Step();
            const bool buffed = Fight().hpPlayer > Health / 2 || Fight().playerAttackUp > 0.0f ||
                                Fight().playerDefenseUp > 0.0f;
            if (buffed || Activations(weapon) > 0) break;
        }
        // frame counts from 0, so frame + 1 is the number of steps taken. The margin is one frame
        // either way: for 5.2 s, which is 312 frames, 311 to 313 steps pass. A weapon due at 0 s
        // passes by acting in the first frame.
        EXPECT_NEAR((frame + 1) / 60.0f, c.firstAt, 1.5f / 60.0f);
        EndFight();
        scene->Destroy(weapon);
        Step();
    }
}

TEST_F(SupportWeapons, BuffsAreLaidOnTheirOwnSideWithTheMountedStrength) {
    struct Case { int id; bool isPlayer; };
    // Each buff is mounted once on either side, so a buff laid on a fixed side instead of its
    // owner's would fail in one of the two rows.
    for (const Case& c : {Case{70002, true}, Case{70002, false}, Case{70003, true}, Case{70003, false}}) {
        SCOPED_TRACE(c.id);
        rt::Node* weapon = MountSupport(c.id, c.isPlayer, 15.0f);
        StartFight();
        Step();
        // 70002 is read as attack and 70003 as defence; the same figure on the other side must
        // stay at zero.
        const float own = c.id == 70002 ? Fight().AttackUp(c.isPlayer) : Fight().DefenseUp(c.isPlayer);
        const float rival = c.id == 70002 ? Fight().AttackUp(!c.isPlayer) : Fight().DefenseUp(!c.isPlayer);
        EXPECT_FLOAT_EQ(own, 15.0f);
        EXPECT_FLOAT_EQ(rival, 0.0f);
        EndFight();
        scene->Destroy(weapon);
        Seconds(6.0f);   // the buff runs out
        // Clears both sides' modifiers, so the next row's exact comparison with 15 starts from
        // nothing.
        Fight().ResetModifiers();
    }
}

TEST_F(SupportWeapons, TheWarDrumCastsAgainEveryCoolDown) {
    rt::Node* weapon = MountSupport(70002, true, 10.0f);
    StartFight();
    Step();
    EXPECT_FLOAT_EQ(Fight().playerAttackUp, 10.0f);
    // One step plus 4.1 s puts the clock just after the buff's end at 4 s and well before the next
    // cast at 6 s.
    Seconds(4.1f);   // lasts 4 s
    EXPECT_FLOAT_EQ(Fight().playerAttackUp, 0.0f);
    // The clock is now at about 6.1 s, so the second cast is only about 0.1 s old and its
    // animation flag is still up.
    Seconds(2.0f);   // 6 s cool-down
    EXPECT_FLOAT_EQ(Fight().playerAttackUp, 10.0f);
    EXPECT_TRUE(weapon->Find("buff")->GetComponent<rt::Animator>()->GetBool("isPlay"));
    // About 1.2 s after the second cast the flag is down again, although the buff itself lasts 4
    // s.
    Seconds(1.1f);
    EXPECT_FALSE(weapon->Find("buff")->GetComponent<rt::Animator>()->GetBool("isPlay"));
}

// 10008's first cast of a fight is attack or defence up; later ones may heal.
TEST_F(SupportWeapons, TheRandomBuffNeverHealsFirst) {
    int heals = 0;
    // The draw is random, so one fight would prove little; the first cast is checked in each of 30
    // fights.
    for (int fight = 0; fight < 30; ++fight) {
        Fight().hpPlayer = Health / 2;
        Fight().ResetModifiers();
        rt::Node* weapon = MountSupport(10008, true, 10.0f);
        StartFight();
        Step();
        EXPECT_FLOAT_EQ(Fight().hpPlayer, Health / 2) << "fight " << fight;
        // The sum is exactly one strength of 10, whichever of the two was drawn; both together
        // would give 20.
        EXPECT_FLOAT_EQ(Fight().playerAttackUp + Fight().playerDefenseUp, 10.0f);
        for (int cast = 0; cast < 4; ++cast) {
            // Taken anew for each 5 s window, so an earlier heal is not counted again.
            const float before = Fight().hpPlayer;
            Seconds(5.0f);
            heals += Fight().hpPlayer > before ? 1 : 0;
        }
        EndFight();
        scene->Destroy(weapon);
        // Lets the last buff and burst of this fight end before the next one begins.
        Seconds(5.0f);
    }
    EXPECT_GT(heals, 10);   // a third of 120 later casts, give or take
    // Its burst is made under the car's "MountPoint" and goes away on its own.
    EXPECT_LT(player->Find("MountPoint")->ChildCount(), 5);
}

// The shock cannon: only tags count on its ray; every shot shakes the camera and kicks.
struct CannonCase {
    bool isPlayer;
    bool rivalInLine;
    bool wallBetween;
};

TEST_F(SupportWeapons, TheShockCannonsRayTestsTagsOnly) {
    // Both sides fire at a rival in line, at one behind a wall and at one out of line. The
    // expectations below never look at wallBetween, since an untagged or differently tagged body
    // must not stop the ray.
    const CannonCase cases[] = {
        {true, true, false}, {true, true, true}, {true, false, false},
        {false, true, false}, {false, true, true}, {false, false, false},
    };
    for (const CannonCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.isPlayer << " inLine " << c.rivalInLine << " wall "
                                        << c.wallBetween);
        Fight().hpPlayer = Fight().hpEnemy = Health;
        // At 100 percent, ranged damage comes back in full on the side that dealt it. Equal losses
        // on both sides therefore show that the shot counted as ranged.
        Fight().enemyRemoteThrons = Fight().playerRemoteThrons = 100.0f;   // shows the kind
        // The pushes are recorded across cases; left in place, they would spoil the exact counts
        // below.
        PushesOn(true).clear();
        PushesOn(false).clear();
        shake->SetEnabled(false);
        // Both cars go back to their places first, because the case before may have moved either
        // of them.
        player->SetLocalPosition(rt::Vec2{0.0f, 0.0f});
        enemy->SetLocalPosition(rt::Vec2{6.0f, 0.0f});
        rt::Node* rival = c.isPlayer ? enemy : player;
        // Out of line means 8 units up with x unchanged, so only the height decides whether the
        // ray meets the rival.
        rival->SetLocalPosition(c.rivalInLine ? rt::Vec2{c.isPlayer ? 6.0f : 0.0f, 0.0f}
                                              : rt::Vec2{c.isPlayer ? 6.0f : 0.0f, 8.0f});
        rt::Node* wall = nullptr;
        if (c.wallBetween) {
            wall = scene->CreateNode("Wall");
            wall->tag = "Wall";
            wall->SetLocalPosition(rt::Vec2{3.0f, 0.0f});
            wall->AddComponent<rt::BoxCollider2D>();
        }
        // The strength has a fraction on purpose: 33.9 must act as 33 whole points of damage, as
        // the checks below show.
        rt::Node* weapon = MountSupport(70005, c.isPlayer, 33.9f);
        StartFight();
        // Together with the 0.25 s below this brackets the first shot at 5.2 s: none by 5.0 s,
        // exactly one by 5.25 s.
        Seconds(5.0f);
        EXPECT_EQ(weapon->GetComponent<Weapon_70005>()->Shots(), 0);
        Seconds(0.25f);
        ASSERT_EQ(weapon->GetComponent<Weapon_70005>()->Shots(), 1);
        EXPECT_TRUE(shake->Enabled());
        const std::vector<Push>& onPlayer = PushesOn(true);
        const std::vector<Push>& onEnemy = PushesOn(false);
        // The player's car gets one push of 40 along x in all six cases, whichever side fires and
        // whether or not the ray hits.
        ASSERT_EQ(onPlayer.size(), 1u);
        EXPECT_EQ(onPlayer[0], (Push{"AddForce1", 40, 0}));
        if (!c.rivalInLine) {
            // A miss leaves the enemy's car without a push and both sides at full health.
            EXPECT_TRUE(onEnemy.empty());
            EXPECT_FLOAT_EQ(Fight().hpPlayer + Fight().hpEnemy, 2 * Health);
        } else {
            ASSERT_EQ(onEnemy.size(), 1u);
            // The direction depends on who fires: -40 when the player's shot hits the enemy, 40
            // when the enemy's own shot hits the player.
            EXPECT_EQ(onEnemy[0], (Push{"AddForce1", c.isPlayer ? -40.0f : 40.0f, 0}));
            // 33 true damage on the rival, reflected as ranged damage to the cannon's side.
            EXPECT_FLOAT_EQ(Fight().Hp(!c.isPlayer), Health - 33.0f);
            EXPECT_FLOAT_EQ(Fight().Hp(c.isPlayer), Health - 33.0f);
            EXPECT_NE(rival->Find("70005_Hit"), nullptr);
        }
        EndFight();
        scene->Destroy(weapon);
        // The wall must be gone before the next case, which may want a clear line.
        if (wall != nullptr) scene->Destroy(wall);
        Seconds(1.1f);
        EXPECT_EQ(rival->Find("70005_Hit"), nullptr);   // the impact goes with time
    }
}

TEST_F(SupportWeapons, AfterTheFightsEndNoSupportWeaponActsAgain) {
    for (int id : {10008, 70001, 70002, 70003, 70004, 70005}) {
        SCOPED_TRACE(id);
        Fight().hpPlayer = Health / 2;
        Fight().ResetModifiers();
        casts = 0;
        rt::Node* weapon = MountSupport(id, true, 10.0f);
        StartFight();
        // Long enough for the slowest member, 70001 at 8 s. The war drum, cast at 0 s and 6 s for
        // 4 s, is still in force at 9 s.
        Seconds(9.0f);
        EXPECT_TRUE(Fight().hpPlayer > Health / 2 || Fight().playerAttackUp > 0.0f || Fight().playerDefenseUp > 0.0f ||
                    Activations(weapon) > 0);
        EndFight();
        Seconds(6.0f);   // every timed buff has run out
        // Taken after the last buffs have worn off, so a difference later can only come from a new
        // act.
        const float hp = Fight().hpPlayer;
        const int acted = Activations(weapon);
        // Covers five of the war drum's 6 s cool-downs, so a clock still running would show.
        Seconds(30.0f);
        EXPECT_FLOAT_EQ(Fight().hpPlayer, hp);
        EXPECT_FLOAT_EQ(Fight().playerAttackUp, 0.0f);
        EXPECT_FLOAT_EQ(Fight().playerDefenseUp, 0.0f);
        EXPECT_EQ(Activations(weapon), acted);
        scene->Destroy(weapon);
        Step();
    }
}

// Support weapons bind their sources at the fight's start, not at mounting.
struct SoundCase {
    int id;
    bool isPlayer;
    AudioSourcePanel source;
    AudioPanel clip;
    AudioSourcePanel hitSource;   // for the attacking members
    AudioPanel hitClip;
};

TEST_F(SupportWeapons, EachMemberBindsItsSidesRearSourcesAtTheFightsStart) {
    AudioManager* audio = StartAudio();
    // Marks the rows without a hit sound. The checks on the hit source are skipped for them, so
    // their hitClip has no effect.
    const AudioSourcePanel none = AudioSourcePanel::BackgroundMusic;
    const SoundCase cases[] = {
        {70002, true, AudioSourcePanel::PlayerRearSound, AudioPanel::buff_Atk, none, AudioPanel::buff_Atk},
        {10008, false, AudioSourcePanel::EnemyReaarSound, AudioPanel::buff_Atk, none, AudioPanel::buff_Atk},
        {70004, true, AudioSourcePanel::PlayerRearSound, AudioPanel::dudio_70004_ATK,
         AudioSourcePanel::EnemyReaarHitSound, AudioPanel::dudio_70004_Hit},
        {70004, false, AudioSourcePanel::EnemyReaarSound, AudioPanel::dudio_70004_Hit,
         AudioSourcePanel::PlayerRearHitSound, AudioPanel::dudio_70004_Hit},
        {70005, true, AudioSourcePanel::PlayerRearSound, AudioPanel::dudio_70005_ATk,
         AudioSourcePanel::EnemyReaarHitSound, AudioPanel::dudio_70005_Hit},
        {70005, false, AudioSourcePanel::EnemyReaarSound, AudioPanel::dudio_70005_ATk,
         AudioSourcePanel::PlayerRearHitSound, AudioPanel::dudio_70005_Hit},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.isPlayer ? " player" : " enemy"));
        rt::AudioSource* source = audio->GetSource(c.source);
        // Several rows share one source, so the clip bound by the row before is removed; otherwise
        // the check before the fight would find it.
        source->SetClip(nullptr);
        rt::Node* weapon = MountSupport(c.id, c.isPlayer, 10.0f);
        EXPECT_EQ(source->Clip(), nullptr) << "bound before the fight";
        StartFight();
        // Read without a frame in between here, so the binding has to be done by the time
        // StartFight returns.
        EXPECT_EQ(source->Clip(), audio->GetClip(c.clip));
        EXPECT_FLOAT_EQ(source->Volume(), 0.2f);
        EXPECT_FALSE(source->Loop());
        if (c.hitSource != none) {
            const rt::AudioSource* hit = audio->GetSource(c.hitSource);
            EXPECT_EQ(hit->Clip(), audio->GetClip(c.hitClip));
            EXPECT_FLOAT_EQ(hit->Volume(), 0.3f);
            EXPECT_FALSE(hit->Loop());
        }
        EndFight();
        scene->Destroy(weapon);
        Step();
    }
}

} // namespace
