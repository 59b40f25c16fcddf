#pragma once

#include "game/data/WeaponConfig.h"
#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"
#include "runtime/physics/CollisionListener.h"

namespace rt {
class Animator;
class AudioSource;
class Node;
} // namespace rt

// A charge ram on the front mount: touching the rival starts a charge; 0.4 s into it the rival is
// shoved hard and hit once, even if it has got away since. It needs no fight signal: it acts on
// contact from the moment it is mounted.
struct RamDef {
    int id = 50003;
    float shove = 80.0f;            // impulse, AddForce(x) on the rival's root
    float chargeLength = 1.175f;    // s, the charge clip
    float impactAt = 0.4f;          // s into the charge
    float rest = 1.5f;              // s without a charge before the next may start
    bool lifeSteal = false;         // heals special.value percent of the damage (50008)
    bool lowersAttack = false;      // may lay special's attack-down on the rival (50009)
};

class RamWeapon : public rt::Component, public rt::CollisionListener {
public:
    explicit RamWeapon(const RamDef& def) : def(def) {}

    void Init(bool isPlayer, int attack);

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(rt::Collider2D* other) override;
    void OnTriggerStay2D(rt::Collider2D* other) override;

    bool IsAnimator() const { return isAnimator; }

private:
    void Touch(rt::Collider2D* other);
    void Impact();

    const RamDef def;
    rt::Handle<rt::Animator> animator;   // on "CrashBarrier"
    bool isPlayer = false;
    int attack = 0;
    bool isAnimator = false;     // a charge is running
    bool isDetrusion = true;     // the running charge still owes its shove
    float attackInterval = 0.0f; // s since the last charge ended (or since mounting)
    float animatorTIme = 0.0f;   // s into the charge
    rt::Handle<rt::Node> crash;  // what the charge started on
    rt::Handle<rt::AudioSource> attackAudio;
    SpecialAttributes special;
};

class Weapon_50003 : public RamWeapon {
public:
    Weapon_50003() : RamWeapon(RamDef{}) {}
};

class Weapon_50008 : public RamWeapon {
public:
    Weapon_50008() : RamWeapon(RamDef{.id = 50008, .shove = 120.0f, .lifeSteal = true}) {}
};

class Weapon_50009 : public RamWeapon {
public:
    Weapon_50009() : RamWeapon(RamDef{.id = 50009, .shove = 120.0f, .lowersAttack = true}) {}
};
