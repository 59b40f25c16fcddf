#include "PhysicsTestKit.h"

#include <cmath>

using rt::Vec2;

class PhysicsCarTest : public SceneFixture {
protected:
    rt::PhysicsWorld& World() { return scene->System<rt::PhysicsWorld>(); }

    // Flat to x = 5, a 15° ramp up to x = 15, flat again.
    rt::Node* MakeRampedGround() {
        rt::Node* ground = scene->CreateNode("Ground");
        ground->tag = "Wall";
        const float top = 10.0f * std::tan(15.0f * rt::kDegToRad);
        ground->AddComponent<rt::EdgeCollider2D>()->SetPoints({{-50, 0}, {5, 0}, {15, top}, {60, top}});
        return ground;
    }
};

TEST_F(PhysicsCarTest, DrivesRightOnFlatGroundAndUpASlope) {
    MakeRampedGround();
    const Car car = MakeCar(*scene, {});
    Step(60);   // settles on its wheels
    const float restY = car.root->Position().y;
    EXPECT_NEAR(car.root->Angle(), 0.0f, 1.0f);
    EXPECT_GT(std::fabs(car.left->JointTranslation()), 0.005f) << "the springs carry the body";

    car.Drive(600.0f);
    Step(60);
    EXPECT_GT(car.root->Position().x, 1.5f);
    EXPECT_NEAR(car.root->Position().y, restY, 0.05f);
    EXPECT_NEAR(car.left->JointSpeed(), 600.0f, 30.0f) << "the wheel turns at the motor's speed";
    EXPECT_LT(car.tyreL->GetComponent<rt::Rigidbody2D>()->AngularVelocity(), 0.0f) << "clockwise on screen";

    Step(600);
    EXPECT_GT(car.root->Position().x, 16.0f) << "over the top of the ramp";
    EXPECT_GT(car.root->Position().y, restY + 2.5f);
    EXPECT_NEAR(car.root->Angle(), 0.0f, 5.0f);
}

// A car turned 180° about y keeps its wheels where they are drawn and goes the way the motor's
// sign says on screen: +x for a positive speed, mirrored or not.
TEST_F(PhysicsCarTest, MirroredCarsKeepTheirShapeAndTheMotorSign) {
    struct Case {
        const char* name;
        bool mirrorAtBuild;
        bool mirrorAfterSettling;
        float speed;
    };
    const Case cases[] = {
        {"plain, forward", false, false, 600.0f},
        {"plain, back", false, false, -600.0f},
        {"built mirrored, positive", true, false, 600.0f},
        {"built mirrored, negative", true, false, -600.0f},
        {"mirrored on the ground, negative", false, true, -600.0f},
        {"mirrored on the ground, positive", false, true, 600.0f},
    };
    MakeGround(*scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarDef def;
        def.mirrored = c.mirrorAtBuild;
        const Car car = MakeCar(*scene, def);
        Step(60);
        if (c.mirrorAfterSettling) {
            car.root->SetLocalEuler({0.0f, 180.0f, 0.0f});   // as the enemy's driver turns its car
            Step(30);
        }
        const bool mirrored = c.mirrorAtBuild || c.mirrorAfterSettling;
        EXPECT_EQ(car.root->Mirrored(), mirrored);
        // "TyreL" sits at local x = -1.1, so on the right of a mirrored car.
        const float side = mirrored ? 1.1f : -1.1f;
        EXPECT_NEAR(car.tyreL->Position().x - car.root->Position().x, side, 0.05f);
        EXPECT_NEAR(car.root->Angle(), 0.0f, 1.0f);
        EXPECT_TRUE(car.root->GetComponent<rt::BoxCollider2D>()->OverlapPoint(car.root->Position()));

        const float startX = car.root->Position().x;
        car.Drive(c.speed);
        Step(90);
        const float travelled = car.root->Position().x - startX;
        EXPECT_GT(std::fabs(travelled), 2.0f);
        EXPECT_EQ(travelled > 0.0f, c.speed > 0.0f);
        EXPECT_NEAR(car.tyreL->Position().x - car.root->Position().x, side, 0.05f) << "the joints held";
        EXPECT_NEAR(car.left->JointSpeed(), c.speed, 40.0f);
        scene->Destroy(car.root);
        Step();
    }
    EXPECT_EQ(World().BodyCount(), 0);
}

TEST_F(PhysicsCarTest, SuspensionFollowsFrequencyAndMass) {
    MakeGround(*scene);
    struct Case {
        const char* name;
        float frequency;
        float bodyMass;
    };
    const Case cases[] = {{"rigid", 0.0f, 4.0f}, {"stiff", 6.0f, 4.0f}, {"soft", 1.5f, 4.0f}};
    float sag[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        CarDef def;
        def.frequency = cases[i].frequency;
        def.bodyMass = cases[i].bodyMass;
        def.position = {static_cast<float>(i) * 8.0f - 8.0f, 1.2f};
        const Car car = MakeCar(*scene, def, cases[i].name);
        Step(180);
        sag[i] = std::fabs(car.left->JointTranslation());
    }
    EXPECT_LT(sag[0], 0.01f) << "frequency 0 holds the wheel in place";
    EXPECT_GT(sag[1], 0.005f);
    EXPECT_GT(sag[2], sag[1] * 4.0f) << "a softer spring sags more";

    // The spring rate follows the frequency and the masses of wheel and body: a heavier body
    // sags more unless its frequency rises with it (the drivers add frequency per unit of weight).
    rt::Node* stiff = scene->FindRoot("stiff");
    stiff->GetComponent<rt::Rigidbody2D>()->SetMass(12.0f);
    Step(180);
    auto* joint = stiff->Find("TyreL")->GetComponent<rt::WheelJoint2D>();
    const float heavySag = std::fabs(joint->JointTranslation());
    EXPECT_GT(heavySag, sag[1] * 2.0f);
    rt::JointSuspension2D s = joint->Suspension();
    s.frequency = 12.0f;
    for (rt::WheelJoint2D* j : stiff->GetComponentsInChildren<rt::WheelJoint2D>()) j->SetSuspension(s);
    Step(180);
    EXPECT_LT(std::fabs(joint->JointTranslation()), heavySag * 0.5f);
}

TEST_F(PhysicsCarTest, CarsPushEachOtherAndOneFlipsAndIsRightedByATorque) {
    MakeGround(*scene, 0.0f, 60.0f);
    const Car player = MakeCar(*scene, {{-5.0f, 1.2f}, false}, "PlayerCar");
    CarDef enemyDef;
    enemyDef.position = {5.0f, 1.2f};
    enemyDef.mirrored = true;
    enemyDef.tag = "Enemy";
    const Car enemy = MakeCar(*scene, enemyDef, "EnemyCar");
    auto* heard = player.root->AddComponent<ContactRecorder>();

    // Each drives toward the other: the enemy faces left and goes left with a negative speed.
    player.Drive(800.0f);
    enemy.Drive(-800.0f);
    Step(180);
    ASSERT_GE(heard->enter, 1);
    EXPECT_TRUE(heard->lastEnter.OtherNode()->tag == "Enemy" || heard->lastEnter.OtherNode()->tag == "Wheel");
    EXPECT_GT(heard->stay, 30) << "stay every step while pressed together";
    const float gap = enemy.root->Position().x - player.root->Position().x;
    EXPECT_GT(gap, 2.9f);
    EXPECT_LT(gap, 3.6f);
    EXPECT_NEAR((enemy.root->Position().x + player.root->Position().x) * 0.5f, 0.0f, 1.0f) << "an even match";

    // Thrown up and over: the enemy lands on its roof.
    player.Drive(0.0f);
    enemy.Drive(0.0f);
    enemy.body->AddForce({15.0f, 40.0f}, rt::ForceMode2D::Impulse);
    enemy.body->AddTorque(-12.0f, rt::ForceMode2D::Impulse);
    Step(240);
    EXPECT_GT(std::fabs(enemy.root->Angle()), 150.0f) << "on its roof";
    EXPECT_GT(enemy.tyreL->Position().y, enemy.root->Position().y) << "wheels up";
    EXPECT_LT(enemy.body->Velocity().Length(), 0.2f) << "and it stays there";

    // A torque that pulls toward upright and brakes the turn rolls it back onto its wheels.
    for (int i = 0; i < 240; ++i) {
        const float angle = enemy.root->Angle() * rt::kDegToRad;
        const float spin = enemy.body->AngularVelocity() * rt::kDegToRad;
        enemy.body->AddTorque(rt::Clamp(-150.0f * angle - 40.0f * spin, -150.0f, 150.0f));
        Step();
    }
    Step(120);
    EXPECT_LT(std::fabs(enemy.root->Angle()), 5.0f) << "righted";
    EXPECT_GT(enemy.root->Position().y, enemy.tyreL->Position().y);
}

TEST_F(PhysicsCarTest, DestroyingACarMidPushRemovesItsBodiesAndJoints) {
    MakeGround(*scene, 0.0f, 60.0f);
    const Car player = MakeCar(*scene, {{-3.0f, 1.2f}, false}, "PlayerCar");
    CarDef enemyDef;
    enemyDef.position = {3.0f, 1.2f};
    enemyDef.mirrored = true;
    enemyDef.tag = "Enemy";
    const Car enemy = MakeCar(*scene, enemyDef, "EnemyCar");
    auto* heard = player.root->AddComponent<ContactRecorder>();
    player.Drive(800.0f);
    enemy.Drive(-800.0f);
    Step(120);
    ASSERT_GE(heard->enter, 1);
    const int bodies = World().BodyCount();

    // A wheel goes first, then the whole car, while they touch.
    scene->Destroy(player.tyreR);
    scene->Destroy(enemy.root);
    Step();
    EXPECT_EQ(World().BodyCount(), bodies - 4);
    EXPECT_GE(heard->exit, 1);
    EXPECT_TRUE(player.left->InWorld());
    const float x = player.root->Position().x;
    Step(60);
    EXPECT_GT(player.root->Position().x, x + 0.5f) << "nothing in the way now";
}
