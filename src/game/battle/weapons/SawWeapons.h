#pragma once

#include "game/battle/weapons/ContactWeapon.h"
#include "runtime/core/Handle.h"

namespace rt {
class Animator;
class AudioSource;
class Node;
} // namespace rt

// A spinning saw on the front mount: cuts at first touch and then every 0.2 s while touching,
// lifting the rival a little each time. The armour-piercing saws (50005, 50006) may break
// through part of the defence on a hit.
struct SawDef {
    int id = 50001;
    const char* hitEffect = "ArmsFrontHit_50001";       // shown while cutting
    const char* whirlwind = "WhirlwindSides_50001";     // always shown in the fight
    float liftY = 3.0f;                                 // impulse, DrillAddForce(0, y)
    float hitInterval = 0.2f;                           // s between cuts
    bool breaksDefence = false;                         // reads probability / value from its row
};

class SawWeapon : public ContactWeapon {
public:
    explicit SawWeapon(const SawDef& def) : def(def), moveTime(def.hitInterval) {}

    void Init(bool isPlayer, int attack);
    void ChangeGame() override;
    void EndGame() override;

    void Awake() override;
    void Update() override;
    int Probability() const { return probability; }
    int Value() const { return value; }

private:
    void Touch(rt::Collider2D* other) override;
    void Parted() override;
    void Cut();

    const SawDef def;
    int attack = 0;
    rt::Handle<rt::Animator> animator;   // on "ArmsFrontZuan"
    rt::Handle<rt::Node> obj;            // cutting effect
    rt::Handle<rt::Node> whirlwind;
    rt::Handle<rt::AudioSource> attackAudio;
    float moveTime;                      // s until the next cut may land; keeps falling
    int probability = 0;                 // percent, from the special row
    int value = 0;                       // percent of the defence ignored
};

class Weapon_50001 : public SawWeapon {
public:
    Weapon_50001() : SawWeapon(SawDef{}) {}
};

class Weapon_50002 : public SawWeapon {
public:
    Weapon_50002()
        : SawWeapon(SawDef{.id = 50002, .hitEffect = "ArmsFrontHit_50002", .whirlwind = "WhirlwindSides_50002",
                           .liftY = 5.0f}) {}
};

class Weapon_50005 : public SawWeapon {
public:
    Weapon_50005()
        : SawWeapon(SawDef{.id = 50005, .whirlwind = "WhirlwindSides_50005", .breaksDefence = true}) {}
};

class Weapon_50006 : public SawWeapon {
public:
    Weapon_50006()
        : SawWeapon(SawDef{.id = 50006, .hitEffect = "ArmsFrontHit_50002", .whirlwind = "WhirlwindSides_50006",
                           .liftY = 5.0f, .breaksDefence = true}) {}
};
