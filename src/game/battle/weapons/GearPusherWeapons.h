#pragma once

#include "game/battle/FightMember.h"
#include "game/data/WeaponConfig.h"
#include "runtime/core/Handle.h"
#include "runtime/physics/CollisionListener.h"

namespace rt {
class AudioSource;
class Node;
} // namespace rt

// A pair of spinning gears on the front mount that hit and lift the rival once each time its body
// comes into the trigger. 50007 may also lower the rival's defence first.
struct GearPusherDef {
    int id = 50004;
    const char* gear = "arms_front_4_1";                // child that spins fastest
    const char* whirlwind = "WhirlwindSides_50004";
    bool whirlwindOnGear = false;                       // made under the gear, not the weapon
    float pushX = 10.0f;                                // impulse, NoAddForce(x, y)
    float pushY = 22.0f;
    float gearSpin = -720.0f;                           // degrees per second, counter-clockwise +
    float bodySpin = -360.0f;
    float playerTilt = 45.0f;                           // degrees, on the player's car only
    bool lowersDefence = false;                         // reads special at fight start
};

class GearPusherWeapon : public FightMember, public rt::CollisionListener {
public:
    explicit GearPusherWeapon(const GearPusherDef& def) : def(def) {}

    void Init(bool isPlayer, int attack);
    void ChangeGame() override;
    void EndGame() override;

    void Awake() override;
    void OnTriggerEnter2D(rt::Collider2D* other) override;
    void OnTriggerExit2D(rt::Collider2D* other) override;


private:
    const GearPusherDef def;
    int attack = 0;
    rt::Handle<rt::Node> gear;
    rt::Handle<rt::Node> obj;   // hit effect
    rt::Handle<rt::AudioSource> attackAudio;
    SpecialAttributes special;
    int touching = 0;           // rival colliders inside; a hit when the first comes in
};

class Weapon_50004 : public GearPusherWeapon {
public:
    Weapon_50004() : GearPusherWeapon(GearPusherDef{}) {}
};

class Weapon_50007 : public GearPusherWeapon {
public:
    Weapon_50007()
        : GearPusherWeapon(GearPusherDef{.id = 50007, .gear = "arms_50007_1", .whirlwind = "WhirlwindSides_50007",
                                         .whirlwindOnGear = true, .pushY = 30.0f, .lowersDefence = true}) {}
};
