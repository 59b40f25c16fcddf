#pragma once

#include <string>

namespace rt {
class Node;
}

// The explosions shown when a car dies.
class CarEffects {
public:
    static constexpr float EffectLife = 2.0f;   // seconds

    // A copy of "Effect"/name placed at `where`, then moved to where's parent keeping its world
    // position (so it outlives the car), removed after `life` seconds. Null when missing.
    static rt::Node* PlayAt(rt::Node* where, const std::string& name, float life = EffectLife);
    // "Explosion_Halo" at the shadow, `carEffect` at the car, then the shadow is hidden.
    static void Die(rt::Node* car, rt::Node* shadow, const std::string& carEffect = "Explosion_car");
};
