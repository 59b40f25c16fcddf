#pragma once

#include "game/battle/FightMember.h"
#include "game/battle/ICarBody.h"
#include "game/data/MapType.h"
#include "runtime/core/Handle.h"

namespace rt {
class Node;
class Rigidbody2D;
}

// On the player's car: picks its driver and offers the knock-backs weapons and bosses push it
// with. Every knock-back is an impulse on the car body; on a weightless arena most lift more.
class PlayerParent : public FightMember, public ICarBody {
public:
    static constexpr int ThreeWheelCar = 10009;
    static constexpr float WeightlessLift = 25.0f;        // AddForce(x, y)
    static constexpr float WeightlessShove = 10.0f;       // AddForce(x)
    static constexpr float WeightlessDrillLift = 12.0f;   // DrillAddForce
    static constexpr float ShoveLift = 5.0f;              // AddForce(x)

    rt::Handle<rt::Rigidbody2D> rig;
    // The arena rule when the car was built, read again when the fight starts: after a result
    // screen the car is rebuilt before the next arena, and the lift must follow the arena the
    // fight is on.
    MapType mapType = MapType::without;

    // Stores the body and the arena rule, adds PlayerMoreWheel for car 10009 and Player
    // otherwise, and hands it the shadow.
    void Init(rt::Node* shadow, bool isPlay);

    void AddForce(float x, float y) override;       // (x, y + lift)
    void AddForce(float x) override;                // (-x, 5) or (-10 - x, 5)
    void DrillAddForce(float x, float y) override;  // (x, y + drill lift)
    void NoAddForce(float x, float y) override;     // (x, y) on every arena

    void ChangeGame() override;

private:
    void Push(float x, float y);
    bool Weightless() const { return mapType == MapType::weightlessness; }
};
