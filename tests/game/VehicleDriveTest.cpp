/*
 * Builds single cars or pairs and checks their driving, knock-backs, weights and bonuses against
 * exact numbers. A test usually places a car, runs a Step so that its driver reads its stats and
 * starts listening, starts the fight, sets a drive command and steps on; the EndGame message stops
 * the car again. Motor speed follows a ramp over time, while the push on the body also needs
 * ground contact, so the two are checked apart. Managers, drive input and time are shared by the
 * whole process, which is why loops end a fight and destroy its cars before building the next.
 */
#include "VehicleTestKit.h"

#include "game/battle/Enemy.h"
#include "game/battle/EnemyMoreWheel.h"
#include "game/battle/FightState.h"
#include "game/battle/ICombatView.h"
#include "game/battle/Player.h"
#include "game/battle/PlayerMoreWheel.h"
#include "game/battle/WheelCollider.h"
#include "runtime/core/Random.h"
#include "runtime/input/Input.h"
#include "runtime/loop/Driver.h"
#include "runtime/physics/BoxCollider2D.h"

#include <SDL_scancode.h>

#include <cmath>

namespace {

// Also finds the three-wheeler's driver, since PlayerMoreWheel is a Player. A car without a player
// driver gives null.
Player* DriverOf(rt::Node* car) { return car->GetComponent<Player>(); }

}  // namespace

// The curve is steep at the start and is not clamped at 1: time 1.5 gives 1.03125, the factor
// behind the three-wheeler's final speeds further down.
TEST(VehicleEase, RampCurve) {
    EXPECT_FLOAT_EQ(Player::Ease(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Player::Ease(1.0f), 1.0f);
    EXPECT_NEAR(Player::Ease(0.02f), 0.0961f, 1e-4f);
    EXPECT_FLOAT_EQ(Player::Ease(1.5f), 1.03125f);
}

TEST_F(VehicleFixture, HoldingLeftRampsTheMotorsAndPushesOnlyWhileGrounded) {
    MakeArena();
    rt::Node* grounded = BuildPlayer(10001, {-10.0f, 1.0f});
    // These frames also let the driver start and listen; a fight started before that would pass it
    // by.
    Step(45);   // settle on the wheels
    Player* driver = DriverOf(grounded);
    ASSERT_NE(driver, nullptr);
    ASSERT_TRUE(driver->wheel && driver->wheel->isConnectGround);
    StartFight();
    DriveInput::SetCommand(DriveDirection::left);
    Step();
    // The first step brings the ramp time to 0.02, where the curve is 0.0961, so 1200 * 0.0961
    // gives about 115. Left is negative.
    EXPECT_NEAR(driver->jmLeft.motorSpeed, -1200.0f * Player::Ease(0.02f), 0.01f);   // about -115
    EXPECT_NEAR(driver->jmRight.motorSpeed, driver->jmLeft.motorSpeed, 1e-4f);
    EXPECT_NEAR(driver->leftWhell->Motor().motorSpeed, driver->jmLeft.motorSpeed, 1e-4f) << "written to the joint";
    EXPECT_FLOAT_EQ(driver->leftWhell->Motor().maxMotorTorque, driver->jmLeft.maxMotorTorque) << "torque kept";
    // Speed 12 makes the push (12 - 10) / 10 + 1 = 1.2. As an impulse on a mass of 4 that is 0.3
    // in one step, so the bound of 0.2 leaves some slack for the wheels and the ground.
    EXPECT_LT(driver->rig->Velocity().x, -0.2f) << "the push of (speed - 10) / 10 + 1 moves it at once";

    // Left to right resets the left ramp; letting go resets both and stops the motors at once.
    Step(10);
    // The right ramp starts from zero however long left was held: after one step the speed is 1000
    // * 0.0961, about 96, and not a continuation of the left run.
    DriveInput::SetCommand(DriveDirection::right);
    Step();
    EXPECT_FLOAT_EQ(driver->t_left, 0.0f);
    EXPECT_NEAR(driver->jmLeft.motorSpeed, 1000.0f * Player::Ease(0.02f), 0.01f);
    DriveInput::SetCommand(DriveDirection::none);
    Step();
    EXPECT_FLOAT_EQ(driver->t_left, 0.0f);
    EXPECT_FLOAT_EQ(driver->t_right, 0.0f);
    EXPECT_FLOAT_EQ(driver->leftWhell->Motor().motorSpeed, 0.0f);
}

TEST_F(VehicleFixture, ACarInTheAirTurnsItsWheelsButGetsNoPush) {
    // No ground at all: the sensor touches nothing.
    rt::Node* car = BuildPlayer(10001, {0.0f, 30.0f});
    // Without gravity the car hangs in place, so any sideways speed comes from the wheels or from
    // a push, not from a landing.
    scene->System<rt::PhysicsWorld>().SetGravity({0.0f, 0.0f});
    Player* driver = DriverOf(car);
    Step();   // the driver starts listening
    StartFight();
    DriveInput::SetCommand(DriveDirection::right);
    Step(20);
    EXPECT_FALSE(driver->wheel->isConnectGround);
    // The ramp runs without ground contact. The speed bound below is half of what one push would
    // give, 1.2 / 4 = 0.3, so even a single wrong push would show.
    EXPECT_GT(driver->jmLeft.motorSpeed, 500.0f);
    // The heavy wheels spinning up nudge the body a little; a push would be 1.2 per step.
    EXPECT_NEAR(driver->rig->Velocity().x, 0.0f, 0.15f);
}

TEST_F(VehicleFixture, NoDrivingBeforeTheFightAndAfterItsEnd) {
    MakeArena();
    rt::Node* car = BuildPlayer(10001, {0.0f, 1.0f});
    Player* driver = DriverOf(car);
    // The command is set before the fight and never repeated, so the driving seen later comes from
    // the fight start alone.
    DriveInput::SetCommand(DriveDirection::right);
    Step(30);
    EXPECT_FALSE(driver->isGesture);
    EXPECT_FLOAT_EQ(driver->jmLeft.motorSpeed, 0.0f);
    EXPECT_TRUE(driver->iSRight) << "the two-wheeled car reads the control all the time";
    StartFight();
    Step(30);
    EXPECT_GT(driver->rig->Velocity().x, 1.0f);
    // Paused by an ad: no step runs, so nothing may pile up.
    const float before = driver->rig->Velocity().x;
    // Both values are kept for an exact comparison: one more ramp step would raise the time, and
    // one more push would change the velocity.
    const float ramp = driver->t_right;
    rt::Time::timeScale = 0.0f;
    Step(60);
    EXPECT_FLOAT_EQ(driver->rig->Velocity().x, before);
    EXPECT_FLOAT_EQ(driver->t_right, ramp);
    // The time scale is global. Left at zero, it would also freeze the tests that follow.
    rt::Time::timeScale = 1.0f;
    // No Step follows before the checks, so the car has to be stopped inside Send itself, with its
    // velocity cleared as well as its motors.
    MessageManage::Initial()->Send(MessageEnum::EndGame);
    EXPECT_FALSE(driver->isGesture);
    EXPECT_FLOAT_EQ(driver->rig->Velocity().x, 0.0f) << "stopped";
    EXPECT_FLOAT_EQ(driver->leftWhell->Motor().motorSpeed, 0.0f);
}

// Past (speed * 1.25) * 100 the motors keep their last speed and the push stops; the
// three-wheeled car never gets there, its ramp time stops at 1.5.
TEST_F(VehicleFixture, DriveLimitsOfTheTwoAndThreeWheeledCars) {
    // The speed range is signed: for left, expectedMin is the faster and more negative end.
    struct Case {
        int car;
        DriveDirection direction;
        float expectedMin, expectedMax;   // final motor speed of the left wheel
        float expectedT;                  // final ramp time, < 0: not checked
    };
    // Two wheels: the limit is 12 * 1.25 * 100 = 1500, and the range up to 1560 leaves room for
    // the one step that crosses it. Left crosses earlier, at a curve value of 1.25, because its
    // factor is 1200. Three wheels: at the capped time 1.5 the speeds are 1000 * 1.03125 = 1031.25
    // and 1200 * 1.03125 = 1237.5.
    const Case cases[] = {
        // speed 12: limit 1500; the right ramp first passes it at e(t) >= 1.5 (t about 1.88).
        {10001, DriveDirection::right, 1500.0f, 1560.0f, -1.0f},
        {10001, DriveDirection::left, -1560.0f, -1500.0f, -1.0f},
        {10009, DriveDirection::right, 1031.24f, 1031.26f, 1.5f},
        {10009, DriveDirection::left, -1237.51f, -1237.49f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.car << (c.direction == DriveDirection::left ? " left" : " right"));
        rt::Node* car = BuildPlayer(c.car, {0.0f, 30.0f});
        scene->System<rt::PhysicsWorld>().SetGravity({0.0f, 0.0f});
        Player* driver = DriverOf(car);
        EXPECT_EQ(dynamic_cast<PlayerMoreWheel*>(driver) != nullptr, c.car == 10009);
        Step();
        StartFight();
        DriveInput::SetCommand(c.direction);
        // 200 frames are about 3.3 s, well past the 1.88 s at which the slower right ramp reaches
        // its limit, so the speed has stopped changing.
        Step(200);
        EXPECT_GE(driver->jmLeft.motorSpeed, c.expectedMin);
        EXPECT_LE(driver->jmLeft.motorSpeed, c.expectedMax);
        if (c.expectedT > 0.0f) {
            EXPECT_FLOAT_EQ(c.direction == DriveDirection::left ? driver->t_left : driver->t_right, c.expectedT);
            auto* more = dynamic_cast<PlayerMoreWheel*>(driver);
            ASSERT_NE(more, nullptr);
            EXPECT_FLOAT_EQ(more->middletWhell->Motor().motorSpeed, driver->jmLeft.motorSpeed) << "third wheel";
        }
        DriveInput::SetCommand(DriveDirection::none);
        // The old car must be stopped and gone before the next case, or the next StartFight would
        // drive it as well; the Step lets the destruction take effect.
        MessageManage::Initial()->Send(MessageEnum::EndGame);
        scene->Destroy(car);
        Step();
    }
}

TEST_F(VehicleFixture, WeightUpgradeSetsMassAndStiffensTheSuspension) {
    // Weight level 5 is 120%: 4 -> 4.8, and 0.8 units more weight is 0.728 Hz more.
    PlayerDataManager::Initial()->GetPropertyList() = {PlayerProperty{3, 5}, PlayerProperty{1, 10}};
    rt::Node* car = BuildPlayer(10001, {0.0f, 30.0f});
    Player* driver = DriverOf(car);
    // Read before the first Step, while the springs still have the template's value. The later
    // checks are all relative to it.
    const float templateFrequency = driver->leftWhell->Suspension().frequency;
    EXPECT_FLOAT_EQ(driver->rig->Mass(), 4.0f) << "the base weight until the stats are read";
    Step();
    EXPECT_FLOAT_EQ(driver->weightOri, 4.0f);
    EXPECT_NEAR(driver->weight, 4.8f, 1e-4f);
    EXPECT_NEAR(driver->rig->Mass(), 4.8f, 1e-4f);
    EXPECT_NEAR(driver->rightWhell->Suspension().frequency, templateFrequency + 0.8f * 0.91f, 1e-4f);
    // Raising another property re-reads the stats; the springs do not stiffen again.
    PlayerDataManager::Initial()->GetPropertyList()[1].propertylevel = 11;
    // Sent twice on purpose: an update that added to the current frequency instead of the
    // template's would raise it by 0.728 Hz with each message.
    MessageManage::Initial()->Send(MessageEnum::PropertyChange);
    MessageManage::Initial()->Send(MessageEnum::PropertyChange);
    EXPECT_NEAR(driver->leftWhell->Suspension().frequency, templateFrequency + 0.8f * 0.91f, 1e-4f);
    // Level 0 means no bonus, so the mass must come back to 4 and the springs to the template's
    // value. This proves that the change can be undone.
    PlayerDataManager::Initial()->GetPropertyList()[0].propertylevel = 0;
    MessageManage::Initial()->Send(MessageEnum::PropertyChange);
    EXPECT_NEAR(driver->leftWhell->Suspension().frequency, templateFrequency, 1e-4f);
    EXPECT_FLOAT_EQ(driver->rig->Mass(), 4.0f);
    EXPECT_FLOAT_EQ(driver->speed, 12.0f) << "Life does not change a two-wheeled car's speed";
    EXPECT_FLOAT_EQ(driver->speedOffset, 2.0f);
}

// 200% turns the speed of 12 into 24, and the offset follows as speed minus 10, which is 14. The
// same property leaves a two-wheeler's speed alone.
TEST_F(VehicleFixture, LifeUpgradeRaisesTheThreeWheelersSpeed) {
    PlayerDataManager::Initial()->GetPropertyList() = {PlayerProperty{1, 10}};   // 200%
    rt::Node* car = BuildPlayer(10009, {0.0f, 30.0f});
    Step();
    EXPECT_FLOAT_EQ(DriverOf(car)->speed, 24.0f);
    EXPECT_FLOAT_EQ(DriverOf(car)->speedOffset, 14.0f);
}

// Each primitive is one impulse on the body: velocity changes by impulse / mass at once.
TEST_F(VehicleFixture, KnockBacksOnBothSidesAndTheWeightlessLift) {
    enum class Call { AddForceXY, AddForceX, Drill, No };
    struct Case {
        const char* name;
        bool enemy;
        MapType arena;
        Call call;
        float x, y;
        rt::Vec2 impulse;
    };
    // The weightless arena takes a player's lift from 3 to 28 and an enemy's from 4 to 24; drills
    // are lifted less, from 3 to 15 and to 10. The one-argument form brings its own lift of 5 and
    // pushes the player to -x and the enemy to +x, with 80 becoming 90 when weightless. The
    // enemy's two-argument form flips x, so 10 becomes -10. NoAddForce passes its values on
    // unchanged in every arena.
    const Case cases[] = {
        {"player AddForce(0, 3), weightless", false, MapType::weightlessness, Call::AddForceXY, 0, 3, {0, 28}},
        {"player AddForce(0, 3)", false, MapType::without, Call::AddForceXY, 0, 3, {0, 3}},
        {"player AddForce(80)", false, MapType::without, Call::AddForceX, 80, 0, {-80, 5}},
        {"player AddForce(80), weightless", false, MapType::weightlessness, Call::AddForceX, 80, 0, {-90, 5}},
        {"player Drill(0, 3), weightless", false, MapType::weightlessness, Call::Drill, 0, 3, {0, 15}},
        {"player NoAddForce, weightless", false, MapType::weightlessness, Call::No, 10, 22, {10, 22}},
        {"enemy AddForce(10, 4), weightless", true, MapType::weightlessness, Call::AddForceXY, 10, 4, {-10, 24}},
        {"enemy AddForce(80), weightless", true, MapType::weightlessness, Call::AddForceX, 80, 0, {90, 5}},
        {"enemy Drill(0, 3), weightless", true, MapType::weightlessness, Call::Drill, 0, 3, {0, 10}},
        {"enemy NoAddForce, toxic", true, MapType::toxicosis, Call::No, -3, 6, {-3, 6}},
    };
    scene->System<rt::PhysicsWorld>().SetGravity({0.0f, 0.0f});
    // The cars of earlier cases stay in the scene, so each new one is set 6 units further on to
    // keep them from touching.
    float x = -30.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the car is built, because the car takes over the arena's rule at that moment
        // and no fight start follows here to refresh it.
        MapManager::Initial()->mapType = c.arena;
        rt::Node* car = c.enemy ? BuildEnemy(GateRow(10002, 4), {x, 20.0f}) : BuildPlayer(10001, {x, 20.0f});
        x += 6.0f;
        ICarBody* body = car->GetComponent<ICarBody>();
        ASSERT_NE(body, nullptr);
        auto* rig = car->GetComponent<rt::Rigidbody2D>();
        switch (c.call) {
        case Call::AddForceXY: body->AddForce(c.x, c.y); break;
        case Call::AddForceX: body->AddForce(c.x); break;
        case Call::Drill: body->DrillAddForce(c.x, c.y); break;
        case Call::No: body->NoAddForce(c.x, c.y); break;
        }
        // No Step runs after the call, so the velocity is the impulse alone. Dividing by the
        // body's own mass lets one table serve cars of different weight.
        EXPECT_NEAR(rig->Velocity().x, c.impulse.x / rig->Mass(), 1e-3f);
        EXPECT_NEAR(rig->Velocity().y, c.impulse.y / rig->Mass(), 1e-3f);
    }
}

TEST_F(VehicleFixture, FixedBossesAndTheBonusTargetIgnoreKnockBacks) {
    scene->System<rt::PhysicsWorld>().SetGravity({0.0f, 0.0f});
    struct Case {
        int poin;
        bool pushed;
    };
    const Case cases[] = {{30001, false}, {30003, false}, {30006, false}, {30002, true}, {30004, true},
                          {30005, true}, {10002, true}};
    float x = -20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.poin);
        // A plain car body stands in for the boss so that a push would show.
        CheckPoin row = GateRow(10002, 4, c.poin >= 30000 ? 1 : 0);
        rt::Node* car = Instantiate(10002, {x, 10.0f});
        x += 6.0f;
        auto* parent = car->AddComponent<EnemyParent>();
        parent->Init(row, MakeShadow("s"));
        // Overwrites what Init took from the row, so that one ordinary car can play each of these
        // ids; the knock-back rule looks at this field.
        parent->poin = c.poin;
        parent->NoAddForce(0.0f, 20.0f);
        parent->AddForce(40.0f);
        EXPECT_EQ(car->GetComponent<rt::Rigidbody2D>()->Velocity().Length() > 1.0f, c.pushed);
    }
    rt::Node* target = Instantiate(10002, {x, 10.0f});
    auto* parent = target->AddComponent<EnemyParent>();
    // The form of Init without a gate row is the bonus target's. It sets the id 20003 itself, and
    // that id ignores knock-backs like the fixed bosses.
    parent->Init(MakeShadow("s"));
    EXPECT_EQ(parent->poin, 20003);
    parent->AddForce(40.0f, 40.0f);
    EXPECT_LT(target->GetComponent<rt::Rigidbody2D>()->Velocity().Length(), 1e-4f);
}

// The arguments are the enemy's x and then the player's x; the result is the sign of the way to
// drive. An enemy at 6 with the player at 5 has to go left, so -1. Zero is not returned even when
// they are level.
TEST(VehicleEnemyRule, DirectionTowardThePlayer) {
    EXPECT_EQ(Enemy::Direction(5.0f, 5.0f), -1) << "at the player's x counts as right of it";
    EXPECT_EQ(Enemy::Direction(6.0f, 5.0f), -1);
    EXPECT_EQ(Enemy::Direction(4.0f, 5.0f), 1);
}

// The row's type picks the family and the car id the variant: type 0 gives Enemy for 10001 but
// EnemyMoreWheel for 10009. For type 1 the id has to be that of a boss, so 10001 gets no driver
// there.
TEST(VehicleEnemyRule, DriverChoiceByGateRow) {
    struct Case {
        int pointType, carID;
        const char* name;
    };
    const Case cases[] = {{0, 10001, "Enemy"}, {0, 10009, "EnemyMoreWheel"}, {2, 20001, "MaterialsEnemy"},
                          {3, 20002, "MaterialsEnemy"}, {1, 30001, "EnemyBoos_30001"}, {1, 30005, "EnemyBoos_30005"},
                          {1, 30006, "EnemyBoss_30006"}, {1, 10001, ""}, {4, 10001, ""}, {-1, 10001, ""}};
    for (const Case& c : cases) {
        CheckPoin row;
        row.pointType = c.pointType;
        row.carID = c.carID;
        EXPECT_EQ(EnemyParent::DriverName(row), c.name) << c.pointType << " " << c.carID;
    }
}

TEST_F(VehicleFixture, EnemyWaitsAMomentThreeWheelerStartsAtOnce) {
    MakeArena();
    rt::Node* player = BuildPlayer(10001, {-10.0f, 1.0f});
    ASSERT_NE(player, nullptr);
    struct Case {
        int car;
        int firstMovingFrameMin, firstMovingFrameMax;
    };
    // The start delay is 0.3 to 0.5 s: frames 18 to 31 at 60 fps.
    const Case cases[] = {{10002, 18, 31}, {10009, 1, 1}};
    for (const Case& c : cases) {
        // The delay is random, so several seeds are tried; seeding before the enemy is built makes
        // each run repeatable.
        for (uint64_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(testing::Message() << c.car << " seed " << seed);
            rt::Random::InitState(seed);
            rt::Node* car = BuildEnemy(GateRow(c.car, 4), {10.0f, 1.0f});
            Step();
            auto* enemy = car->GetComponent<Enemy>();
            ASSERT_NE(enemy, nullptr);
            EXPECT_EQ(dynamic_cast<EnemyMoreWheel*>(enemy) != nullptr, c.car == 10009);
            EXPECT_TRUE(car->Mirrored()) << "turned to face the player";
            EXPECT_EQ(car->Find("TyreL")->tag, "Wheel");
            StartFight();
            // Stays 0 if the motor has not turned within 40 frames, and the lower bound then
            // fails. The longest delay, 0.5 s, is 30 frames, and the range allows one more.
            int first = 0;
            for (int frame = 1; frame <= 40 && first == 0; ++frame) {
                Step();
                if (enemy->leftWhell->Motor().motorSpeed != 0.0f) first = frame;
            }
            EXPECT_GE(first, c.firstMovingFrameMin);
            EXPECT_LE(first, c.firstMovingFrameMax);
            // Full speed from the first moving frame: unlike the player's motors, the enemy's have
            // no ramp.
            EXPECT_FLOAT_EQ(enemy->leftWhell->Motor().motorSpeed, -800.0f) << "the player is to its left";
            MessageManage::Initial()->Send(MessageEnum::EndGame);
            EXPECT_FALSE(enemy->isGame);
            EXPECT_FLOAT_EQ(enemy->leftWhell->Motor().motorSpeed, 0.0f);
            // Removes this enemy before the next seed, so that the next fight start reaches only
            // the new one beside the player.
            scene->Destroy(car);
            Step();
        }
    }
}

TEST_F(VehicleFixture, AFightEndingInsideTheStartDelayNeverStartsTheEnemy) {
    rt::Node* car = BuildEnemy(GateRow(10002, 4), {10.0f, 1.0f});
    BuildPlayer(10001, {-10.0f, 1.0f});
    Step();
    StartFight();
    // Five frames are about 0.08 s, well inside the shortest delay of 0.3 s, so the start is still
    // pending when the fight ends.
    Step(5);
    MessageManage::Initial()->Send(MessageEnum::EndGame);
    // A full second, twice the longest delay: a pending start that survived EndGame would have
    // switched the enemy on by now.
    Step(60);
    EXPECT_FALSE(car->GetComponent<Enemy>()->isGame);
}

TEST_F(VehicleFixture, GateWeightSetsEnemyMassAndSuspension) {
    // The suspension follows the current gate's row: find rows heavier and lighter than their car.
    const CheckPoin* heavier = nullptr;
    // The row is searched for, not named, so the test keeps working when the gate data is
    // rebalanced, as long as one ordinary row is heavier than its car.
    for (const CheckPoin& row : CheckPointManager::Initial()->config.checkPoin) {
        if (row.pointType == 0 && row.weight > ItemManager::Initial()->GetWeight(row.carID)) {
            heavier = &row;
            break;
        }
    }
    ASSERT_NE(heavier, nullptr);
    // Makes this row the current gate. Without it the springs would be worked out from another
    // gate's weight, while the car itself was built from this row.
    PlayerDataManager::Initial()->NextGate(heavier->id);
    rt::Node* car = BuildEnemy(*heavier, {0.0f, 30.0f});
    auto* enemy = car->GetComponent<Enemy>();
    // Taken before the first Step, which is when the weight difference is applied to the springs.
    const float before = enemy->leftWhell->Suspension().frequency;
    Step();
    const float diff = static_cast<float>(heavier->weight - ItemManager::Initial()->GetWeight(heavier->carID));
    EXPECT_FLOAT_EQ(enemy->weightDiff, diff);
    // Each extra unit of weight adds 0.9 Hz here, against 0.91 on the player's side. A row of 6 on
    // a car of 4 would give 2 * 0.9 = 1.8 Hz more. The mass is the row's whole weight, not the
    // difference.
    EXPECT_NEAR(enemy->rightWhell->Suspension().frequency, before + diff * 0.9f, 1e-4f);
    EXPECT_FLOAT_EQ(enemy->rig->Mass(), static_cast<float>(heavier->weight));
}

TEST_F(VehicleFixture, DriveInputMergesJoystickCommandKeysAndGamepad) {
    // Sources are added from the weakest to the strongest without clearing the earlier ones, so
    // each check also proves that the new source overrides those still active.
    rt::Input::Reset();
    EXPECT_EQ(DriveInput::Current(), DriveDirection::none);
    rt::Input::SetGamepadX(0.2f);
    EXPECT_EQ(DriveInput::Current(), DriveDirection::none) << "inside the dead zone";
    rt::Input::SetGamepadX(-0.8f);
    EXPECT_EQ(DriveInput::Current(), DriveDirection::left);
    rt::Input::SetKey(SDL_SCANCODE_D, true);
    EXPECT_EQ(DriveInput::Current(), DriveDirection::right) << "keys before the gamepad";
    // D is still held, so the keys now ask for both ways and drop out; the stick at -0.8 then
    // gives left. This shows that cancelled keys fall through to the gamepad and do not stop the
    // car.
    rt::Input::SetKey(SDL_SCANCODE_LEFT, true);
    EXPECT_EQ(DriveInput::Current(), DriveDirection::left) << "both keys cancel, the stick decides";
    DriveInput::SetCommand(DriveDirection::right);
    EXPECT_EQ(DriveInput::Current(), DriveDirection::right);
    DriveInput::SetJoystick(DriveDirection::left);
    EXPECT_EQ(DriveInput::Current(), DriveDirection::left) << "the finger wins";
    // Lifting the finger clears the joystick only. The command set before it is still there and
    // takes over again.
    DriveInput::OnTouchEnd();
    EXPECT_EQ(DriveInput::Current(), DriveDirection::right);
    // Key and stick states are global, so they are released here to keep later tests from driving
    // by themselves.
    rt::Input::Reset();

    EXPECT_EQ(rt::Driver::Check({"drive", "left"}), "");
    EXPECT_EQ(rt::Driver::Check({"drive", "none"}), "");
    EXPECT_NE(rt::Driver::Check({"drive", "up"}), "");
    EXPECT_NE(rt::Driver::Check({"drive"}), "");
}

// The sensor counts what it touches: resting on the ground while the rival leaves it keeps the
// car grounded (and so keeps its push).
TEST_F(VehicleFixture, GroundSensorStaysGroundedWhileOneOfTwoContactsEnds) {
    MakeArena();
    rt::Node* car = BuildPlayer(10001, {0.0f, 1.0f});
    Step(45);
    WheelCollider* sensor = DriverOf(car)->wheel.Get();
    ASSERT_TRUE(sensor->isConnectGround);
    // Exactly one contact, the ground: the car's own parts must not be counted, or the sensor
    // could never report the air.
    EXPECT_EQ(sensor->TouchCount(), 1);
    rt::Node* rival = scene->CreateNode("Rival");
    // Centred at 0.1 and 0.2 high, the box covers y from 0 to 0.2, low enough to reach the sensor
    // without replacing the ground contact.
    rival->SetLocalPosition(rt::Vec2{0.0f, 0.1f});
    rival->AddComponent<rt::BoxCollider2D>()->SetSize({0.6f, 0.2f});   // under the car, inside the sensor
    Step(2);
    EXPECT_EQ(sensor->TouchCount(), 2);
    // With a plain flag instead of a count, this contact's end would mark the car as airborne
    // although it still rests on the ground.
    scene->Destroy(rival);
    Step(2);
    EXPECT_EQ(sensor->TouchCount(), 1);
    EXPECT_TRUE(sensor->isConnectGround);
}

namespace {

// The combat screen's numbers, without the screen.
class FightOnly : public rt::Component, public ICombatView {
public:
    // Handed out by reference, so what the cars write at the fight start can be read here
    // directly.
    FightState state;
    FightState& Fight() override { return state; }
    void RefreshHealth(bool) override {}
    void ShowCountdown() override {}
    rt::Node* StatusBar(bool) override { return nullptr; }
    void IntoVictory() override {}
    void IntoFail() override {}
    void IntoWorldVictory() override {}
    void IntoWorldFail() override {}
};

}  // namespace

// The fight start applies each car's own bonuses; the three-wheelers take a fixed 10% instead.
TEST_F(VehicleFixture, CarBonusesReachTheFightWhenItStarts) {
    struct Case {
        int player, enemy;
        float playerDR, playerMelee, playerRemote, enemyDR, enemyMelee, enemyRemote;
    };
    // Values are percentages. A three-wheeler's fixed 10 goes to the damage reduction of its own
    // side and leaves the melee and ranged bonuses at 0. The last row, with no bonuses, shows that
    // nothing is carried over from the cases before it.
    const Case cases[] = {
        {10007, 10005, 10, 20, 0, 0, 0, 15},   // 10007: reduction 10 and melee 20; 10005: ranged 15
        {10009, 10003, 10, 0, 0, 10, 0, 0},    // three wheels: 10 whatever the row; 10003: reduction 10
        {10003, 10009, 10, 0, 0, 10, 0, 0},
        {10001, 10002, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << " vs " << c.enemy);
        auto* view = scene->CreateNode("UICombat")->AddComponent<FightOnly>();
        // Must come before StartFight: the bonuses are written into the state of the view that is
        // registered at that moment.
        CombatManager::Initial()->SetCombat(view);
        rt::Node* player = BuildPlayer(c.player, {-10.0f, 30.0f});
        rt::Node* enemy = BuildEnemy(GateRow(c.enemy, 5), {10.0f, 30.0f});
        // Lets both drivers start and listen, as otherwise the fight start would reach neither and
        // all bonuses would stay 0.
        Step();
        StartFight();
        const FightState& f = view->state;
        EXPECT_FLOAT_EQ(f.playerDR, c.playerDR);
        EXPECT_FLOAT_EQ(f.playerMeleeThrons, c.playerMelee);
        EXPECT_FLOAT_EQ(f.playerRemoteThrons, c.playerRemote);
        EXPECT_FLOAT_EQ(f.enemyDR, c.enemyDR);
        EXPECT_FLOAT_EQ(f.enemyMeleeThrons, c.enemyMelee);
        EXPECT_FLOAT_EQ(f.enemyRemoteThrons, c.enemyRemote);
        MessageManage::Initial()->Send(MessageEnum::EndGame);
        scene->Destroy(player);
        scene->Destroy(enemy);
        scene->Destroy(view->GetNode());
        Step();
    }
}

// A car rebuilt by a result screen before the next arena takes that arena's rule when the fight
// starts.
TEST_F(VehicleFixture, TheLiftFollowsTheArenaTheFightIsOn) {
    scene->System<rt::PhysicsWorld>().SetGravity({0.0f, 0.0f});
    MapManager::Initial()->mapType = MapType::without;
    rt::Node* car = BuildPlayer(10001, {0.0f, 20.0f});
    auto* parent = car->GetComponent<PlayerParent>();
    // The arena's rule is already copied while the car is built, before any Step, so a later
    // change of arena does not reach the car by itself.
    EXPECT_EQ(parent->mapType, MapType::without);
    Step();
    MapManager::Initial()->mapType = MapType::weightlessness;   // the next arena is built
    StartFight();
    EXPECT_EQ(parent->mapType, MapType::weightlessness);
    // Tells the two rules apart: 3 becomes 28 under the new arena's rule and would stay 3 under
    // the one the car was built with.
    parent->AddForce(0.0f, 3.0f);
    auto* rig = car->GetComponent<rt::Rigidbody2D>();
    EXPECT_NEAR(rig->Velocity().y, 28.0f / rig->Mass(), 1e-3f);
}
