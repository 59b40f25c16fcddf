#pragma once

#include "runtime/core/Component.h"
#include "runtime/physics/CollisionListener.h"

// The ground sensor of a car: a trigger under the body between the wheels. It does not look at
// what it touches, so resting on the rival car counts as grounded too.
class WheelCollider : public rt::Component, public rt::CollisionListener {
public:
    bool isConnectGround = false;   // the sensor touches something

    void OnTriggerEnter2D(rt::Collider2D* other) override;
    void OnTriggerExit2D(rt::Collider2D* other) override;
    void OnCollisionEnter2D(const rt::Collision2D& collision) override;
    void OnCollisionExit2D(const rt::Collision2D& collision) override;
    void OnDisable() override;

    int TouchCount() const { return touching; }

private:
    // Colliders in touch: leaving one of two (the rival while still on the ground) keeps the
    // car grounded.
    int touching = 0;
    void Changed(int delta);
};
