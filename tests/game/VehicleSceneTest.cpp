#include "VehicleTestKit.h"

#include "app/PlatformTools.h"
#include "battle/Enemy.h"
#include "battle/Player.h"
#include "battle/WheelCollider.h"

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

    // A knock on the roof's edge rolls it back.
    const rt::Vec2 edge = enemy->TransformPoint({1.2f, 0.3f});
    body->AddForceAtPosition({0.0f, 60.0f}, edge, rt::ForceMode2D::Impulse);
    Step(240);
    EXPECT_TRUE(OnItsWheels(enemy)) << "angle " << enemy->Angle();
    EXPECT_TRUE(enemy->GetComponentInChildren<WheelCollider>()->isConnectGround);
}
