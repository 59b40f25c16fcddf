// The roof weapons' clocks on stand-in cars: first shots and periods of the guns and launchers,
// the jets' reach and bursts, the lightning bursts, the aim, and silence outside the fight.

#include "RangedWeaponFixture.h"

#include "game/battle/weapons/BarrelGuns.h"
#include "game/battle/weapons/JetWeapons.h"
#include "game/battle/weapons/LightningWeapons.h"
#include "game/battle/weapons/RangedKit.h"
#include "game/battle/weapons/TubeLaunchers.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"

#include <cmath>
#include <functional>

namespace {

// Frame counts times this give seconds at 60 fps, so a tolerance of 1.5f * kFrame is 25 ms.
constexpr float kFrame = 1.0f / 60.0f;

// The weapons are unrelated template arguments, so mount hides the concrete class behind one
// signature and a single table can drive them all.
struct GunCase {
    int id;
    float first;    // s after the fight starts
    float period;   // s
    std::function<rt::Component*(RangedFixture&, bool)> mount;
};

} // namespace

class RangedTiming : public RangedFixture {
public:
    // Binds a weapon class and its id into a callable that mounts it later, on whichever scene the
    // fixture holds then. The downcast holds only while the caller passes a RangedTiming, as the
    // tests here do with *this.
    template <typename W>
    static std::function<rt::Component*(RangedFixture&, bool)> MountOf(int id) {
        return [id](RangedFixture& f, bool isPlayer) -> rt::Component* {
            return static_cast<RangedTiming&>(f).Mount<W>(id, isPlayer);
        };
    }
    // For the two launchers, 60002 and 60006, period is the gap between shots inside the stream,
    // not between streams.
    std::vector<GunCase> Guns() {
        return {{10009, 0.36f, 0.83f, MountOf<Weapon_10009>(10009)},
                {60001, 0.475f, 0.575f, MountOf<Weapon_60001>(60001)},
                {60003, 2.36f, 3.0f, MountOf<Weapon_60003>(60003)},
                {60005, 1.05f, 1.325f, MountOf<Weapon_60005>(60005)},
                {60002, 1.1f, 0.1f, MountOf<Weapon_60002>(60002)},
                {60006, 1.1f, 0.1f, MountOf<Weapon_60006>(60006)}};
    }
};

TEST_F(RangedTiming, GunsAndLaunchersFireOnTheirClocksOnBothSides) {
    StandInCars();
    for (bool isPlayer : {true, false}) {
        for (const GunCase& c : Guns()) {
            SCOPED_TRACE(std::to_string(c.id) + (isPlayer ? " player" : " enemy"));
            Fresh();   // a fresh scene per case
            StandInCars();
            ASSERT_NE(c.mount(*this, isPlayer), nullptr);
            Step();    // first frame: the handlers register
            StartFight();
            // The window leaves room for the first shot and two more. For 60001 it is 0.475 +
            // 1.4375 + 0.2 = 2.11 s, cut to 126 frames, with shots due at 0.475, 1.05 and 1.625 s.
            const std::vector<int> shots = ShotFrames(static_cast<int>((c.first + 2.5f * c.period + 0.2f) * 60));
            ASSERT_GE(shots.size(), 2u);
            EXPECT_NEAR(shots[0] * kFrame, c.first, 1.5f * kFrame);
            EXPECT_NEAR((shots[1] - shots[0]) * kFrame, c.period, 1.5f * kFrame);
            // The shots fly free of the car, toward the rival's side.
            rt::Node* shot = nullptr;
            // Entries whose handle gives null are passed over, so shot ends up as the last live
            // one in the list.
            for (const auto& h : seen) {
                if (h.Get() != nullptr) shot = h->GetNode();
            }
            ASSERT_NE(shot, nullptr);
            EXPECT_FALSE(shot->IsChildOf(isPlayer ? player : enemy));
            // The enemy faces left, so its sign is flipped: a shot with Right().x of -1 counts as
            // +1 toward the rival.
            const float towardRival = (isPlayer ? 1.0f : -1.0f) * shot->Right().x;
            EXPECT_GT(towardRival, 0.0f);
        }
    }
}

TEST_F(RangedTiming, ALauncherStreamsTenShotsASecondAfterItsWarmUp) {
    StandInCars();
    ASSERT_NE(Mount<Weapon_60002>(60002, true), nullptr);
    Step();
    StartFight();
    // The first shot is due at 1.1 s, which is frame 66, so the first 60 frames must stay empty.
    EXPECT_TRUE(ShotFrames(60).empty()) << "warming up";
    const std::vector<int> shots = ShotFrames(120);
    // The second window covers frames 61 to 180. One shot every 6 frames from 66 to 180 makes 20,
    // and the margin of one allows for a shot slipping over an edge.
    EXPECT_NEAR(static_cast<float>(shots.size()), 20.0f, 1.0f);
}

TEST_F(RangedTiming, NothingFiresBeforeTheFightStartsOrAfterItEnds) {
    for (const GunCase& c : Guns()) {
        SCOPED_TRACE(c.id);
        Fresh();
        StandInCars();
        ASSERT_NE(c.mount(*this, true), nullptr);
        // ShotFrames also advances the scene, so the handlers register during these 240 frames.
        // Four seconds is longer than the slowest first shot, 2.36 s, so a clock that started at
        // mounting would show up.
        EXPECT_TRUE(ShotFrames(240).empty()) << "no ChangeGame yet";
        StartFight();
        ASSERT_FALSE(ShotFrames(static_cast<int>((c.first + 0.1f) * 60)).empty());
        EndFight();
        // Seven seconds spans two full periods of the slowest gun, 3 s each, so a timer left
        // running would fire in here.
        EXPECT_TRUE(ShotFrames(420).empty()) << "after EndGame";
    }
}

TEST_F(RangedTiming, TheAimFollowsTheRivalWithinItsLimits) {
    StandInCars();
    struct Case {
        rt::Vec2 rival;
        bool isPlayer;
        float angle;
    };
    // The barrel sits at the origin; the enemy's gun measures from the rival to the barrel.
    const Case cases[] = {
        {{5, 0}, true, 0.0f},      {{5, 5}, true, 45.0f},   {{1, 10}, true, 70.0f},
        {{5, -1}, true, -11.31f},  {{5, -8}, true, -30.0f}, {{-5, 1}, true, -30.0f},
        {{-5, 5}, false, 45.0f},   {{-5, -2}, false, -21.8f}, {{-1, 10}, false, 70.0f},
    };
    rt::Node* barrel = scene->CreateNode("Barrel");
    rt::Node* rival = scene->CreateNode("Rival");
    for (const Case& c : cases) {
        rival->SetLocalPosition(c.rival);
        EXPECT_NEAR(RangedKit::AimAngle(barrel, rival, c.isPlayer), c.angle, 0.05f)
            << c.rival.x << "," << c.rival.y << (c.isPlayer ? " player" : " enemy");
    }
}

TEST_F(RangedTiming, TheJetBurnsEveryFifthOfASecondOnlyWithinReachInFront) {
    struct Case {
        float gap;       // between the cars
        bool behind;     // the rival stands behind the weapon
        bool burns;
    };
    // The reach is pinned between 4 and 6.5 units, and the third case repeats the short gap with
    // the rival on the wrong side.
    const Case cases[] = {{4.0f, false, true}, {6.5f, false, false}, {4.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gap) + (c.behind ? " behind" : ""));
        Fresh();
        StandInCars(c.gap);
        // With a gap of 4 the enemy goes to x = -6, before the jet is mounted.
        if (c.behind) enemy->SetLocalPosition(rt::Vec2{-c.gap * 1.5f, 0.5f});
        Weapon_60004* jet = Mount<Weapon_60004>(60004, true);
        ASSERT_NE(jet, nullptr);
        Step();
        StartFight();
        std::vector<int> hits;
        // A hit is read as a drop in the enemy's health from one frame to the next, so two hits in
        // one frame would count as one.
        float last = S().hpEnemy;
        for (int f = 1; f <= 90; ++f) {
            Step();
            if (S().hpEnemy < last) hits.push_back(f);
            last = S().hpEnemy;
        }
        // The impact effect must exist on the enemy even when nothing burns; only its active state
        // tells a hit from a miss.
        rt::Node* impact = enemy->Find("60004Hit");
        ASSERT_NE(impact, nullptr);
        if (c.burns) {
            // Hits every 12 frames land on 12, 24 and so on up to 84 within the 90 frames. That
            // makes seven, one more than needed.
            ASSERT_GE(hits.size(), 6u);
            EXPECT_NEAR(hits[0] * kFrame, 0.2f, 1.5f * kFrame);
            EXPECT_NEAR((hits[1] - hits[0]) * kFrame, 0.2f, 1.5f * kFrame);
            EXPECT_TRUE(impact->ActiveSelf());
        } else {
            EXPECT_TRUE(hits.empty());
            EXPECT_FALSE(impact->ActiveSelf());
        }
        // The flame itself burns on regardless.
        EXPECT_TRUE(jet->GetNode()->Find("Barrel/BulletPos/HitEffect_60004")->ActiveSelf());
    }
}

TEST_F(RangedTiming, TheDrillJetHitsInBurstsWithPauses) {
    StandInCars(3.0f);
    ASSERT_NE(Mount<Weapon_11001>(11001, true), nullptr);
    Step();
    StartFight();
    std::vector<float> hits;
    float last = S().hpEnemy;
    for (int f = 1; f <= 300; ++f) {
        Step();
        if (S().hpEnemy < last) hits.push_back(f * kFrame);
        last = S().hpEnemy;
    }
    // Bursts of 1.3 s from 0.4 s, pauses of 1 s: 0.4, 0.8, 1.2, 1.6 | 2.7, 3.1, 3.5, 3.9 | 5.0
    const float expected[] = {0.4f, 0.8f, 1.2f, 1.6f, 2.7f, 3.1f, 3.5f, 3.9f};
    // The ninth hit, at 5.0 s, falls on the last of the 300 frames and may be missed, so only the
    // first eight are compared.
    ASSERT_GE(hits.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(hits[static_cast<size_t>(i)], expected[i], 3.5f * kFrame) << "hit " << i;
    }
}

TEST_F(RangedTiming, ARivalEnteringReachMidBurstIsHitAtOnce) {
    StandInCars(12.0f);
    ASSERT_NE(Mount<Weapon_11001>(11001, true), nullptr);
    Step();
    StartFight();
    Step(static_cast<int>((0.4f + 0.95f) * 60));   // 0.95 s into the first burst, out of reach
    EXPECT_EQ(S().hpEnemy, kHp);
    // This is about 1.35 s into the fight, while the first burst still runs until 0.4 + 1.3 = 1.7
    // s.
    enemy->SetLocalPosition(rt::Vec2{player->Position().x + 2.5f, 0.5f});
    Step();
    EXPECT_LT(S().hpEnemy, kHp) << "hit as soon as it is in reach";
    const float afterFirst = S().hpEnemy;
    // The next hit would be due near 1.77 s, just after the burst ends at 1.7 s, and the next
    // burst waits until 2.7 s. These 30 frames end near 1.87 s, inside the pause.
    Step(30);   // the burst ends 1.3 s after it began, before another 0.4 s pass
    EXPECT_EQ(S().hpEnemy, afterFirst);
}

TEST_F(RangedTiming, TheNozzleSwaysWithinItsRangeOnlyDuringTheFight) {
    StandInCars();
    ASSERT_NE(Mount<Weapon_11001>(11001, true), nullptr);
    rt::Node* nozzle = player->Find("MountPoint/Two/11001/Nozzle");
    ASSERT_NE(nozzle, nullptr);
    Step(30);
    EXPECT_EQ(nozzle->LocalEuler().z, 0.0f) << "still before the fight";
    StartFight();
    // Starting high below the allowed range makes the first sample replace it, while low starts
    // from the resting angle of 0.
    float low = 0.0f, high = -30.0f;
    for (int f = 0; f < 600; ++f) {
        Step();
        low = std::min(low, nozzle->LocalEuler().z);
        high = std::max(high, nozzle->LocalEuler().z);
    }
    EXPECT_GE(low, -22.0f);
    EXPECT_LE(high, 7.0f);
    // The limits -22 and 7 lie 29 degrees apart, and half a degree is left for rounding.
    EXPECT_LT(high - low, 29.5f);
    EXPECT_GT(high - low, 3.0f) << "it moves";
    EndFight();
    const float held = nozzle->LocalEuler().z;
    Step(30);
    EXPECT_EQ(nozzle->LocalEuler().z, held);
}

TEST_F(RangedTiming, LightningStrikesInBurstsOfThreeOrFourAndStopsAtTheEnd) {
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss ? "30006" : "60007");
        Fresh();
        StandInCars();
        if (boss) {
            rt::Node* coil = enemy->Find("MountPoint/Two")->CreateChild("30006");
            coil->AddComponent<Weapon_30006>()->Init(false, 10);
        } else {
            ASSERT_NE(Mount<Weapon_60007>(60007, true), nullptr);
        }
        Step();
        StartFight();
        // A reference, so every read after Step sees the current health. It is bound again for
        // each weapon because Fresh comes first, and it follows the player for the boss's coil,
        // which sits on the enemy.
        float& hp = boss ? S().hpPlayer : S().hpEnemy;
        std::vector<int> strikes;
        float last = hp;
        // Nine seconds hold at least three bursts even at the slowest pace, with starts at 1.2,
        // 4.2 and 7.2 s.
        for (int f = 1; f <= 60 * 9; ++f) {
            Step();
            if (hp < last) strikes.push_back(f);
            last = hp;
        }
        ASSERT_FALSE(strikes.empty());
        EXPECT_NEAR(strikes[0] * kFrame, 1.2f, 1.5f * kFrame);
        // Group the strikes into bursts: 0.2 s apart inside, 2 to 3 s between burst starts.
        std::vector<std::vector<int>> bursts{{strikes[0]}};
        // Strikes inside a burst are 12 frames apart, so 14 leaves two to spare. The shortest
        // pause is far longer: four strikes take 0.6 s of a 2 s cycle, which leaves 1.4 s or 84
        // frames.
        for (size_t i = 1; i < strikes.size(); ++i) {
            if (strikes[i] - bursts.back().back() <= 14) bursts.back().push_back(strikes[i]);
            else bursts.push_back({strikes[i]});
        }
        ASSERT_GE(bursts.size(), 3u);
        // The last burst is left out because the recording may have cut it short.
        for (size_t b = 0; b + 1 < bursts.size(); ++b) {
            EXPECT_TRUE(bursts[b].size() == 3 || bursts[b].size() == 4) << "burst " << b << ": " << bursts[b].size();
            const float gap = (bursts[b + 1][0] - bursts[b][0]) * kFrame;
            EXPECT_GE(gap, 2.0f - 2 * kFrame);
            EXPECT_LE(gap, 3.0f + 2 * kFrame);
        }
        // A strike shows its bolt and its spark for a second.
        Step(static_cast<int>(60 * 3.2f));
        if (!boss) {
            EXPECT_TRUE(player->Find("MountPoint/Two/60007/Cannonbarrel/Lighting")->ActiveSelf());
        }
        // End in the middle of a burst: no strikes are left over.
        while (last == hp) {
            last = hp;
            Step();
        }
        EndFight();
        last = hp;
        // Five seconds outlasts the longest 3 s wait between burst starts, so a coil still running
        // would strike again.
        Step(300);
        EXPECT_EQ(hp, last);
        if (!boss) {
            EXPECT_FALSE(player->Find("MountPoint/Two/60007/Cannonbarrel/Lighting")->ActiveSelf());
        }
    }
}

// One cadence rule for every repeating weapon timer: a 0.2 s beat is exactly twelve frames at
// 60 fps, not thirteen once float dust piles up, and a 0.1 s stream six.
TEST_F(RangedTiming, RepeatingBeatsKeepTheirFrameCountOverSeconds) {
    struct Case {
        int id;       // 30006: the boss's coil on the enemy
        int frames;   // between hits inside a run of hits
    };
    const Case cases[] = {{60004, 12}, {60007, 12}, {30006, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Fresh();
        StandInCars(4.0f);
        if (c.id == 60004) {
            ASSERT_NE(Mount<Weapon_60004>(60004, true), nullptr);
        } else if (c.id == 60007) {
            ASSERT_NE(Mount<Weapon_60007>(60007, true), nullptr);
        } else {
            enemy->Find("MountPoint/Two")->CreateChild("30006")->AddComponent<Weapon_30006>()->Init(false, 10);
        }
        Step();
        StartFight();
        std::vector<int> hits;
        // Summing both cars' health lets one loop serve weapons on either side, whichever car they
        // hit.
        float last = S().hpEnemy + S().hpPlayer;
        for (int f = 1; f <= 60 * 8; ++f) {
            Step();
            const float now = S().hpEnemy + S().hpPlayer;
            if (now < last) hits.push_back(f);
            last = now;
        }
        ASSERT_GE(hits.size(), 6u);
        int inRun = 0;
        for (size_t i = 1; i < hits.size(); ++i) {
            const int gap = hits[i] - hits[i - 1];
            if (gap <= c.frames + 2) {   // a gap longer than that is a pause between bursts
                // The filter lets 13 and 14 through on purpose: a beat that drifts by a frame
                // fails here instead of passing as a pause.
                EXPECT_EQ(gap, c.frames) << "hit " << i;
                ++inRun;
            }
        }
        // Without this, a weapon whose gaps were all longer than 14 frames would pass with nothing
        // compared.
        EXPECT_GE(inRun, 4);
    }
    // The launcher's stream, the rule's first user: ten shots a second, six frames apart.
    Fresh();
    StandInCars();
    ASSERT_NE(Mount<Weapon_60002>(60002, true), nullptr);
    Step();
    StartFight();
    const std::vector<int> shots = ShotFrames(60 * 4);
    // The loop below reads the shot before each of the last ten, so it needs at least eleven. With
    // fewer than ten, the unsigned subtraction would wrap around.
    ASSERT_GE(shots.size(), 12u);
    for (size_t i = shots.size() - 10; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i] - shots[i - 1], 6) << "shot " << i;
    }
}
