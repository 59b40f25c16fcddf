#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"
#include "runtime/physics/CollisionListener.h"

namespace rt {
class Rigidbody2D;
}

// A bonus-round pick-up (coin or material crystal): thrown out of the target, it lives a few
// seconds and counts toward the round's reward when the player's car touches it.
class ActtivityItem : public rt::Component, public rt::CollisionListener {
public:
    static constexpr float ExistTime = 5.0f;          // seconds of life
    static constexpr float EffectLife = 1.0f;          // seconds the collect effect stays
    static constexpr int ForceXMin = -75;              // N, inclusive
    static constexpr int ForceXMax = -35;              // N, exclusive
    static constexpr int ForceYMin = 25;               // N, inclusive
    static constexpr int ForceYMax = 95;               // N, exclusive
    static constexpr float ScaleMin = 0.5f;
    static constexpr float ScaleMax = 1.5f;

    rt::Handle<rt::Rigidbody2D> rig;   // the body on the pick-up's own node
    float existTime = ExistTime;

    // Throws it: one plain force over the next physics step and a random size.
    void AddForce();
    // The player's car took it: effect, sound, one more for the round's reward, gone.
    void Collect();
    bool Collected() const { return collected; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(rt::Collider2D* other) override;
    void OnCollisionEnter2D(const rt::Collision2D& collision) override;

private:
    void Touch(rt::Collider2D* other);
    void Remove();

    bool collected = false;
    bool removed = false;
};
