#pragma once

#include "runtime/core/Component.h"

// Spins its node in the screen plane.
//
// Template properties:
//   "rotateTime": degrees per second, counter-clockwise positive (default 0)
class GearRotating : public rt::Component {
public:
    float rotateTime = 0.0f;   // degrees per second

    void GetRotate(float value) { rotateTime = value; }

    void Load(const rt::Props& props) override;
    void Update() override;
};
