// Cost of one physics step of a fight: an arena with walls, two cars of three bodies each pushing
// into each other, and 30 shots crossing the arena as kinematic triggers, with reports going to
// listeners on the cars.

#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/physics/CircleCollider2D.h"
#include "runtime/physics/CollisionListener.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/physics/WheelJoint2D.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Counts enter and stay reports alike, solid or trigger, so a lasting touch adds one for each
// report and not one for the whole touch.
class Tally : public rt::Component, public rt::CollisionListener {
public:
    long reports = 0;
    void OnCollisionEnter2D(const rt::Collision2D&) override { ++reports; }
    void OnCollisionStay2D(const rt::Collision2D&) override { ++reports; }
    void OnTriggerEnter2D(rt::Collider2D*) override { ++reports; }
    void OnTriggerStay2D(rt::Collider2D*) override { ++reports; }
};

// Gets a collider but no Rigidbody2D. `at` is the middle of the box: the ground at y -0.5 with
// height 1 has its top at 0, and the walls at 20.5 either way have their inner faces at 20.
rt::Node* StaticBox(rt::Scene& scene, const char* name, rt::Vec2 at, rt::Vec2 size) {
    rt::Node* node = scene.CreateNode(name);
    node->tag = "Wall";
    node->SetLocalPosition(at);
    node->AddComponent<rt::BoxCollider2D>()->SetSize(size);
    return node;
}

std::vector<rt::WheelJoint2D*> Car(rt::Scene& scene, const char* name, float x, bool mirrored) {
    rt::Node* root = scene.CreateNode(name);
    root->tag = mirrored ? "Enemy" : "Player";
    root->SetLocalPosition(rt::Vec2{x, 1.2f});
    // The half turn about y carries the children with it: the blade's local 1.8 puts it at -2.2 on
    // the player's car and at 2.2 on the enemy's, so the blades face each other.
    if (mirrored) root->SetLocalEuler({0.0f, 180.0f, 0.0f});
    auto* body = root->AddComponent<rt::Rigidbody2D>();
    root->AddComponent<rt::BoxCollider2D>()->SetSize({3.0f, 0.8f});
    body->SetMass(4.0f);
    // The blade has no Rigidbody2D of its own, unlike the tyres, so it adds a trigger to the car
    // without adding a body.
    rt::Node* blade = root->CreateChild("MountPoint");
    blade->SetLocalPosition(rt::Vec2{1.8f, 0.0f});
    auto* trigger = blade->AddComponent<rt::BoxCollider2D>();
    trigger->SetSize({0.8f, 0.6f});
    trigger->SetIsTrigger(true);
    root->AddComponent<Tally>();
    std::vector<rt::WheelJoint2D*> joints;
    for (const auto& [tyreName, tx] : {std::pair{"TyreL", -1.1f}, std::pair{"TyreR", 1.1f}}) {
        rt::Node* tyre = root->CreateChild(tyreName);
        // The tyre's centre starts at 1.2 - 0.6 = 0.6, and with a radius of 0.4 the car drops 0.2
        // onto the ground.
        tyre->SetLocalPosition(rt::Vec2{tx, -0.6f});
        tyre->AddComponent<rt::Rigidbody2D>()->SetMass(0.5f);
        tyre->AddComponent<rt::CircleCollider2D>()->SetRadius(0.4f);
        auto* joint = tyre->AddComponent<rt::WheelJoint2D>();
        joint->SetConnectedBody(body);
        joint->SetMotor({mirrored ? -800.0f : 800.0f, 60.0f});
        joint->SetSuspension({0.7f, 4.0f, 90.0f});
        joints.push_back(joint);
    }
    return joints;
}

void ArenaStep(benchmark::State& state) {
    // Time is shared by the whole process and other benchmarks move it, so it is reset before the
    // step length is read below.
    rt::Time::Reset();
    auto scene = std::make_unique<rt::Scene>();
    rt::Scene::SetCurrent(scene.get());
    StaticBox(*scene, "Ground", {0.0f, -0.5f}, {40.0f, 1.0f});
    StaticBox(*scene, "WallL", {-20.5f, 5.0f}, {1.0f, 12.0f});
    StaticBox(*scene, "WallR", {20.5f, 5.0f}, {1.0f, 12.0f});
    Car(*scene, "PlayerCar", -4.0f, false);
    Car(*scene, "EnemyCar", 4.0f, true);

    const int shotCount = static_cast<int>(state.range(0));
    std::vector<rt::Rigidbody2D*> shots;
    for (int i = 0; i < shotCount; ++i) {
        rt::Node* shot = scene->CreateNode("Shot" + std::to_string(i));
        // Ten to a row, rows one unit apart: shot 0 starts at (-19, 0.5), shot 9 at (15.2, 0.5)
        // and shot 10 at (-19, 1.5).
        shot->SetLocalPosition(rt::Vec2{-19.0f + static_cast<float>(i % 10) * 3.8f, 0.5f + static_cast<float>(i / 10)});
        auto* body = shot->AddComponent<rt::Rigidbody2D>();
        // A kinematic body keeps its velocity through gravity and contacts, so a shot needs its
        // speed set only once.
        body->SetBodyType(rt::RigidbodyType2D::Kinematic);
        auto* circle = shot->AddComponent<rt::CircleCollider2D>();
        circle->SetRadius(0.15f);
        circle->SetIsTrigger(true);
        body->SetVelocity({i % 2 == 0 ? 20.0f : -20.0f, 0.0f});
        shots.push_back(body);
    }

    const float dt = rt::Time::fixedDeltaTime;
    for (auto _ : state) {
        scene->FixedUpdate(dt);
        // Shots leaving the arena are fired again from the other side.
        for (rt::Rigidbody2D* shot : shots) {
            const rt::Vec2 p = shot->Position();
            // The limit is the walls' outer face, so a shot passes right through a wall first. It
            // comes back at 20, inside the limit, with its height and velocity kept: one at 21.2
            // goes to -20 and flies on to the right.
            if (p.x > 21.0f || p.x < -21.0f) {
                shot->SetPosition({p.x > 0.0f ? -20.0f : 20.0f, p.y});
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
    // Cleared while still the current scene. The pointer is then dropped before `scene` is freed
    // at the end of the function, so it is not left dangling.
    scene->Clear();
    rt::Scene::SetCurrent(nullptr);
}

} // namespace

// The run with 0 shots is the base: the gap between the two is what 30 shots add to a step, their
// refiring included.
BENCHMARK(ArenaStep)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

