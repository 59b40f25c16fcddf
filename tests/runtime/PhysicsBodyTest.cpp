/*
 * Checks how rigid bodies and their colliders behave in a stepped scene: falling and resting,
 * forces, teleports, constraints, kinematic moves, and shapes that follow the node's transform.
 * Most tests set up a node, change its body or transform, step the scene and compare positions
 * with values worked out by hand at 1/60 s a step. Some collider queries run without a step, while
 * changes made through the node and deferred destruction are checked after one. Tests that need
 * exact velocities turn gravity off first.
 */
#include "PhysicsTestKit.h"

#include "runtime/physics/PolygonCollider2D.h"

#include <cmath>

using rt::Vec2;

class PhysicsBodyTest : public SceneFixture {
protected:
    rt::PhysicsWorld& World() { return scene->System<rt::PhysicsWorld>(); }
};

TEST_F(PhysicsBodyTest, BoxFallsAndRestsOnAnEdge) {
    rt::Node* ground = scene->CreateNode("Ground");
    ground->AddComponent<rt::EdgeCollider2D>()->SetPoints({{-10.0f, 0.0f}, {10.0f, 0.0f}});
    rt::Node* box = MakeBox(*scene, "Box", {0.0f, 5.0f});
    auto* body = box->GetComponent<rt::Rigidbody2D>();

    Step(30);
    // Thirty steps are half a second, a free fall of 0.5 * 9.81 * 0.25, about 1.23. The box must
    // be below about 3.97, with 0.2 allowed for the stepping.
    EXPECT_LT(box->Position().y, 5.0f - 0.5f * 9.81f * 0.25f + 0.2f) << "falls under gravity";
    Step(150);
    // At rest the centre sits half the box's height above the edge at y = 0.
    EXPECT_NEAR(box->Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(box->Position().x, 0.0f, 0.01f);
    EXPECT_NEAR(box->Angle(), 0.0f, 0.5f);
    EXPECT_LT(body->Velocity().Length(), 0.05f);
}

TEST_F(PhysicsBodyTest, ImpulsesForcesAndTorquesChangeVelocityByMass) {
    // Without gravity the velocities below come from the applied forces alone.
    World().SetGravity({0.0f, 0.0f});
    rt::Node* box = MakeBox(*scene, "Box", {0.0f, 0.0f}, {1.0f, 1.0f}, 2.0f);
    auto* body = box->GetComponent<rt::Rigidbody2D>();
    EXPECT_FLOAT_EQ(body->Mass(), 2.0f);
    // A 1 × 1 box of 2 kg: I = m (w² + h²) / 12.
    EXPECT_NEAR(body->Inertia(), 2.0f * 2.0f / 12.0f, 1e-4f);

    // An impulse acts at once, without a step: 4 / 2 kg gives 2 units per second.
    body->AddForce({4.0f, 0.0f}, rt::ForceMode2D::Impulse);
    EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-5f);

    body->SetVelocity({0.0f, 0.0f});
    body->AddForce({0.0f, 120.0f});   // one step of 1/60 s: Δv = F dt / m = 1
    Step();
    EXPECT_NEAR(body->Velocity().y, 1.0f, 1e-4f);
    Step();
    EXPECT_NEAR(body->Velocity().y, 1.0f, 1e-4f) << "a plain force lasts one step";

    body->AddTorque(1.0f / 3.0f, rt::ForceMode2D::Impulse);   // ω = J / I = 1 rad/s
    EXPECT_NEAR(body->AngularVelocity(), 1.0f * rt::kRadToDeg, 0.05f);

    // Heavier bodies move less for the same push.
    body->SetMass(8.0f);
    body->SetVelocity({0.0f, 0.0f});
    // The same impulse as before on four times the mass: 4 / 8 gives 0.5 instead of 2.
    body->AddForce({4.0f, 0.0f}, rt::ForceMode2D::Impulse);
    EXPECT_NEAR(body->Velocity().x, 0.5f, 1e-5f);
}

TEST_F(PhysicsBodyTest, MovingTheNodeTeleportsTheBodyAndKeepsItsVelocity) {
    World().SetGravity({0.0f, 0.0f});
    rt::Node* box = MakeBox(*scene, "Box", {0.0f, 0.0f});
    auto* body = box->GetComponent<rt::Rigidbody2D>();
    body->SetVelocity({1.0f, 0.0f});
    // Sixty steps make one second, so a speed of 1 carries the box one unit.
    Step(60);
    EXPECT_NEAR(box->Position().x, 1.0f, 1e-3f) << "the node follows the body";

    box->SetPosition({10.0f, 3.0f});
    box->SetLocalAngle(30.0f);
    Step();
    // The step first takes over the node's new place and then moves the body on by its kept
    // velocity, so x ends at 10 + 1/60, about 10.017.
    EXPECT_NEAR(body->Position().x, 10.0f + 1.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(body->Position().y, 3.0f, 1e-3f);
    EXPECT_NEAR(body->Rotation(), 30.0f, 1e-3f);
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsBodyTest, ConstraintsHoldTheirAxes) {
    MakeGround(*scene);
    rt::Node* box = MakeBox(*scene, "Box", {0.0f, 3.0f});
    auto* body = box->GetComponent<rt::Rigidbody2D>();
    body->SetConstraints(rt::kFreezePositionX | rt::kFreezeRotation);
    body->SetVelocity({5.0f, 0.0f});
    body->SetAngularVelocity(90.0f);
    // Two seconds at 5 units per second would carry a free box 10 units sideways, and 90 degrees
    // per second would turn it halfway round.
    Step(120);
    EXPECT_NEAR(box->Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.03f) << "still falls";
    EXPECT_NEAR(box->Angle(), 0.0f, 1e-3f);

    // This replaces the earlier flags instead of adding to them, so x is free again and the
    // impulse below can slide the box.
    body->SetConstraints(rt::kFreezePositionY);
    body->AddForce({3.0f, 0.0f}, rt::ForceMode2D::Impulse);
    Step(30);
    EXPECT_GT(box->Position().x, 0.5f);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsBodyTest, KinematicMovePositionArrivesAfterOneStepAndStops) {
    rt::Node* node = MakeBox(*scene, "Mover", {0.0f, 0.0f});
    auto* body = node->GetComponent<rt::Rigidbody2D>();
    body->SetBodyType(rt::RigidbodyType2D::Kinematic);
    body->MovePosition({1.2f, 0.5f});
    body->MoveRotation(45.0f);
    Step();
    EXPECT_NEAR(node->Position().x, 1.2f, 1e-4f);
    EXPECT_NEAR(node->Position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(node->Angle(), 45.0f, 1e-3f);
    // Covering 1.2 units in one step means 72 units per second. If that speed stayed, ten more
    // steps would carry the node another 12 units.
    Step(10);
    EXPECT_NEAR(node->Position().x, 1.2f, 1e-4f) << "no velocity is left behind";
    EXPECT_NEAR(node->Position().y, 0.5f, 1e-4f) << "kinematic bodies ignore gravity";
}

// The node's world scale and mirroring shape the collider; offsets are in the node's space.
TEST_F(PhysicsBodyTest, CollidersFollowScaleMirrorAndOffset) {
    struct Case {
        const char* name;
        Vec2 scale;
        float eulerY;
        Vec2 offset;
        Vec2 inside;    // world points, the node at the origin
        Vec2 outside;
    };
    const Case cases[] = {
        {"plain", {1, 1}, 0, {0, 0}, {0.45f, 0.45f}, {0.55f, 0.0f}},
        {"scaled", {2, 3}, 0, {0, 0}, {0.95f, 1.45f}, {1.05f, 0.0f}},
        {"offset", {1, 1}, 0, {2, 0}, {2.4f, 0.0f}, {0.0f, 0.0f}},
        {"mirrored offset", {1, 1}, 180, {2, 0}, {-2.4f, 0.0f}, {2.0f, 0.0f}},
        {"mirrored scaled offset", {2, 1}, 180, {1, 0}, {-2.9f, 0.0f}, {2.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Node* node = scene->CreateNode(c.name);
        node->SetLocalScale({c.scale.x, c.scale.y, 1.0f});
        node->SetLocalEuler({0.0f, c.eulerY, 0.0f});
        auto* box = node->AddComponent<rt::BoxCollider2D>();
        box->SetOffset(c.offset);
        // Asked right after the collider is added, with no step between. In the last case the
        // offset 1 is scaled to 2 and mirrored to -2, and the box of width 2 spans -3 to -1, so
        // -2.9 is inside and 2.0 is not.
        EXPECT_TRUE(box->OverlapPoint(c.inside));
        EXPECT_FALSE(box->OverlapPoint(c.outside));
        scene->Destroy(node);
        // Destruction is deferred, so a step is needed to free this node before the next case.
        Step();
    }
}

TEST_F(PhysicsBodyTest, MirroringAtRunTimeRebuildsTheShapes) {
    rt::Node* node = scene->CreateNode("Car");
    // Kinematic, so gravity does not move the node away from the origin that the points below
    // assume.
    node->AddComponent<rt::Rigidbody2D>()->SetBodyType(rt::RigidbodyType2D::Kinematic);
    auto* circle = node->AddComponent<rt::CircleCollider2D>();
    circle->SetOffset({1.5f, 0.0f});
    EXPECT_TRUE(circle->OverlapPoint({1.5f, 0.0f}));
    node->SetLocalEuler({0.0f, 180.0f, 0.0f});
    node->SetLocalScale({2.0f, 2.0f, 1.0f});
    // The new mirroring and scale are checked after a step: the offset 1.5 doubles to 3 and flips
    // to x = -3.
    Step();
    EXPECT_TRUE(circle->OverlapPoint({-3.0f, 0.0f}));
    EXPECT_TRUE(circle->OverlapPoint({-3.0f, 0.95f})) << "radius grows with scale";
    EXPECT_FALSE(circle->OverlapPoint({1.5f, 0.0f}));
}

TEST_F(PhysicsBodyTest, CollidersBelongToTheNearestBodyAboveThem) {
    // The ground lies far enough down that the car is still falling after the thirty steps below,
    // about 1.2 units.
    MakeGround(*scene, -20.0f);
    rt::Node* car = MakeBox(*scene, "Car", {0.0f, 0.0f});
    rt::Node* mount = car->CreateChild("MountPoint");
    mount->SetLocalPosition(Vec2{2.0f, 0.0f});
    auto* blade = mount->AddComponent<rt::BoxCollider2D>();
    blade->SetIsTrigger(true);
    EXPECT_EQ(blade->AttachedRigidbody(), car->GetComponent<rt::Rigidbody2D>());
    EXPECT_FLOAT_EQ(car->GetComponent<rt::Rigidbody2D>()->Mass(), 1.0f) << "triggers add no mass";

    Step(30);
    const float y = car->Position().y;
    EXPECT_LT(y, -0.5f);
    EXPECT_TRUE(blade->OverlapPoint({2.0f, y})) << "the child's shape falls with the body";

    // Without its body the collider is static where it is.
    scene->Destroy(car->GetComponent<rt::Rigidbody2D>());
    // The body is freed at the end of the frame, and only then does the collider lose it.
    Step();
    EXPECT_EQ(blade->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(blade->InWorld());
    Step(30);
    // With no body left nothing pulls the car down, so it stays at the height read before.
    EXPECT_NEAR(car->Position().y, y, 1e-4f);
}

TEST_F(PhysicsBodyTest, ConcavePolygonKeepsItsNotch) {
    rt::Node* node = scene->CreateNode("L");
    auto* polygon = node->AddComponent<rt::PolygonCollider2D>();
    // An L: the square (1..2, 1..2) is cut away.
    polygon->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // One point in each arm of the L, then one in the cut-away corner, which a convex hull with
    // too much area would wrongly cover.
    EXPECT_TRUE(polygon->OverlapPoint({1.5f, 0.5f}));
    EXPECT_TRUE(polygon->OverlapPoint({0.5f, 1.5f}));
    EXPECT_FALSE(polygon->OverlapPoint({1.5f, 1.5f}));
    // Clockwise input and a degenerate one.
    polygon->SetPoints({{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}});
    // The same outline in the other winding must give the same shape, notch included.
    EXPECT_FALSE(polygon->OverlapPoint({1.5f, 1.5f}));
    EXPECT_TRUE(polygon->OverlapPoint({1.5f, 0.5f}));
    // Three points on one line enclose no area, so the collider has no shape to put in the world.
    polygon->SetPoints({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_FALSE(polygon->InWorld());
}

TEST_F(PhysicsBodyTest, SimulatedFalseTakesTheBodyOutAndBackWithItsVelocity) {
    World().SetGravity({0.0f, 0.0f});
    rt::Node* box = MakeBox(*scene, "Box", {0.0f, 0.0f});
    auto* body = box->GetComponent<rt::Rigidbody2D>();
    auto* collider = box->GetComponent<rt::BoxCollider2D>();
    body->SetVelocity({3.0f, 0.0f});
    body->SetSimulated(false);
    // The collider leaves at once, without waiting for a step.
    EXPECT_FALSE(collider->InWorld());
    Step(10);
    // At 3 units per second these ten steps would have moved the box 0.5 units.
    EXPECT_FLOAT_EQ(box->Position().x, 0.0f);
    body->SetSimulated(true);
    EXPECT_TRUE(collider->InWorld());
    Step(60);
    // One second at the speed set before the pause gives 3 units, so the velocity was kept while
    // the body was out.
    EXPECT_NEAR(box->Position().x, 3.0f, 1e-3f);
}
