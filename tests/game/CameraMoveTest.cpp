/*
 * Steps a camera through the opening glide, the follow between two cars and the return to its home
 * view, then tests the shake, the parallax layers and a spinning gear on the same frame clock.
 * Launch and bus messages drive the camera, and a probe on the bus records when the fight starts.
 * The camera fixture has to step once after building, since the home view is stored then. Expected
 * values are worked out in frames of a sixtieth of a second.
 */
#include "SceneFixture.h"

#include "game/app/MessageManage.h"
#include "game/battle/BGMove.h"
#include "game/battle/CameraMove.h"
#include "game/battle/GearRotating.h"
#include "game/battle/ShakeCamera.h"
#include "runtime/core/Node.h"
#include "runtime/core/Time.h"
#include "runtime/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Stands in for the listeners of the fight start. It counts calls as well as noting the frame, so
// a second start would show up; -1 means none has come yet.
struct FightStartProbe {
    int frameOfStart = -1;
    long long starts = 0;
    void ChangeGame() {
        ++starts;
        frameOfStart = static_cast<int>(rt::Time::frameCount);
    }
};

class CameraMoveTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        cameraNode = scene->CreateNode("Main Camera");
        cameraNode->SetLocalPosition(rt::Vec3(2.0f, 3.0f, -10.0f));
        camera = cameraNode->AddComponent<rt::Camera>();
        camera->orthographicSize = 5.0f;
        move = cameraNode->AddComponent<CameraMove>();
        playerCar = scene->CreateNode("PlayerCar");
        enemyCar = scene->CreateNode("EnemyCar");
        PlaceCars(0.0f, 10.0f);
        MessageManage::Initial()->Logon(MessageEnum::ChangeGame, &probe, &FightStartProbe::ChangeGame);
        Step();   // Start: the home view is remembered
    }
    void TearDown() override {
        // The probe is a member of the fixture, so it must leave the bus before the fixture is
        // destroyed, or a later message would call into freed memory.
        MessageManage::Initial()->Remove(MessageEnum::ChangeGame, &probe, &FightStartProbe::ChangeGame);
        SceneFixture::TearDown();
    }
    // Both cars stand at height 1 while the camera is at 3, which shows whether the camera wrongly
    // takes over their height.
    void PlaceCars(float playerX, float enemyX) {
        playerCar->SetLocalPosition(rt::Vec3(playerX, 1.0f, 0.0f));
        enemyCar->SetLocalPosition(rt::Vec3(enemyX, 1.0f, 0.0f));
    }
    // Launches and runs until the fight starts (or a limit).
    void Arrive() {
        move->Launch(playerCar, enemyCar);
        // The limit keeps a fight that never starts from hanging the run. The usual start takes 54
        // frames. The assertion below leaves just this helper, so the calling test carries on
        // after a failure.
        for (int i = 0; i < 200 && probe.starts == 0; ++i) Step();
        ASSERT_EQ(probe.starts, 1);
    }

    rt::Node* cameraNode = nullptr;
    rt::Camera* camera = nullptr;
    CameraMove* move = nullptr;
    rt::Node* playerCar = nullptr;
    rt::Node* enemyCar = nullptr;
    FightStartProbe probe;
};

// The zoom decides the length: from 5 to 13 at 0.15 a frame takes 53.3 frames, so the size arrives
// on the 54th. The glide of 3 units is over after 9 frames.
TEST_F(CameraMoveTest, OpeningMoveFromSizeFiveStartsTheFightAfter54Frames) {
    move->Launch(playerCar, enemyCar);
    const long long launched = rt::Time::frameCount;
    EXPECT_TRUE(move->isCamera);
    EXPECT_FLOAT_EQ(move->pos.x, 5.0f);    // midpoint of the cars
    EXPECT_FLOAT_EQ(move->pos.y, 3.0f);    // the camera keeps its height
    EXPECT_FLOAT_EQ(move->pos.z, -10.0f);

    Step();
    // 20 units per second: one frame covers a third of a unit.
    EXPECT_NEAR(cameraNode->LocalPosition().x, 2.0f + 20.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(camera->orthographicSize, 5.15f, 1e-4f);

    // 53 frames in all: 5 + 53 * 0.15 = 12.95, one frame short of the target.
    Step(52);
    EXPECT_EQ(probe.starts, 0);
    EXPECT_LT(camera->orthographicSize, 13.0f);
    Step();
    EXPECT_EQ(probe.starts, 1);
    EXPECT_EQ(probe.frameOfStart - launched, 54);
    // An unclamped last step would give 13.1; the size has to stop on the target exactly.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 13.0f);
    EXPECT_FALSE(move->isCamera);
    EXPECT_TRUE(move->isCombat);
    EXPECT_FLOAT_EQ(cameraNode->LocalPosition().x, 5.0f);

    Step(30);
    EXPECT_EQ(probe.starts, 1);   // arrives once
}

TEST_F(CameraMoveTest, FollowingTracksTheMidpointAndZoomsWithDistance) {
    Arrive();
    struct Case {
        float playerX, enemyX, size;
    };
    // The sizes fit the distance plus 3, held between 8 and 13: 4 apart would give 7 and becomes
    // 8, 7.5 apart gives 10.5, 12 apart would give 15 and becomes 13. The last case has the player
    // on the right, so a signed distance of -18 would wrongly end at 8.
    const Case cases[] = {
        {0.0f, 4.0f, 8.0f},      // close: the smallest size
        {0.0f, 5.0f, 8.0f},
        {-1.0f, 6.5f, 10.5f},
        {3.0f, 15.0f, 13.0f},    // far: the largest size
        {20.0f, 2.0f, 13.0f},
    };
    for (const Case& c : cases) {
        PlaceCars(c.playerX, c.enemyX);
        // One frame is enough: the follow jumps to the midpoint and does not glide there as the
        // opening does.
        Step();
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.size) << c.playerX << " " << c.enemyX;
        EXPECT_FLOAT_EQ(cameraNode->LocalPosition().x, (c.playerX + c.enemyX) * 0.5f);
        EXPECT_FLOAT_EQ(cameraNode->LocalPosition().y, 3.0f);
    }
    EXPECT_FLOAT_EQ(CameraMove::FollowSize(7.5f), 10.5f);
}

TEST_F(CameraMoveTest, APausedGameNeitherGlidesNorZoomsNorStartsTheFight) {
    move->Launch(playerCar, enemyCar);
    Step(10);
    const rt::Vec3 at = cameraNode->LocalPosition();
    const float size = camera->orthographicSize;
    rt::Time::timeScale = 0.0f;
    Step(120);
    EXPECT_EQ(cameraNode->LocalPosition(), at);
    EXPECT_FLOAT_EQ(camera->orthographicSize, size);
    EXPECT_EQ(probe.starts, 0);
    rt::Time::timeScale = 1.0f;
    // 10 frames before the pause and 44 after it make the same 54, so the paused frames added
    // nothing.
    Step(44);
    EXPECT_EQ(probe.starts, 1);
}

TEST_F(CameraMoveTest, CloseCombatStopsAndCameraMessageRestoresTheHomeView) {
    Arrive();
    MessageManage::Initial()->Send(MessageEnum::CloseCombat);
    const rt::Vec3 still = cameraNode->LocalPosition();
    const float size = camera->orthographicSize;
    // A camera still following would go to x = -7 and size 8, so standing still is a visible
    // difference.
    PlaceCars(-8.0f, -6.0f);
    Step(10);
    EXPECT_EQ(cameraNode->LocalPosition(), still);
    EXPECT_FLOAT_EQ(camera->orthographicSize, size);

    MessageManage::Initial()->Send(MessageEnum::Camera);
    // No step in between: the view is restored inside the message call itself.
    EXPECT_EQ(cameraNode->LocalPosition(), rt::Vec3(2.0f, 3.0f, -10.0f));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);
    Step(10);
    EXPECT_EQ(cameraNode->LocalPosition(), rt::Vec3(2.0f, 3.0f, -10.0f));
}

TEST_F(CameraMoveTest, RemovedCarDuringTheFightKeepsTheLastView) {
    Arrive();
    PlaceCars(0.0f, 6.0f);
    Step();
    const float size = camera->orthographicSize;
    scene->Destroy(enemyCar);
    Step(3);
    EXPECT_FLOAT_EQ(camera->orthographicSize, size);
    // The midpoint was 3 while both cars stood. With one left, its own x is the target, and the
    // size stays because there is no distance to measure.
    EXPECT_FLOAT_EQ(cameraNode->LocalPosition().x, 0.0f);   // follows the car left standing
}

TEST_F(CameraMoveTest, RemovedCameraStopsListening) {
    scene->Destroy(cameraNode);
    Step();
    // A camera made afterwards still hears the messages: the freed one left the bus cleanly
    // (a stale entry would be called on freed memory, which the sanitizer build stops at).
    rt::Node* next = scene->CreateNode("Next Camera");
    next->SetLocalPosition(rt::Vec3(-4.0f, 1.0f, -10.0f));
    next->AddComponent<rt::Camera>()->orthographicSize = 6.0f;
    next->AddComponent<CameraMove>();
    // Start stores the home view in this step. Moving the camera before it would make the new
    // place its home.
    Step();
    // Moved away so that the return can be seen; otherwise the check would pass even if the
    // message were not heard.
    next->SetLocalPosition(rt::Vec3(30.0f, 9.0f, -10.0f));
    MessageManage::Initial()->Send(MessageEnum::Camera);
    MessageManage::Initial()->Send(MessageEnum::CloseCombat);
    EXPECT_EQ(next->LocalPosition(), rt::Vec3(-4.0f, 1.0f, -10.0f));   // back at its own home view
    Step(10);
    EXPECT_EQ(probe.starts, 0);
}

// ---- the shake ------------------------------------------------------------------------------

class ShakeTest : public SceneFixture {
protected:
    ShakeCamera* MakeShake(rt::Vec3 amplitude, bool bothDir) {
        node = scene->CreateNode("Main Camera");
        node->SetLocalPosition(rt::Vec3(4.0f, 3.0f, -10.0f));
        ShakeCamera* shake = node->AddComponent<Shake70005>();
        // Switched off before the first step, so no frame shakes with half-set values. The tests
        // switch it on when they are ready.
        shake->SetEnabled(false);
        shake->positionShake = amplitude;
        shake->angleShake = rt::Vec3(0.0f, 0.0f, 2.0f);
        shake->bothDir = bothDir;
        Step();
        return shake;
    }
    rt::Node* node = nullptr;
};

// Six cycles in 1.2 s make 0.2 s, or 12 frames, each. The amplitude falls by a sixth of its first
// value per cycle: 0.5 in the first, 0.083 in the sixth.
TEST_F(ShakeTest, DefaultShakeLastsSixCyclesShrinkingAndComesToRest) {
    ShakeCamera* shake = MakeShake(rt::Vec3(0.5f, 0.5f, 0.0f), true);
    EXPECT_EQ(node->LocalPosition(), rt::Vec3(4.0f, 3.0f, -10.0f));   // off: nothing moves
    shake->SetEnabled(true);

    float peakFirst = 0.0f;
    float peakLast = 0.0f;
    bool wentBelow = false;
    for (int frame = 0; frame < 72; ++frame) {   // 1.2 s
        ASSERT_TRUE(shake->Enabled()) << frame;
        Step();
        const float dy = node->LocalPosition().y - 3.0f;
        wentBelow = wentBelow || dy < -0.05f;
        if (frame < 12) peakFirst = std::fmax(peakFirst, std::fabs(dy));
        // Frame 71 is left out because it closes the last cycle, where the shake may already be
        // ending.
        if (frame >= 60 && frame < 71) peakLast = std::fmax(peakLast, std::fabs(dy));
    }
    EXPECT_NEAR(peakFirst, 0.5f, 0.02f);
    EXPECT_NEAR(peakLast, 0.5f / 6.0f, 0.02f);   // the sixth cycle at a sixth of the amplitude
    EXPECT_TRUE(wentBelow);                       // a full sine goes both ways
    // The loop's 72 frames may stop just short of the end through rounding, so one more frame is
    // given before the shake must be off.
    Step();
    EXPECT_FALSE(shake->Enabled());
    EXPECT_EQ(node->LocalPosition(), rt::Vec3(4.0f, 3.0f, -10.0f));
    EXPECT_EQ(node->LocalEuler(), rt::Vec3());
}

TEST_F(ShakeTest, HalfSinePushesOneWayOnly) {
    ShakeCamera* shake = MakeShake(rt::Vec3(0.0f, 0.4f, 0.0f), false);
    shake->fixShake = true;
    shake->SetEnabled(true);
    float lowest = 0.0f;
    float highest = 0.0f;
    for (int frame = 0; frame < 80; ++frame) {
        Step();
        lowest = std::fmin(lowest, node->LocalPosition().y - 3.0f);
        highest = std::fmax(highest, node->LocalPosition().y - 3.0f);
    }
    // The small allowance is for rounding near sin(pi), where a half sine can come out slightly
    // below zero.
    EXPECT_GE(lowest, -1e-5f);
    EXPECT_NEAR(highest, 0.4f, 0.01f);
    EXPECT_EQ(node->LocalPosition(), rt::Vec3(4.0f, 3.0f, -10.0f));
}

TEST_F(ShakeTest, RoundedCycleCountRestartAndSwitchingOffMidway) {
    ShakeCamera* shake = MakeShake(rt::Vec3(0.3f, 0.3f, 0.0f), true);
    shake->fCycleCount = 2.6f;
    // Restart also enables the component and rounds the cycle count, 2.6 to 3, before any frame
    // has run.
    shake->Restart();   // off: switching on starts it
    EXPECT_TRUE(shake->Enabled());
    EXPECT_EQ(shake->cycleCount, 3);
    // Three cycles last 36 frames, so after 20 the shake is still running and Restart meets it
    // midway.
    Step(20);
    shake->Restart();   // running: counters start over
    EXPECT_EQ(shake->curCycle, 0);
    EXPECT_FLOAT_EQ(shake->currentTime, 0.0f);
    // 5 of 12 frames puts the sine well off zero. After 6 it would cross the rest height, and the
    // check below could fail on a working shake.
    Step(5);
    EXPECT_NE(node->LocalPosition().y, 3.0f);
    shake->SetEnabled(false);   // switched off: back at rest at once
    EXPECT_FLOAT_EQ(node->LocalPosition().y, 3.0f);
    EXPECT_EQ(node->LocalEuler(), rt::Vec3());
}

// A cycle of no length can never be filled by passing time, so the shake has to end by itself on
// its first frame and leave the camera at rest.
TEST_F(ShakeTest, ZeroCycleTimeEndsInsteadOfHanging) {
    ShakeCamera* shake = MakeShake(rt::Vec3(0.3f, 0.3f, 0.0f), true);
    shake->cycleTime = 0.0f;
    shake->SetEnabled(true);
    Step();
    EXPECT_FALSE(shake->Enabled());
    EXPECT_EQ(node->LocalPosition(), rt::Vec3(4.0f, 3.0f, -10.0f));
}

TEST_F(CameraMoveTest, AShakeIsAnOffsetOnTopOfTheFollow) {
    struct Case {
        const char* what;
        float speed;        // units/s both cars drive right
        bool deathToo;      // the death shake runs over the weapon's
    };
    const Case cases[] = {
        {"standing cars", 0.0f, false},
        {"cars driving", 4.0f, false},
        {"cars racing, both shakes", 9.0f, true},
    };
    ShakeCamera* death = cameraNode->AddComponent<ShakeCamera>();
    Shake70005* weapon = cameraNode->AddComponent<Shake70005>();
    // A braced list in a range-for needs one element type, hence the casts to the base class.
    for (ShakeCamera* shake : {static_cast<ShakeCamera*>(death), static_cast<ShakeCamera*>(weapon)}) {
        shake->SetEnabled(false);
        shake->positionShake = rt::Vec3(0.3f, 0.4f, 0.0f);
        shake->angleShake = rt::Vec3(0.0f, 0.0f, 1.0f);
    }
    Arrive();
    const float restY = cameraNode->LocalPosition().y;
    // Carried over from case to case, so the cars drive on from where they stopped and do not jump
    // back.
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        weapon->SetEnabled(true);
        if (c.deathToo) death->SetEnabled(true);
        // Offsets of shakes running together add up: 0.3 + 0.3 sideways, and 0.4 + 0.4 in height
        // below.
        const float reach = c.deathToo ? 0.6f : 0.3f;
        float widest = 0.0f;
        for (int frame = 0; frame < 90; ++frame) {   // 1.5 s: longer than either shake
            x += c.speed / 60.0f;
            PlaceCars(x, x + 10.0f);
            Step();
            // The follow uses this frame's car positions, so what is left after taking off the
            // midpoint is the shake alone. At 9 units/s the cars cover 0.15 a frame, so a follow
            // that stood still would pass the 0.6 limit within a few frames.
            const float mid = x + 5.0f;
            const float off = cameraNode->LocalPosition().x - mid;
            widest = std::fmax(widest, std::fabs(off));
            ASSERT_LE(std::fabs(off), reach + 1e-3f) << "frame " << frame << ": the follow stood still";
            ASSERT_LE(std::fabs(cameraNode->LocalPosition().y - restY), (c.deathToo ? 0.8f : 0.4f) + 1e-3f) << frame;
        }
        // Without this, a shake that never moved the camera would pass the limits above.
        EXPECT_GT(widest, 0.05f) << "it did shake";
        EXPECT_FALSE(weapon->Enabled());
        EXPECT_FALSE(death->Enabled());
        // Done: exactly on the follow again, no offset left behind.
        EXPECT_FLOAT_EQ(cameraNode->LocalPosition().x, x + 5.0f);
        EXPECT_FLOAT_EQ(cameraNode->LocalPosition().y, restY);
        EXPECT_FLOAT_EQ(cameraNode->LocalPosition().z, -10.0f);
        EXPECT_FLOAT_EQ(cameraNode->LocalEuler().z, 0.0f);
    }
}

// ---- scenery --------------------------------------------------------------------------------

TEST_F(CameraMoveTest, ParallaxLayersWaitForTheMessageThenSlideAgainstTheCamera) {
    rt::Node* arena = scene->CreateNode("BG_1");
    rt::Node* layers = arena->CreateChild("BGMove");
    for (int i = 0; i < 3; ++i) {
        // The starting x of 5 is deliberately wrong for the layers: BGMove must replace it, while
        // y and z have to survive.
        layers->CreateChild("Layer" + std::to_string(i))->SetLocalPosition(rt::Vec3(5.0f, 1.0f + i, 0.5f));
    }
    arena->AddComponent<BGMove>();
    Step();
    // At start every layer stands where the home view would put it.
    for (int i = 0; i < 3; ++i) {
        const rt::Vec3& at = layers->GetChild(i)->LocalPosition();
        EXPECT_FLOAT_EQ(at.x, i * -0.1f * BGMove::kHomeCameraX);
        EXPECT_FLOAT_EQ(at.y, 1.0f + i);
        EXPECT_FLOAT_EQ(at.z, 0.5f);
    }
    // CameraMove has not been launched, so it leaves this hand-set position alone.
    cameraNode->SetLocalPosition(rt::Vec3(8.0f, 3.0f, -10.0f));
    Step();
    EXPECT_FLOAT_EQ(layers->GetChild(2)->LocalPosition().x, 2 * -0.1f * BGMove::kHomeCameraX);   // not yet

    MessageManage::Initial()->Send(MessageEnum::BGMove);
    Step();
    for (int i = 0; i < 3; ++i) {
        // Layer i slides by a tenth of the camera's x times its index, the other way: with the
        // camera at 8, layer 0 stays at 0, layer 1 goes to -0.8 and layer 2 to -1.6.
        EXPECT_FLOAT_EQ(layers->GetChild(i)->LocalPosition().x, i * -0.1f * 8.0f);
    }
    scene->Destroy(arena);   // a rebuilt arena: the old one stops listening
    Step();
    // Nothing is compared here: the message just has to get through without calling the destroyed
    // arena.
    MessageManage::Initial()->Send(MessageEnum::BGMove);
}

TEST_F(CameraMoveTest, GearSpinsAtItsRateInGameTime) {
    rt::Node* gear = scene->CreateNode("Gear");
    GearRotating* spin = gear->AddComponent<GearRotating>();
    spin->GetRotate(90.0f);
    // 60 frames are one second of game time, so the rate of 90 degrees per second gives a quarter
    // turn.
    Step(60);
    EXPECT_NEAR(gear->LocalEuler().z, 90.0f, 1e-3f);
    rt::Time::timeScale = 0.0f;   // an ad pauses the game
    Step(30);
    EXPECT_NEAR(gear->LocalEuler().z, 90.0f, 1e-3f);
}

} // namespace
