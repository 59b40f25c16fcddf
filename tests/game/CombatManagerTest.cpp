// CombatManager in a scene: hits reaching the screen's numbers, the fight's end and deaths, the
// bonus enemies' hooks, the timed modifiers and the fight dump.

#include "game/battle/BonusEnemyHooks.h"
#include "game/battle/BuffItem.h"
#include "game/battle/CombatManager.h"
#include "game/battle/FightDump.h"
#include "game/battle/ICarBody.h"
#include "game/battle/ICombatView.h"
#include "game/battle/ShakeCamera.h"
#include "game/battle/WheelCollider.h"

#include "SceneFixture.h"
#include "game/app/MessageManage.h"
#include "runtime/core/Node.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/render/Camera.h"

#include <string>
#include <vector>

namespace {

// Stands in for the combat screen: owns the numbers and records what it was asked to show.
class FakeCombatView : public rt::Component, public ICombatView {
public:
    // The manager works on this very object through Fight(), so it reads what a test sets here,
    // and its changes show up here at once.
    FightState fight;
    int playerRefreshes = 0;
    int enemyRefreshes = 0;
    int countdowns = 0;
    // One entry per call, in order, so a test sees both which result sequence ran and whether it
    // ran twice.
    std::vector<std::string> sequences;

    FightState& Fight() override { return fight; }
    // The conditional yields the counter itself, so the one increment lands on the side named by
    // isPlayer.
    void RefreshHealth(bool isPlayer) override { ++(isPlayer ? playerRefreshes : enemyRefreshes); }
    void ShowCountdown() override { ++countdowns; }
    rt::Node* StatusBar(bool) override { return nullptr; }
    void IntoVictory() override { sequences.push_back("IntoVictory"); }
    void IntoFail() override { sequences.push_back("IntoFail"); }
    void IntoWorldVictory() override { sequences.push_back("IntoWorldVictory"); }
    void IntoWorldFail() override { sequences.push_back("IntoWorldFail"); }
};

class HoodSpy : public rt::Component, public IHoodExplode {
public:
    int explosions = 0;
    void HoodExplode() override { ++explosions; }
};

class DisgorgeSpy : public rt::Component, public IDisgorge {
public:
    // A call with 0 is kept as well, so the list shows what each hit asked for.
    std::vector<int> spat;
    void Disgorge(int num) override { spat.push_back(num); }
};

// Ignores the pushes; the tests only need a component that is an ICarBody and not an ICombatView.
class BodySpy : public rt::Component, public ICarBody {
public:
    void AddForce(float, float) override {}
    void AddForce(float) override {}
    void DrillAddForce(float, float) override {}
    void NoAddForce(float, float) override {}
};

// Records the order of the messages a fight's end sends.
class MessageLog {
public:
    std::vector<std::string> seen;
    // The handlers are bound to this object, so the log must stay at its address after this call.
    void Listen() {
        MessageManage* bus = MessageManage::Initial();
        bus->Logon(MessageEnum::PlayerDie, this, &MessageLog::PlayerDie);
        bus->Logon(MessageEnum::EnemyDie, this, &MessageLog::EnemyDie);
        bus->Logon(MessageEnum::CloseCombat, this, &MessageLog::CloseCombat);
        bus->Logon(MessageEnum::EndGame, this, &MessageLog::EndGame);
    }
    void PlayerDie() { seen.push_back("PlayerDie"); }
    void EnemyDie() { seen.push_back("EnemyDie"); }
    void CloseCombat() { seen.push_back("CloseCombat"); }
    void EndGame() { seen.push_back("EndGame"); }
};

// A scene with two cars and a fake screen, 1000 health on each side and 60 seconds on the timer.
// isGame is left false, so a test that wants the end-of-fight check to act sets it itself; the
// others can change health without ending the fight.
class CombatManagerTest : public SceneFixture {
protected:
    void SetUp() override {
        // Comes first because the nodes below are created in the scene it prepares.
        SceneFixture::SetUp();
        manager = CombatManager::Initial();
        playerCar = scene->CreateNode("PlayerCar");
        playerCar->tag = "Player";
        enemyCar = scene->CreateNode("EnemyCar");
        enemyCar->tag = "Enemy";
        manager->SetPlayer(playerCar);
        manager->SetEnemy(enemyCar);
        view = scene->CreateNode("UICombat")->AddComponent<FakeCombatView>();
        FightState& s = view->fight;
        // Current and initial health are equal, so 1% is 10 points and the hood's 70% is 700.
        s.hpPlayer = s.playerInitHP = 1000;
        s.hpEnemy = s.enemyInitHP = 1000;
        s.gameTime = 60;
        manager->SetCombat(view);
        // Listening starts last, so the log holds what the test body causes and not the set-up.
        log.Listen();
    }

    // Goes through view, so it must not be used after a test has destroyed the screen.
    FightState& S() { return view->fight; }

    CombatManager* manager = nullptr;
    rt::Node* playerCar = nullptr;
    rt::Node* enemyCar = nullptr;
    FakeCombatView* view = nullptr;
    MessageLog log;
};

TEST_F(CombatManagerTest, WithoutAScreenThereIsNoFight) {
    // Unregistering leaves the view alive in the scene, so S() can still show that its numbers did
    // not move.
    manager->SetCombat(nullptr);
    EXPECT_EQ(manager->GetFight(), nullptr);
    manager->EnemyReduceHP(100, TheInjuryType::Infighting, false, 0);
    manager->PlayerTrueDamage(100, TheInjuryType::Remote);
    manager->AttackUp(true, 20, BuffAttributes{8, 5});
    manager->AgainstFalling(14, 50, 2, false, 60005);
    EXPECT_EQ(S().hpEnemy, 1000);
    EXPECT_EQ(S().hpPlayer, 1000);
    // With a screen, AgainstFalling keeps an item in this list; without one it has to stop before
    // that.
    EXPECT_TRUE(manager->enemyBuff.empty());
    EXPECT_TRUE(FightDump::Describe().is_null());

    // A component that is not a combat screen does not register either.
    manager->SetCombat(playerCar->AddComponent<BodySpy>());
    EXPECT_EQ(manager->GetCombat(), nullptr);
}

TEST_F(CombatManagerTest, HitsChangeTheScreensNumbersAndMarkTheBars) {
    S().enemyMeleeThrons = 10;
    // The 10% is taken from the hit: 100 leaves the enemy 900 and charges the attacking player 10,
    // so 1000 becomes 990.
    manager->EnemyReduceHP(100, TheInjuryType::Infighting, false, 0);
    EXPECT_EQ(S().hpEnemy, 900);
    EXPECT_EQ(S().hpPlayer, 990);   // 10% came back
    EXPECT_TRUE(S().isEnemy);
    EXPECT_FALSE(S().isPlayer);   // reflection updates the attacker's bar without the catch-up
    EXPECT_EQ(view->enemyRefreshes, 1);
    EXPECT_EQ(view->playerRefreshes, 1);

    // Takes a plain amount, 990 - 10 = 980, and unlike the reflection it does set the catch-up
    // mark.
    manager->PlayerHarmHpValue(10);
    EXPECT_EQ(S().hpPlayer, 980);
    EXPECT_TRUE(S().isPlayer);

    // Hits still count once the fight is over, but no longer end it.
    S().isGame = false;
    // 980 - 5000 is -4020, and it stays negative after the step: the check that sets a dead car's
    // health to 0 does not act while isGame is false.
    manager->PlayerTrueDamage(5000, TheInjuryType::None);
    Step();
    EXPECT_LT(S().hpPlayer, 0);
    EXPECT_TRUE(view->sequences.empty());
}

TEST_F(CombatManagerTest, ADestroyedScreenUnregisters) {
    scene->Destroy(view->GetNode());
    // Gives the scene a frame to carry out the destruction. From here on view is dangling, so only
    // the manager is asked.
    Step();
    EXPECT_EQ(manager->GetCombat(), nullptr);
    manager->EnemyReduceHP(100, TheInjuryType::None, false, 0);   // nothing to change, no crash
}

TEST_F(CombatManagerTest, AWinRunsTheVictoryAndRemovesTheEnemy) {
    S().isGame = true;
    manager->EnemyTrueDamage(1500, TheInjuryType::None);
    EXPECT_EQ(S().hpEnemy, -500);   // true damage is not floored
    // The hit only lowers the number. The frame's check decides the end, clears isGame and lifts
    // the loser's -500 to 0.
    Step();
    EXPECT_FALSE(S().isGame);
    EXPECT_EQ(S().hpEnemy, 0);
    EXPECT_EQ(view->sequences, std::vector<std::string>{"IntoVictory"});
    // The whole list is compared, so an extra, missing or reordered message fails too.
    EXPECT_EQ(log.seen, (std::vector<std::string>{"EnemyDie", "CloseCombat", "EndGame"}));
    EXPECT_EQ(manager->GetEnemy(), nullptr);
    EXPECT_NE(manager->GetPlayer(), nullptr);
    // The enemy's health is still 0 in these frames; the cleared isGame is what keeps the victory
    // from running again.
    Step(5);
    EXPECT_EQ(view->sequences.size(), 1u);   // once
}

TEST_F(CombatManagerTest, BothDeadInOneFrameIsALossThatRemovesThePlayer) {
    S().isGame = true;
    // The player's death takes precedence when both are at 0, so only PlayerDie is sent and the
    // enemy car stays.
    S().hpPlayer = 0;
    S().hpEnemy = 0;
    Step();
    EXPECT_EQ(view->sequences, std::vector<std::string>{"IntoFail"});
    EXPECT_EQ(log.seen, (std::vector<std::string>{"PlayerDie", "CloseCombat", "EndGame"}));
    EXPECT_EQ(manager->GetPlayer(), nullptr);
    EXPECT_NE(manager->GetEnemy(), nullptr);
}

// A death shakes the main camera with its own shake, not weapon 70005's copy.
TEST_F(CombatManagerTest, ADeathShakesTheCamera) {
    // The test never hands the camera to the manager, which has to find it in the scene.
    rt::Node* cameraNode = scene->CreateNode("Main Camera");
    cameraNode->AddComponent<rt::Camera>();
    ShakeCamera* shake = cameraNode->AddComponent<ShakeCamera>();
    Shake70005* weaponShake = cameraNode->AddComponent<Shake70005>();
    // Both shakes are off for a full frame, so whichever is on afterwards was switched on by the
    // death.
    shake->SetEnabled(false);
    weaponShake->SetEnabled(false);
    Step();
    // Called directly, outside a running fight, so PlayerDie is logged alone: CloseCombat and
    // EndGame belong to the end-of-fight path.
    manager->DestroyPlayer();
    EXPECT_TRUE(shake->Enabled());
    EXPECT_FALSE(weaponShake->Enabled());
    EXPECT_EQ(log.seen, std::vector<std::string>{"PlayerDie"});
    // The message and the shake are there at once, but the player is checked only after a frame,
    // when its removal has gone through.
    Step();
    EXPECT_EQ(manager->GetPlayer(), nullptr);
}

TEST_F(CombatManagerTest, TheWorldBossFightHasNoTimerAndItsOwnSequences) {
    manager->SetWorldBoss(true);
    S().isGame = true;
    // A gate fight with no time left would end on its first frame; here three frames pass without
    // even a countdown.
    S().gameTime = 0;
    Step(3);
    EXPECT_TRUE(S().isGame);
    EXPECT_EQ(view->countdowns, 0);
    manager->PlayerReduceHP(5000, TheInjuryType::Remote, false, 0);
    Step();
    EXPECT_EQ(view->sequences, std::vector<std::string>{"IntoWorldFail"});
}

TEST_F(CombatManagerTest, TheGateTimerCountsDownWithTheFrames) {
    S().isGame = true;
    // 0.5 s is 30 frames of 1/60 s, but repeated float subtraction may leave a sliver on the 30th.
    // The test therefore looks at frames 29 and 31 and does not pin the exact one.
    S().gameTime = 0.5f;
    S().hpPlayer = 999;
    Step(29);
    EXPECT_TRUE(S().isGame);
    EXPECT_EQ(view->countdowns, 29);
    Step(2);
    EXPECT_FALSE(S().isGame);
    EXPECT_EQ(S().gameTime, 0);
    EXPECT_EQ(view->sequences, std::vector<std::string>{"IntoFail"});   // 999 < 1000
}

TEST_F(CombatManagerTest, BonusRoundDropsPickUpsAndEndsOnTheTimer) {
    DisgorgeSpy* target = enemyCar->AddComponent<DisgorgeSpy>();
    // Whatever was picked up before the round does not count: once SetIsActivity(true) has run,
    // the tally reads 0.
    manager->AddAward();
    manager->SetIsActivity(true);
    EXPECT_EQ(manager->GetPickAward(), 0);
    S().isGame = true;
    // 0.1 s is six frames; the seven stepped below allow one for float rounding.
    S().gameTime = 0.1f;
    // 45 gives two pick-ups and leaves 5 in surplus. The next 10 makes 15, still under 20, so 0
    // are dropped and the 15 is carried on to later hits.
    manager->EnemyReduceHP(45, TheInjuryType::Remote, false, 0);   // money round: one per 20
    manager->EnemyReduceHP(10, TheInjuryType::Remote, false, 0);
    manager->PlayerReduceHP(45, TheInjuryType::Remote, false, 0);  // the player's damage drops nothing
    EXPECT_EQ(target->spat, (std::vector<int>{2, 0}));
    EXPECT_EQ(S().surplus, 15);
    manager->AddAward();
    EXPECT_EQ(manager->GetPickAward(), 1);
    S().hpPlayer = 0;   // no loss in a bonus round
    Step(7);
    EXPECT_EQ(view->sequences, std::vector<std::string>{"IntoVictory"});
    // The enemy took 55 and still has 945, so the win came from the timer and not from a kill.
    EXPECT_GT(S().hpEnemy, 0);
}

TEST_F(CombatManagerTest, TheHoodBlowsOnceAtSeventyPercent) {
    HoodSpy* hood = enemyCar->AddComponent<HoodSpy>();
    // Arms the hood. The explosion clears the flag, which is why the 100 damage further down sets
    // off no second one.
    S().isExplode = true;
    S().isGame = true;
    // Leaves 750, above the threshold of 700; the 50 that follows lands on 700 itself, which
    // already counts.
    manager->EnemyReduceHP(250, TheInjuryType::Infighting, false, 0);
    Step();
    EXPECT_EQ(hood->explosions, 0);
    manager->EnemyReduceHP(50, TheInjuryType::Infighting, false, 0);   // exactly 70%
    // FightRule::HoodExplodeDue demands this mark, so the manager cannot count on finding it still
    // set a frame after the hit.
    S().isEnemy = false;   // the screen's trailing fill may catch up before the check runs
    Step();
    EXPECT_EQ(hood->explosions, 1);
    EXPECT_FALSE(S().isExplode);
    manager->EnemyReduceHP(100, TheInjuryType::Infighting, false, 0);
    Step(3);
    EXPECT_EQ(hood->explosions, 1);

    // Any other enemy is left alone.
    enemyCar->GetComponent<HoodSpy>()->SetEnabled(false);
    manager->SetEnemy(scene->CreateNode("PlainEnemy"));
    // An enemy without an IHoodExplode component; the test passes by getting through the call.
    manager->HoodExplode();
}

TEST_F(CombatManagerTest, ARepeatedAttackDownOnlyRestartsItsTimer) {
    // 50 is the cut, 2 the seconds, true the player's side and 60005 the weapon. The second call
    // comes from the same weapon, so it counts as a repeat and does not add another 50.
    manager->AgainstFalling(14, 50, 2, true, 60005);
    EXPECT_EQ(S().playerAttackUp, -50);
    Step(60);
    manager->AgainstFalling(14, 50, 2, true, 60005);
    EXPECT_EQ(S().playerAttackUp, -50);
    EXPECT_EQ(manager->playerBuff.size(), 1u);
    Step(90);   // 2.5 s after the first, 1.5 s after the repeat
    EXPECT_EQ(S().playerAttackUp, -50);
    // Now 130 frames, about 2.17 s, after the repeat: the 2 seconds are over, the whole cut is
    // given back and the item leaves the list.
    Step(40);
    EXPECT_EQ(S().playerAttackUp, 0);
    EXPECT_TRUE(manager->playerBuff.empty());
}

TEST_F(CombatManagerTest, AttackDownsFromTwoWeaponsAddUp) {
    // The next two calls differ only in the weapon id, which is enough to make them separate
    // items: -50 and -50 add up to -100.
    manager->AgainstFalling(14, 50, 2, false, 60005);
    manager->AgainstFalling(14, 50, 2, false, 50009);
    manager->LessArmor(13, 30, 2, false, 50007);
    EXPECT_EQ(S().enemyAttackUp, -100);
    EXPECT_EQ(S().enemyDefenseUp, -30);
    EXPECT_EQ(manager->enemyBuff.size(), 3u);
    // raised 0: the enemy's hit on the player deals the minimum
    manager->PlayerReduceHP(80, TheInjuryType::Infighting, false, 0);
    EXPECT_EQ(S().hpPlayer, 999);
    // 125 frames are about 2.08 s, just past the 2 seconds of all three items.
    Step(125);
    EXPECT_EQ(S().enemyAttackUp, 0);
    EXPECT_EQ(S().enemyDefenseUp, 0);
    EXPECT_TRUE(manager->enemyBuff.empty());
}

TEST_F(CombatManagerTest, AttackUpsStackAndExpireOneByOne) {
    // The 5 in the attributes is the duration in seconds. Each call runs on its own timer, unlike
    // a repeated AgainstFalling.
    manager->AttackUp(true, 20, BuffAttributes{8, 5});
    Step(60);
    manager->AttackUp(true, 20, BuffAttributes{8, 5});
    EXPECT_EQ(S().playerAttackUp, 40);
    EXPECT_TRUE(manager->playerBuff.empty());   // stacking items are not kept in the list
    // Frame 310 is past the first item's 300, but only 250 frames into the second, so one 20
    // remains; 60 more frames end that too.
    Step(250);   // 5.16 s after the first
    EXPECT_EQ(S().playerAttackUp, 20);
    Step(60);
    EXPECT_EQ(S().playerAttackUp, 0);
}

TEST_F(CombatManagerTest, HealAndTheReplacingModifiers) {
    S().hpEnemy = 500;
    // 30 is a percentage of the initial health: 300 points take 500 to 800. The second heal would
    // reach 1100 and is cut off at 1000.
    manager->AddHP(false, 30, BuffAttributes{11, 0});
    EXPECT_EQ(S().hpEnemy, 800);
    manager->AddHP(false, 30, BuffAttributes{11, 0});
    EXPECT_EQ(S().hpEnemy, 1000);
    manager->DamageReduction(true, 10);
    // Replaces the 10 instead of adding to it, so the result is 25 and not 35.
    manager->DamageReduction(true, 25);
    manager->MeleeThrons(false, 5);
    manager->RemoteThrons(false, 7, 19);
    EXPECT_EQ(S().playerDR, 25);
    EXPECT_EQ(S().enemyMeleeThrons, 5);
    EXPECT_EQ(S().enemyRemoteThrons, 7);
    // These two subtract what they are given: 5 becomes -5 and -30 becomes +30, so a caller passes
    // the opposite of the change it wants.
    manager->AttackUpCasttoTime(true, 5);
    manager->DefenseDownCasttoTime(false, -30);
    EXPECT_EQ(S().playerAttackUp, -5);
    EXPECT_EQ(S().enemyDefenseUp, 30);
}

TEST_F(CombatManagerTest, TheCarsBodiesAreTheirKnockBackComponents) {
    // The player has no ICarBody component, and the answer is nullptr, so callers have to check
    // it.
    EXPECT_EQ(manager->GetPlayerBody(), nullptr);
    BodySpy* body = enemyCar->AddComponent<BodySpy>();
    EXPECT_EQ(manager->GetEnemyBody(), body);
}

TEST_F(CombatManagerTest, TheDumpShowsTheNumbersAndTheKind) {
    manager->SetIsActivity(true);
    manager->SetName("BOSS - Drill");
    S().isGame = true;
    S().gameTime = 30;
    // 1000 - 45 is 955, and 45 is two full twenties plus the surplus of 5, kept although this
    // enemy has no IDisgorge component.
    manager->EnemyReduceHP(45, TheInjuryType::None, false, 0);
    const nlohmann::ordered_json dump = FightDump::Describe();
    EXPECT_EQ(dump["kind"], "activity");
    EXPECT_EQ(dump["hpEnemy"], 955.0);
    EXPECT_EQ(dump["enemyInitHP"], 1000.0);
    EXPECT_EQ(dump["gameTime"], 30.0);
    EXPECT_EQ(dump["isGame"], true);
    EXPECT_EQ(dump["surplus"], 5);
    EXPECT_EQ(dump["enemyName"], "BOSS - Drill");
    // Checked for presence only; a dropped or renamed field fails with its name printed.
    for (const char* field : {"hpPlayer", "playerInitHP", "defensePlayer", "defenseEnemy", "playerAttackUp",
                              "enemyAttackUp", "playerDefenseUp", "enemyDefenseUp", "playerDR", "enemyDR",
                              "playerMeleeThrons", "enemyMeleeThrons", "playerRemoteThrons",
                              "enemyRemoteThrons", "isExplode", "isPlayer", "isEnemy", "pickAward"}) {
        EXPECT_TRUE(dump.contains(field)) << field;
    }
    manager->SetIsActivity(false);
    manager->SetWorldBoss(true);
    EXPECT_EQ(FightDump::Describe()["kind"], "world");
}

TEST_F(CombatManagerTest, TheDumpGivesEachCarsBody) {
    // No body yet: the side is null, the rest of the dump stands.
    EXPECT_TRUE(FightDump::Describe()["player"].is_null());
    EXPECT_TRUE(FightDump::Describe()["enemy"].is_null());

    enemyCar->SetPosition({3.0f, -1.5f});
    auto* rig = enemyCar->AddComponent<rt::Rigidbody2D>();
    // The sensor sits on a child node, so the dump has to look below the car's own node to tell
    // whether it is grounded.
    WheelCollider* sensor = scene->CreateNode("Wheel", enemyCar)->AddComponent<WheelCollider>();
    // Rotation, velocity and the ground mark are set after this step, so no frame can alter them
    // before the dump reads them.
    Step();
    rig->SetRotation(270.0f);
    rig->SetVelocity({-4.0f, 2.5f});
    sensor->isConnectGround = true;
    const nlohmann::ordered_json enemy = FightDump::Describe()["enemy"];
    EXPECT_NEAR(enemy["x"].get<double>(), 3.0, 1e-4);
    EXPECT_NEAR(enemy["y"].get<double>(), -1.5, 1e-2);   // one step of gravity at most
    // 270 - 360 = -90, the same heading within half a turn of upright.
    EXPECT_NEAR(enemy["angle"].get<double>(), -90.0, 1e-3);
    EXPECT_NEAR(enemy["vx"].get<double>(), -4.0, 1e-4);
    EXPECT_NEAR(enemy["vy"].get<double>(), 2.5, 1e-4);
    EXPECT_EQ(enemy["grounded"], true);
    EXPECT_TRUE(FightDump::Describe()["player"].is_null());
}

TEST(FightDumpAngle, FoldsIntoOneTurnAroundUpright) {
    // The result lies above -180 and up to 180 inclusive, so 180 and -180 both give 180. Full
    // turns drop out: 750 gives 30 and -1180 gives -100.
    const struct { float rotation, angle; } cases[] = {
        {0.0f, 0.0f},     {45.0f, 45.0f},    {-45.0f, -45.0f}, {179.0f, 179.0f}, {181.0f, -179.0f},
        {-181.0f, 179.0f}, {180.0f, 180.0f}, {-180.0f, 180.0f}, {270.0f, -90.0f}, {720.0f + 30.0f, 30.0f},
        {-1080.0f - 100.0f, -100.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(FightDump::UprightAngle(c.rotation), c.angle, 1e-3) << c.rotation;
    }
}

} // namespace
