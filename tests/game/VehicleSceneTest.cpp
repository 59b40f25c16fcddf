#include "VehicleTestKit.h"

#include "RangedWeaponFixture.h"

#include "game/app/FightProbe.h"
#include "game/app/PlatformTools.h"
#include "game/battle/Enemy.h"
#include "game/battle/Player.h"
#include "game/battle/WheelCollider.h"
#include "runtime/core/Random.h"

#include <cmath>

namespace {

// Counts the vibrations the player's car asks for.
class CountingVibrator : public IVibrateCtrler {
public:
    static inline int light = 0;
    static inline int heavy = 0;
    void VibrateLong() override {}
    void VibrateShortLight() override { ++light; }
    void VibrateShortHeavy() override { ++heavy; }
    void Vibrate() override {}
    void VibrateLongIG() override {}
    void VibrateShortLightIG() override {}
    void VibrateShortHeavyIG() override {}
    void VibrateIG() override {}
};

bool OnItsRoof(rt::Node* car) {
    return std::fabs(car->Angle()) > 150.0f && car->Find("TyreL")->Position().y > car->Position().y;
}

bool OnItsWheels(rt::Node* car) {
    return std::fabs(car->Angle()) < 20.0f && car->Find("TyreL")->Position().y < car->Position().y;
}

}  // namespace

// The whole fight on flat ground with the shipped templates: the player holds right, the enemy
// drives at it, they meet and push; a knock-back does not turn the enemy over, laid on its roof it
// stays there (no righting), and a knock on the roof's edge rolls it back onto its wheels.
TEST_F(VehicleFixture, TwoCarsMeetPushFlipAndLand) {
    CountingVibrator::light = CountingVibrator::heavy = 0;
    PlatformTools::InitVibrate(new CountingVibrator());
    PlatformTools::isVibrate = true;
    MakeArena();
    rt::Node* player = BuildPlayer(10001, {-8.0f, 1.0f});
    rt::Node* enemy = BuildEnemy(GateRow(10002, 4), {8.0f, 1.0f});
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemy, nullptr);
    Step(60);
    ASSERT_TRUE(OnItsWheels(player));
    ASSERT_TRUE(OnItsWheels(enemy));
    EXPECT_TRUE(player->GetComponentInChildren<WheelCollider>()->isConnectGround);
    EXPECT_NEAR(playerShadow->Position().x, player->Position().x, 1e-3f) << "the shadow sits under the car";
    EXPECT_FLOAT_EQ(playerShadow->LocalScale().x, 0.85f);

    DriveInput::SetCommand(DriveDirection::right);
    StartFight();
    float closest = 1e9f;
    int meetFrame = -1;
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        const float gap = enemy->Position().x - player->Position().x;
        closest = std::min(closest, gap);
        if (meetFrame < 0 && CountingVibrator::heavy > 0) meetFrame = frame;
    }
    ASSERT_GE(meetFrame, 0) << "they met";
    EXPECT_LT(meetFrame, 150) << "within 2.5 s from 16 units apart";
    EXPECT_GT(CountingVibrator::light, 30) << "a light buzz every step while they push";
    EXPECT_GT(closest, 2.5f) << "bodies do not pass through each other";
    EXPECT_LT(enemy->Position().x - player->Position().x, 4.0f) << "still pressed together";
    EXPECT_GT(enemy->Position().x, 4.0f) << "the player's push carries the pair well into the enemy's half";
    EXPECT_FLOAT_EQ(enemy->GetComponent<Enemy>()->leftWhell->Motor().motorSpeed, -800.0f);
    EXPECT_TRUE(OnItsWheels(player));
    EXPECT_TRUE(OnItsWheels(enemy));
    EXPECT_NEAR(enemyShadow->Position().x, enemy->Position().x, 0.2f);

    // The same hard knock under the enemy's near side no longer throws it over: the heavy
    // wheels keep the centre of mass low. Laid on its roof, it stays there: nothing rights it.
    MessageManage::Initial()->Send(MessageEnum::EndGame);
    DriveInput::SetCommand(DriveDirection::none);
    auto* body = enemy->GetComponent<rt::Rigidbody2D>();
    const rt::Vec2 nearSide = enemy->TransformPoint({1.2f, -0.2f});   // mirrored: local +x faces left
    body->AddForceAtPosition({2.0f, 22.0f}, nearSide, rt::ForceMode2D::Impulse);
    Step(240);
    EXPECT_TRUE(OnItsWheels(enemy)) << "angle " << enemy->Angle();
    enemy->SetPosition({enemy->Position().x, 2.0f});
    enemy->SetAngle(180.0f);
    Step(120);
    EXPECT_TRUE(OnItsRoof(enemy)) << "angle " << enemy->Angle();
    EXPECT_FALSE(enemy->GetComponentInChildren<WheelCollider>()->isConnectGround) << "its sensor is up in the air";
    const rt::Vec2 resting = enemy->Position();
    Step(120);
    EXPECT_TRUE(OnItsRoof(enemy)) << "nothing rights it";
    // Its roof rocks and, the shell being frictionless, slides a little on the ground; no more.
    EXPECT_LT(rt::Vec2::Distance(enemy->Position(), resting), 1.0f);

    // A knock on the roof's edge rolls it back (hard enough to lift it against the cars' 2.5 g).
    const rt::Vec2 edge = enemy->TransformPoint({1.2f, 0.3f});
    body->AddForceAtPosition({0.0f, 100.0f}, edge, rt::ForceMode2D::Impulse);
    Step(240);
    EXPECT_TRUE(OnItsWheels(enemy)) << "angle " << enemy->Angle();
    EXPECT_TRUE(enemy->GetComponentInChildren<WheelCollider>()->isConnectGround);
}

// A car dropped on the rival's roof does not stay there: the shells are convex and frictionless
// and the heavy wheels keep each car low, so the rider slides off the roof, at most to lean on the
// rival's end, well within a tenth of a fight. Both drivers run with their saws as in a fight: the
// enemy makes for the player's x, the player for the enemy's, keeping its way when they are level
// (as the bot does), so the car underneath keeps trying to stay under the rider.
TEST_F(VehicleFixture, ACarRestingOnTheRivalsRoofSlidesOff) {
    struct Case { int playerCar; int enemyCar; int enemyWeight; bool playerOnTop; float x; bool weightless; };
    const Case cases[] = {
        {10001, 10009, 8, true, 0.0f, false},    // the starter car on the three-wheeler, centred
        {10001, 10006, 7, true, 0.4f, false},
        {10001, 10003, 6, false, -0.3f, false},  // the enemy on the player's roof
        {10009, 10001, 5, false, 0.0f, false},
        {10005, 10005, 6, true, 0.2f, false},    // the same model on both sides
    };
    constexpr int kFrames = 6 * 60;       // a tenth of an ordinary fight
    constexpr float kStanding = 0.77f;    // a car's centre above flat ground on its wheels
    constexpr float kRoofHalfWidth = 1.3f;   // beyond this from the rival's centre a car is off its roof
    for (const Case& c : cases) {
        SCOPED_TRACE("player " + std::to_string(c.playerCar) + " enemy " + std::to_string(c.enemyCar) +
                     (c.playerOnTop ? ", player on top" : ", enemy on top"));
        MakeArena();
        Map arena;
        arena.mapName = c.weightless ? "BG_3" : "BG_1";
        MapManager::Initial()->SetMapType(arena);
        const rt::Vec2 low{c.weightless ? -36.0f : 0.0f, 1.0f};
        const rt::Vec2 high{c.x, 3.2f};
        PlayerDataManager::Initial()->AddCar(c.playerCar);
        PlayerDataManager::Initial()->CarEquipWeapon(c.playerCar, 0, 50001);
        rt::Node* player = BuildPlayer(c.playerCar, c.playerOnTop ? high : low);
        CheckPoin row = GateRow(c.enemyCar, c.enemyWeight);
        row.ew.push_back(EW{"one", 50001, 0});
        rt::Node* enemy = BuildEnemy(row, c.playerOnTop ? low : high);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(enemy, nullptr);
        rt::Node* rider = c.playerOnTop ? player : enemy;
        rt::Node* under = c.playerOnTop ? enemy : player;
        Step();     // the drivers and weapons start and listen for the fight
        StartFight();
        Step(40);   // the rider lands on the roof
        ASSERT_TRUE(FightProbe::OnTop(*rider, rider->Position().y - kStanding, *under, under->Position().y - kStanding))
            << "the case starts with one car resting on the other";
        DriveDirection way = DriveDirection::right;
        int frame = 0;
        for (; frame < kFrames; ++frame) {
            const float dx = enemy->Position().x - player->Position().x;
            if (dx > 0.25f) way = DriveDirection::right;
            if (dx < -0.25f) way = DriveDirection::left;
            DriveInput::SetCommand(way);
            Step();
            const bool offTheRoof = rider->Position().y - kStanding < FightProbe::kOnTopRise ||
                                    std::fabs(rider->Position().x - under->Position().x) > kRoofHalfWidth;
            if (offTheRoof) break;
        }
        EXPECT_LT(frame, kFrames) << "still on the roof after 6 s: rider at (" << rider->Position().x << ", "
                                  << rider->Position().y << "), the car under it at (" << under->Position().x
                                  << ", " << under->Position().y << ")";
        MessageManage::Initial()->Send(MessageEnum::EndGame);
        DriveInput::SetCommand(DriveDirection::none);
        scene->Clear();
        CombatManager::Initial()->SetPlayer(nullptr);
        CombatManager::Initial()->SetEnemy(nullptr);
    }
}

// The weightless arena with the turret, the shipped gate rows whose enemies carry a jet or a
// spinner, and the car and weapons the player fields there. Those weapons lift the player five
// times a second, with the arena's extra lift; on light bodies that floated it onto the enemy's
// nose and then, pushed back to the wall, onto its roof, where it stayed the rest of the fight.
// Both drive at each other as the bot does; over 20 s of fight one car rests on the other
// (the balance report's rule) for less than a tenth of the time.
TEST_F(VehicleFixture, TheRivalsJetOrSpinnerDoesNotHoldTheCarOnItOnAWeightlessArena) {
    struct Case { int gate; const char* arena; int playerCar; int front; int roof; };
    const Case cases[] = {
        {63, "BG_6", 10008, 50002, 60002},   // jet 60004 on 10006
        {72, "BG_6", 10008, 50002, 60002},   // jet on the three-wheeler 10009
        {66, "BG_6", 10001, 50001, 60001},   // jet on 10005, the starter car under it
        {102, "BG_6", 10008, 50002, 60002},  // spinner 10004 on 10006
    };
    constexpr int kFrames = 20 * 60;
    constexpr double kMostLockSeconds = 2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE("gate " + std::to_string(c.gate) + ", player " + std::to_string(c.playerCar));
        TearDown();
        SetUp();
        rt::Random::InitState(5);
        auto* view = scene->CreateNode("UICombat")->AddComponent<StandInCombatView>();
        view->fight.hpPlayer = view->fight.playerInitHP = 1e7f;   // the fight never ends on health
        view->fight.hpEnemy = view->fight.enemyInitHP = 1e7f;
        view->fight.gameTime = 600;
        CombatManager::Initial()->SetCombat(view);
        const CheckPoin* row = CheckPointManager::Initial()->GetCheckPoin(c.gate);
        ASSERT_NE(row, nullptr);
        Map arena;
        arena.mapName = c.arena;
        MapManager::Initial()->SetMapType(arena);
        ASSERT_NE(MakeArena(c.arena), nullptr);
        PlayerDataManager* save = PlayerDataManager::Initial();
        save->AddCar(c.playerCar);
        save->AddWeapon(c.front, 0);
        save->CarEquipWeapon(c.playerCar, 0, c.front);
        save->AddWeapon(c.roof, 1);
        save->CarEquipWeapon(c.playerCar, 1, c.roof);
        rt::Node* player = BuildPlayer(c.playerCar, {kPlayerX, kSpawnY});
        rt::Node* enemy = BuildEnemy(*row, {kEnemyX, kSpawnY});
        ASSERT_NE(player, nullptr);
        ASSERT_NE(enemy, nullptr);
        Step(30);   // both settle on their wheels
        const float playerStands = player->Position().y;
        const float enemyStands = enemy->Position().y;
        StartFight();
        DriveDirection way = DriveDirection::right;
        double lockSeconds = 0.0;
        for (int frame = 0; frame < kFrames; ++frame) {
            const float dx = enemy->Position().x - player->Position().x;
            if (dx > 0.25f) way = DriveDirection::right;
            if (dx < -0.25f) way = DriveDirection::left;
            DriveInput::SetCommand(way);
            Step();
            const float playerRise = player->Position().y - playerStands;
            const float enemyRise = enemy->Position().y - enemyStands;
            if (FightProbe::OnTop(*player, playerRise, *enemy, enemyRise) ||
                FightProbe::OnTop(*enemy, enemyRise, *player, playerRise)) {
                lockSeconds += 1.0 / 60.0;
            }
        }
        EXPECT_LT(lockSeconds, kMostLockSeconds) << "player at (" << player->Position().x << ", " << player->Position().y
                                                 << "), enemy at (" << enemy->Position().x << ", "
                                                 << enemy->Position().y << ")";
        MessageManage::Initial()->Send(MessageEnum::EndGame);
        DriveInput::SetCommand(DriveDirection::none);
    }
}
