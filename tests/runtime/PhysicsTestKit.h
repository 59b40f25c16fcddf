/*
 * Gives physics tests ready-made bodies and a component that tallies contact callbacks. The Make
 * functions add nodes through the scene or a parent node and hand back plain pointers to them, so
 * a test can go on moving, tagging or driving what was built. A test reads the recorder's counters
 * after stepping the world, or sets a hook to act in the middle of a callback. A car is described
 * by CarDef, assembled by MakeCar, and then steered through the returned Car.
 */
#pragma once

// Small builders for the physics tests: a recording listener, ground, boxes and a two-wheeled car.

#include "SceneFixture.h"

#include "runtime/core/Node.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/physics/CircleCollider2D.h"
#include "runtime/physics/CollisionListener.h"
#include "runtime/physics/EdgeCollider2D.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/physics/WheelJoint2D.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Counts every report it hears and remembers the last ones.
class ContactRecorder : public rt::Component, public rt::CollisionListener {
public:
    int enter = 0, stay = 0, exit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    rt::Collision2D lastEnter;
    rt::Collision2D lastStay;
    rt::Collision2D lastExit;
    // A copy of the text taken during the callback, so a test can still read it if the other node
    // is gone later.
    std::string lastExitTag;
    std::string lastTriggerTag;
    // The hooks are optional. Each runs last in its callback, so it already sees its own report in
    // the counters and last values.
    std::function<void(const rt::Collision2D&)> onEnter;
    std::function<void(const rt::Collision2D&)> onStay;
    std::function<void(rt::Collider2D*)> onTriggerEnter;
    // Every report; outlives the recorder, to see that nothing reaches it after its end.
    std::shared_ptr<int> heard = std::make_shared<int>(0);

    void OnCollisionEnter2D(const rt::Collision2D& c) override {
        ++*heard;
        ++enter;
        lastEnter = c;
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay2D(const rt::Collision2D& c) override {
        ++*heard;
        ++stay;
        lastStay = c;
        if (onStay) onStay(c);
    }
    void OnCollisionExit2D(const rt::Collision2D& c) override {
        ++*heard;
        ++exit;
        lastExit = c;
        lastExitTag = c.OtherNode()->tag;
    }
    void OnTriggerEnter2D(rt::Collider2D* other) override {
        ++*heard;
        ++triggerEnter;
        lastTriggerTag = other->GetNode()->tag;
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay2D(rt::Collider2D* /*other*/) override {
        ++*heard;
        // Leaves lastTriggerTag alone, which therefore names the node of the latest enter or exit.
        ++triggerStay;
    }
    void OnTriggerExit2D(rt::Collider2D* other) override {
        ++*heard;
        ++triggerExit;
        lastTriggerTag = other->GetNode()->tag;
    }
};

// A static box whose top is at y = top.
inline rt::Node* MakeGround(rt::Scene& scene, float top = 0.0f, float width = 200.0f) {
    rt::Node* ground = scene.CreateNode("Ground");
    ground->tag = "Wall";
    // The box is 1 high and centred on its node, so the centre lies half a unit under the top: top
    // = 2 puts it at 1.5, spanning 1 to 2.
    ground->SetLocalPosition(rt::Vec2{0.0f, top - 0.5f});
    ground->AddComponent<rt::BoxCollider2D>()->SetSize({width, 1.0f});
    return ground;
}

inline rt::Node* MakeBox(rt::Scene& scene, const std::string& name, rt::Vec2 position, rt::Vec2 size = {1.0f, 1.0f},
                         float mass = 1.0f) {
    rt::Node* node = scene.CreateNode(name);
    node->SetLocalPosition(position);
    auto* body = node->AddComponent<rt::Rigidbody2D>();
    node->AddComponent<rt::BoxCollider2D>()->SetSize(size);
    body->SetMass(mass);
    return node;
}

struct CarDef {
    // Wheels hang 0.6 below the body's centre with radius 0.4, so at 1.2 their lowest point is 0.2
    // above a ground whose top is 0.
    rt::Vec2 position{0.0f, 1.2f};
    bool mirrored = false;            // turned 180° about y
    float bodyMass = 4.0f;            // kg
    float wheelMass = 0.5f;           // kg
    float maxTorque = 60.0f;          // N·m
    float frequency = 4.0f;           // Hz
    std::string tag = "Player";
};

// Body 3 × 0.8 with wheels of radius 0.4 on "TyreL" (-1.1, -0.6) and "TyreR" (1.1, -0.6).
struct Car {
    rt::Node* root = nullptr;
    rt::Rigidbody2D* body = nullptr;
    rt::Node* tyreL = nullptr;
    rt::Node* tyreR = nullptr;
    rt::WheelJoint2D* left = nullptr;
    rt::WheelJoint2D* right = nullptr;

    // Reads each motor back and changes only its speed, so the torque limit from CarDef survives.
    // Both joints must be set, as they are in a Car from MakeCar.
    void Drive(float degreesPerSecond) const {
        for (rt::WheelJoint2D* j : {left, right}) {
            rt::JointMotor2D m = j->Motor();
            m.motorSpeed = degreesPerSecond;
            j->SetMotor(m);
        }
    }
};

inline Car MakeCar(rt::Scene& scene, const CarDef& def, const std::string& name = "Car") {
    Car car;
    car.root = scene.CreateNode(name);
    car.root->tag = def.tag;
    car.root->SetLocalPosition(def.position);
    if (def.mirrored) {
        // Turning the root turns the wheels with it: TyreL, at local x -1.1, ends up on the
        // positive x side of the car.
        car.root->SetLocalEuler({0.0f, 180.0f, 0.0f});
    }
    car.body = car.root->AddComponent<rt::Rigidbody2D>();
    car.root->AddComponent<rt::BoxCollider2D>()->SetSize({3.0f, 0.8f});
    car.body->SetMass(def.bodyMass);
    const auto wheel = [&](const char* wheelName, float x) {
        rt::Node* tyre = car.root->CreateChild(wheelName);
        // Wheels share the car's tag except on an "Enemy", whose wheels are tagged "Wheel" so that
        // contacts can tell them from its body.
        tyre->tag = def.tag == "Enemy" ? "Wheel" : def.tag;
        tyre->SetLocalPosition(rt::Vec2{x, -0.6f});
        auto* rb = tyre->AddComponent<rt::Rigidbody2D>();
        tyre->AddComponent<rt::CircleCollider2D>()->SetRadius(0.4f);
        rb->SetMass(def.wheelMass);
        auto* joint = tyre->AddComponent<rt::WheelJoint2D>();
        // The wheel hangs on the car's body, which is why that body is created before this lambda
        // runs.
        joint->SetConnectedBody(car.body);
        joint->SetMotor({0.0f, def.maxTorque});
        joint->SetSuspension({0.7f, def.frequency, 90.0f});
        return std::pair{tyre, joint};
    };
    std::tie(car.tyreL, car.left) = wheel("TyreL", -1.1f);
    std::tie(car.tyreR, car.right) = wheel("TyreR", 1.1f);
    return car;
}
