// Projectiles in flight: which tags they strike or pass, walls and lifetime, each kind's damage
// and chance, the poison's ticks, and the arena turret's choice of target.

#include "RangedWeaponFixture.h"

#include "game/battle/weapons/ArenaTurret.h"
#include "game/data/CheckPointManager.h"
#include "game/data/MapManager.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/core/Scene.h"
#include "runtime/physics/BoxCollider2D.h"

#include <functional>
#include <set>

namespace {

using Attach = std::function<Bullet*(rt::Node*, bool isEquip, int attack)>;

// Builds the attach step for a shot whose Init takes just side and attack. Returning a
// std::function hides the concrete class, so unlike shots can share one table.
template <typename B>
Attach Plain() {
    return [](rt::Node* shot, bool isEquip, int attack) -> Bullet* {
        B* b = shot->AddComponent<B>();
        b->Init(isEquip, attack);
        return b;
    };
}

// The same for shots whose Init also takes SpecialAttributes. The chance is captured by value
// because the returned function outlives this call; the other three attributes are fixed.
template <typename B>
Attach WithSpecial(int probability) {
    return [probability](rt::Node* shot, bool isEquip, int attack) -> Bullet* {
        B* b = shot->AddComponent<B>();
        b->Init(isEquip, attack, SpecialAttributes{14, 50, 2.0f, probability});
        return b;
    };
}

// The name selects the template under Model/Weapon and labels failures, while attach puts the
// class on the instantiated node. The two have to belong together.
struct Kind {
    const char* name;
    Attach attach;
};

// Order matters: later tests pick rows by position, index 1 for Bullet_60001 and index 6 for
// Bullet_70004. The two rows with a special effect get probability 0, so their damage stays equal
// to the plain attack.
const Kind kKinds[] = {
    {"Bullet_10009", Plain<Bullet_10009>()},
    {"Bullet_60001", Plain<Bullet_60001>()},
    {"Bullet_60002", Plain<Bullet_60002>()},
    {"Bullet_60003", Plain<Bullet_60003>()},
    {"Bullet_60005", WithSpecial<Bullet_60005>(0)},
    {"Bullet_60006", WithSpecial<Bullet_60006>(0)},
    {"Bullet_70004",
     [](rt::Node* shot, bool isEquip, int attack) -> Bullet* {
         Bullet_70004* b = shot->AddComponent<Bullet_70004>();
         // This Init takes a float attack. The added 0.7 shows that the fraction is dropped and
         // not rounded: 40.7 must still cost 40.
         b->Init(isEquip, static_cast<float>(attack) + 0.7f, nullptr);
         return b;
     }},
};

} // namespace

// Adds a firing range to the fixture: obstacles stand along y = 0, a shot starts at the left end,
// and Fly steps the scene until it is gone. Obstacles are placed before Fly, since no frame runs
// until then.
class ProjectileTest : public RangedFixture {
protected:
    // A static box with a tag across the line of flight at x.
    rt::Node* Obstacle(const char* tag, float x) {
        rt::Node* n = scene->CreateNode(std::string(tag) + "Box");
        n->tag = tag;
        n->SetLocalPosition(rt::Vec2{x, 0.0f});
        // The box is centred on the height at which Shoot launches, so a level shot cannot miss
        // it.
        n->AddComponent<rt::BoxCollider2D>()->SetSize({0.4f, 2.0f});
        return n;
    }

    // A shot of the kind at x = -6 flying toward +x.
    Bullet* Shoot(const Kind& kind, bool isEquip, int attack) {
        const auto model = ResourcesManager::Initial()->LoadRes<rt::Template>("Model/Weapon", kind.name);
        if (model == nullptr) {
            ADD_FAILURE() << "no template " << kind.name;
            return nullptr;
        }
        rt::Node* shot = model->Instantiate(*scene, nullptr);
        shot->SetLocalPosition(rt::Vec2{-6.0f, 0.0f});
        // The class is added only after the node has its start position, so Init already sees the
        // shot in place.
        return kind.attach(shot, isEquip, attack);
    }

    // Runs until the shot is gone or `seconds` pass; returns the seconds flown.
    float Fly(Bullet* b, float seconds) {
        // The shot disappears during a step, which would leave the raw pointer dangling. The
        // handle reads null from then on.
        rt::Handle<Bullet> shot(b);
        int frames = 0;
        // Time is counted in frames of 1/60 s, so 3.5 seconds allow 210 steps. A shot that
        // outlasts the limit returns the limit itself, which is why callers choose one above the
        // value they test for.
        while (shot.Get() != nullptr && frames < static_cast<int>(seconds * 60)) {
            Step();
            ++frames;
        }
        return frames / 60.0f;
    }
};

TEST_F(ProjectileTest, EveryKindPassesItsOwnSideAndWheelsAndStrikesTheRivalBody) {
    for (const Kind& kind : kKinds) {
        for (bool isEquip : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (isEquip ? " fired by the player" : " fired by the enemy"));
            // Each pairing needs full health and an empty range, otherwise damage and boxes from
            // the previous one would remain.
            Fresh();
            // Own body first, then a wheel, an untagged prop, the rival's body.
            Obstacle(isEquip ? "Player" : "Enemy", -4.0f);
            Obstacle("Wheel", -2.5f);
            Obstacle("Untagged", -1.0f);
            Obstacle(isEquip ? "Enemy" : "Player", 1.5f);
            Bullet* b = Shoot(kind, isEquip, 40);
            ASSERT_NE(b, nullptr);
            const float flown = Fly(b, 3.5f);
            EXPECT_LT(flown, 2.9f) << "ended at the rival, not by its lifetime";
            const float rival = isEquip ? S().hpEnemy : S().hpPlayer;
            const float own = isEquip ? S().hpPlayer : S().hpEnemy;
            // Exactly one hit, 10000 - 40 = 9960. This also holds for the poison shell, because
            // the check comes on impact, before its first tick a second later.
            EXPECT_EQ(rival, kHp - 40.0f);
            EXPECT_EQ(own, kHp);
        }
    }
}

TEST_F(ProjectileTest, AWallEndsAShotAndAShotThatMeetsNothingEndsAfterItsLifetime) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Fresh();
        Obstacle("Wall", 0.0f);
        Obstacle("Enemy", 2.0f);   // behind the wall: never reached
        Bullet* b = Shoot(kind, true, 40);
        ASSERT_NE(b, nullptr);
        // Well under the three seconds of a free flight, so it was the wall that ended the shot.
        EXPECT_LT(Fly(b, 3.5f), 2.0f);
        EXPECT_EQ(S().hpEnemy, kHp);

        // Clears away the wall and the enemy for the free flight.
        Fresh();
        b = Shoot(kind, true, 40);
        ASSERT_NE(b, nullptr);
        const float flown = Fly(b, 4.0f);
        // The lifetime is three seconds, give or take two frames. The four-second limit above
        // leaves room for an overlong flight to show up as a failure.
        EXPECT_NEAR(flown, 3.0f, 2.0f / 60.0f);
    }
}

TEST_F(ProjectileTest, TheHitEffectStaysBehindTheShotForHalfASecond) {
    Obstacle("Enemy", 0.0f);
    Bullet* b = Shoot(kKinds[1], true, 40);   // 60001: its own child effect
    ASSERT_NE(b, nullptr);
    // Taken before the flight, while the effect is still a child of the shot. After the hit the
    // shot can no longer be searched for it.
    rt::Handle<rt::Node> effect(b->GetNode()->Find("HitEffect_60001"));
    ASSERT_TRUE(effect);
    Step();
    EXPECT_FALSE(effect->ActiveSelf()) << "hidden in flight";
    Fly(b, 2.0f);
    ASSERT_TRUE(effect) << "outlives the shot";
    EXPECT_TRUE(effect->ActiveSelf());
    // The effect has moved to the scene root, so the end of the shot does not take it along.
    EXPECT_EQ(effect->Parent(), nullptr);
    // 32 frames are about 0.53 s, just past the half second for which the effect stays.
    Step(32);
    EXPECT_FALSE(effect);
}

TEST_F(ProjectileTest, TheLauncherShotsChanceRaisesTheAttackOnlyWhenItsProbabilityReachesTheDraw) {
    struct Case {
        int probability;
        int value;
        int expected;   // damage of every shot
    };
    const Case cases[] = {{0, 150, 41}, {99, 150, 61}};   // 41 * 150 / 100 = 61 (integers)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probability);
        Fresh();
        // A single draw could match by luck, so the outcome is tested forty times: probability 0
        // must fail and 99 must succeed on each of them.
        for (int i = 0; i < 40; ++i) {
            Bullet_60006* probe = scene->CreateNode("Probe")->AddComponent<Bullet_60006>();
            probe->Init(true, 41, SpecialAttributes{0, c.value, 0.0f, c.probability});
            EXPECT_EQ(probe->Probability(), c.probability == 99);
        }
        Obstacle("Enemy", 0.0f);
        const Kind raised{"Bullet_60006", [c](rt::Node* shot, bool isEquip, int attack) -> Bullet* {
                              Bullet_60006* b = shot->AddComponent<Bullet_60006>();
                              b->Init(isEquip, attack, SpecialAttributes{0, c.value, 0.0f, c.probability});
                              return b;
                          }};
        Fly(Shoot(raised, true, 41), 3.0f);
        // The raised attack replaces the base one and is not added to it: 10000 - 61 = 9939 for
        // the second case, against 10000 - 41 = 9959 for the first.
        EXPECT_EQ(S().hpEnemy, kHp - c.expected);
    }
}

TEST_F(ProjectileTest, TheRailShotMayLowerTheRivalsAttack) {
    Obstacle("Enemy", 0.0f);
    // Probability 100 makes the effect certain. It leaves the shot's own damage at 40 and adds its
    // buff to the struck side's list.
    Fly(Shoot(Kind{"Bullet_60005", WithSpecial<Bullet_60005>(100)}, true, 40), 3.0f);
    EXPECT_EQ(S().hpEnemy, kHp - 40.0f);
    EXPECT_EQ(manager->enemyBuff.size(), 1u) << "attack down laid on the enemy";
    EXPECT_TRUE(manager->playerBuff.empty());
}

TEST_F(ProjectileTest, APoisonShellHurtsOnImpactThenThreeTimesAtOneSecondIntervals) {
    struct Case {
        int value;
        std::vector<int> ticks;   // impact, then the three ticks
    };
    // The ticks take 50, 30 and 10 percent of the value with fractions dropped: 47 gives 23, 14
    // and 4. A value of 1 still ticks three times, for zero damage each.
    const Case cases[] = {{20, {20, 10, 6, 2}}, {1, {1, 0, 0, 0}}, {47, {47, 23, 14, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Fresh();
        rt::Node* body = Obstacle("Enemy", 0.0f);
        Bullet* shell = Shoot(Kind{"Bullet_70004", kKinds[6].attach}, true, c.value);
        ASSERT_NE(shell, nullptr);
        Fly(shell, 2.0f);
        // Read as soon as the shell is gone, so this first entry holds the impact alone.
        std::vector<int> seenDamage{static_cast<int>(kHp - S().hpEnemy)};
        rt::Node* poisonNode = body->Find("70004_poison");
        ASSERT_NE(poisonNode, nullptr) << "the poison sits on the struck car";
        // The poison removes itself after its third tick, so the loop has to watch it through a
        // handle.
        rt::Handle<Buff_70004> poison(poisonNode->GetComponent<Buff_70004>());
        ASSERT_TRUE(poison);
        float last = S().hpEnemy;
        int count = 0;
        std::vector<int> tickFrames;
        for (int f = 1; f <= 60 * 4 && poison; ++f) {
            Step();
            // A poison that has vanished counts as 3. Without this the last tick, which may remove
            // the poison within the same step, would go unrecorded.
            const int now = poison ? poison->Count() : 3;
            if (now != count) {
                seenDamage.push_back(static_cast<int>(last - S().hpEnemy));
                tickFrames.push_back(f);
                count = now;
            }
            // Updated each frame, so a recorded difference covers just the frame in which the tick
            // fell.
            last = S().hpEnemy;
        }
        ASSERT_EQ(tickFrames.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            // Ticks fall at about 1, 2 and 3 seconds after impact, within three frames.
            EXPECT_NEAR(tickFrames[i] / 60.0f, 1.0f * static_cast<float>(i + 1), 3.0f / 60.0f) << "tick " << i;
        }
        EXPECT_EQ(seenDamage, c.ticks);
        Step();
        EXPECT_EQ(body->Find("70004_poison"), nullptr) << "gone after its third tick";
    }
}

TEST_F(ProjectileTest, TwoPoisonsOnOneCarRunTheirOwnTicks) {
    rt::Node* car = scene->CreateNode("EnemyCar");
    car->CreateChild("first")->AddComponent<Buff_70004>()->Init(true, 20);
    // The half-second gap makes the two poisons tick at different moments, so a shared timer or
    // counter would show in the total.
    Step(30);
    car->CreateChild("second")->AddComponent<Buff_70004>()->Init(true, 100);
    Step(60 * 4);
    // Values 20 and 100 cost 18 and 90, which leaves 10000 - 108 = 9892. Init deals no impact
    // damage of its own; that belongs to the shell.
    EXPECT_EQ(S().hpEnemy, kHp - (10 + 6 + 2) - (50 + 30 + 10));
    EXPECT_EQ(car->ChildCount(), 0) << "each removed itself after its third tick";
    EXPECT_EQ(S().hpPlayer, kHp);
}

TEST_F(ProjectileTest, TheTurretAimsOnlyAtThePlayerAtTheStagesBossGateAndInWorldBossFights) {
    struct Case {
        int gate;
        bool world;
        bool onlyPlayer;
    };
    // The shipped tables put each boss at its stage's fifteenth gate; 105 is the moon arena's.
    const Case cases[] = {{15, false, true},  {105, false, true}, {10, false, false}, {20, false, false},
                          {100, false, false}, {14, false, false}, {16, false, false}, {7, true, true}};
    // The gate and the world-boss flag are set before the turret exists and the fight starts, so
    // isBoos is read with both in force. Gate 7 is an ordinary one, so its row shows that the
    // world flag is enough by itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate);
        Fresh();
        CheckPointManager::Initial()->Init();
        StandInCars();
        PlayerDataManager::Initial()->NextGate(c.gate);
        ASSERT_EQ(PlayerDataManager::Initial()->GetNumber(), c.gate);
        manager->SetWorldBoss(c.world);
        Attack_40001* turret = scene->CreateNode("Attack_40001")->AddComponent<Attack_40001>();
        Step();
        StartFight();
        EXPECT_EQ(turret->isBoos, c.onlyPlayer);
        std::set<rt::Node*> targets;
        // Repeated picks collect the set of possible targets. With an even choice between two
        // cars, 200 draws leave practically no chance of missing one.
        for (int i = 0; i < 200; ++i) targets.insert(turret->PickTarget());
        if (c.onlyPlayer) {
            EXPECT_EQ(targets, (std::set<rt::Node*>{player}));
        } else {
            EXPECT_EQ(targets, (std::set<rt::Node*>{player, enemy}));
        }
    }
}

TEST_F(ProjectileTest, TheTurretFiresEveryTwoToThreeSecondsUntilTheFightEnds) {
    StandInCars();
    PlayerDataManager::Initial()->NextGate(11);
    rt::Node* arena = scene->CreateNode("Arena");
    // The turret hangs below an arena node because the shots are counted among that node's
    // descendants.
    rt::Node* arenaTurret = arena->CreateChild("Attack_40001");
    arenaTurret->SetLocalPosition(rt::Vec2{0.0f, 7.0f});
    arenaTurret->AddComponent<Attack_40001>();
    Step(120);
    auto shots = [&] { return static_cast<int>(arena->GetComponentsInChildren<Bullet_40001>(true).size()); };
    EXPECT_EQ(shots(), 0) << "idle before the fight";
    StartFight();
    Step(static_cast<int>(60 * 1.25f));
    EXPECT_EQ(shots(), 1) << "the first within 1.2 s";
    // The count now covers 7.25 s. A first shot at 1.2 s and gaps of 3 s give shots at 1.2, 4.2
    // and 7.2, so at least three; a start near 0 and gaps of 2 s give four. None has reached its 8
    // s lifetime yet.
    Step(60 * 6);
    EXPECT_GE(shots(), 3);
    EXPECT_LE(shots(), 4);
    EndFight();
    // Nine seconds outlast each shot already in flight, so a count of zero also shows that none
    // was fired after the end.
    Step(60 * 9);   // shots live 8 s
    EXPECT_EQ(shots(), 0);
}

TEST_F(ProjectileTest, TheTurretsShotPassesTheBossAndHitsThePlayerWithoutAKind) {
    struct Case {
        bool isBoos;
        const char* first;    // the body nearer the turret
        bool firstStruck;
    };
    const Case cases[] = {{true, "Enemy", false}, {false, "Enemy", true}, {true, "Player", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + (c.isBoos ? " boss fight" : ""));
        Fresh();
        // Reflection of either kind would hurt the shooter's side if the hit carried one.
        S().playerMeleeThrons = S().playerRemoteThrons = 100;
        S().enemyMeleeThrons = S().enemyRemoteThrons = 100;
        // The target is the player's box at x = 4 in each case; only the body in front of it
        // changes. In the third case both are the player's, and the shot must stop at the nearer
        // one.
        rt::Node* target = Obstacle("Player", 4.0f);
        Obstacle(c.first, 0.0f);
        // The node comes from the Bullet_60005 template, but Bullet_40001 is the class that drives
        // it.
        rt::Node* shot = ResourcesManager::Initial()->LoadRes<rt::Template>("Model/Weapon", "Bullet_60005")->Instantiate(*scene);
        shot->SetLocalPosition(rt::Vec2{-2.0f, 0.0f});
        shot->AddComponent<Bullet_40001>()->Init(30, target, c.isBoos);
        rt::Handle<rt::Node> alive(shot);
        for (int f = 0; f < 60 * 4 && alive; ++f) Step();
        EXPECT_FALSE(alive) << "ended at a body";
        const bool firstIsEnemy = std::string(c.first) == "Enemy";
        // Only an enemy standing in front outside a boss fight takes the hit. Otherwise the player
        // loses 30 once, and the other side must stay at full health, which would fail if thorns
        // had reflected anything.
        if (firstIsEnemy && c.firstStruck) {
            EXPECT_EQ(S().hpEnemy, kHp - 30.0f);
            EXPECT_EQ(S().hpPlayer, kHp);
        } else {
            EXPECT_EQ(S().hpPlayer, kHp - 30.0f);
            EXPECT_EQ(S().hpEnemy, kHp);
        }
    }
}

TEST_F(ProjectileTest, TheMoonArenaCarriesTheTurretWithItsArenasAttack) {
    CheckPointManager::Initial()->Init();
    const Map* moon = CheckPointManager::Initial()->GetMap(6);
    ASSERT_NE(moon, nullptr);
    // Set before the arena is instantiated, because the turret's attack is expected to come from
    // the current map.
    MapManager::Initial()->SetMapType(*moon);
    StandInCars();
    // Gate 12 is not a boss gate, hence the false isBoos below.
    PlayerDataManager::Initial()->NextGate(12);
    const auto arena = ResourcesManager::Initial()->LoadRes<rt::Template>("Background", "BG_6");
    ASSERT_NE(arena, nullptr);
    rt::Node* bg = arena->Instantiate(*scene);
    rt::Node* turretNode = bg->Find("Attack_40001");
    ASSERT_NE(turretNode, nullptr);
    // Fetched and not added: the arena template already brings the component with it.
    Attack_40001* turret = turretNode->GetComponent<Attack_40001>();
    ASSERT_NE(turret, nullptr);
    Step();
    StartFight();
    EXPECT_EQ(turret->attack, moon->attack);
    EXPECT_FALSE(turret->isBoos);
    Step(static_cast<int>(60 * 1.25f));
    const auto shots = bg->GetComponentsInChildren<Bullet_40001>(true);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->attack, moon->attack);
}

TEST_F(ProjectileTest, TheTurretsShotFliesStraightAtItsTargetWhateverTheFireClipDoesToTheTurret) {
    StandInCars();
    struct Case {
        rt::Vec2 turret, target;
        rt::Vec3 scale;   // the turret's scale while its "Fire" clip plays
        float angle;      // the turret's own rotation, degrees
    };
    // The rows combine distortion with direction: no distortion, squashed, stretched and rotated,
    // then mirrored by a negative x scale. None of these may affect where the shot starts or
    // heads.
    const Case cases[] = {
        {{0.0f, 7.0f}, {-6.0f, 0.5f}, {1.0f, 1.0f, 1.0f}, 0.0f},
        {{7.35f, 6.9f}, {-3.0f, 0.7f}, {1.3f, 0.7f, 1.0f}, 0.0f},   // the moon arena's turret, squashed
        {{7.35f, 6.9f}, {9.0f, 0.7f}, {0.7f, 1.4f, 1.0f}, 15.0f},   // target below and behind, stretched
        {{-4.0f, 6.0f}, {5.0f, 0.6f}, {-1.2f, 0.8f, 1.0f}, -20.0f}, // mirrored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turret (" << c.turret.x << ", " << c.turret.y << ") scale ("
                                        << c.scale.x << ", " << c.scale.y << ")");
        rt::Node* arena = scene->CreateNode("Arena");
        rt::Node* turretNode = arena->CreateChild("Attack_40001");
        turretNode->SetLocalPosition(c.turret);
        turretNode->SetLocalScale(c.scale);
        turretNode->SetAngle(c.angle);
        Attack_40001* turret = turretNode->AddComponent<Attack_40001>();
        rt::Node* target = scene->CreateNode("Target");
        target->SetLocalPosition(c.target);
        // Fired directly, with no fight started, so the launch does not depend on the turret's
        // timer.
        Bullet_40001* bullet = turret->Fire(target);
        ASSERT_NE(bullet, nullptr);
        rt::Node* shot = bullet->GetNode();
        EXPECT_NEAR(shot->Position().x, c.turret.x, 1e-4);
        EXPECT_NEAR(shot->Position().y, c.turret.y, 1e-4);
        // The unit vector from turret to target. The arena node sits at the origin, so the
        // turret's local position is also its world position.
        const rt::Vec2 aim = (c.target - c.turret) * (1.0f / (c.target - c.turret).Length());
        // The clip goes on scaling the turret while the shot flies: its way must not bend.
        rt::Vec2 last = shot->Position();
        for (int f = 1; f <= 30; ++f) {
            // By frame 30 the factors reach 1.6 and 0.7. A shot that still inherited the turret's
            // scale would be dragged off its line.
            turretNode->SetLocalScale({c.scale.x * (1.0f + 0.02f * f), c.scale.y * (1.0f - 0.01f * f), 1.0f});
            Step();
            const rt::Vec2 now = shot->Position();
            const rt::Vec2 way = now - last;
            // A shot that stood still would make the division below run by zero, so the test stops
            // here first.
            ASSERT_GT(way.Length(), 0.0f) << f;
            // The dot product of two unit vectors is 1 when they point the same way; the tolerance
            // allows a deviation of about 0.8 degrees.
            EXPECT_NEAR(rt::Vec2::Dot(way * (1.0f / way.Length()), aim), 1.0f, 1e-4) << "frame " << f;
            last = now;
        }
        // Thirty frames are half a second, so the distance is half of kSpeed and the turret's
        // scale must not alter it.
        EXPECT_NEAR((last - c.turret).Length(), Bullet_40001::kSpeed * 30.0f / 60.0f, 0.01f);
        // This table runs in one scene without Fresh, so each case removes its own nodes.
        scene->Destroy(arena);
        scene->Destroy(target);
        Step();
    }
}
