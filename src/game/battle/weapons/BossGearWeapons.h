#pragma once

#include "game/battle/FightMember.h"
#include "runtime/core/Handle.h"
#include "runtime/physics/CollisionListener.h"

namespace rt {
class AudioSource;
class Node;
} // namespace rt

// The gear arm bosses 30002 and 30005 add to their own weapon object. Always on the enemy side:
// it turns from creation, strikes the player's body once per entry from the fight's start, and
// on boss 30005 may lay a short defence-down first.
struct BossGearDef {
    int id = 30002;
    const char* whirlwind = "WhirlwindSides_30002";   // made under the gear
    float pushX = 10.0f;                              // impulse, AddForce(x, y)
    float liftMin = 10.0f;                            // y, random in [min, max)
    float liftMax = 20.0f;
    bool integerLift = true;                          // 30002 draws an integer, 30005 a real in [min, max]
    bool lowersDefence = false;                       // 30005: kind 13, 30 % for 2 s, r <= 35
    float gearSpin = 720.0f;                          // degrees per second, counter-clockwise +
    float bodySpin = -360.0f;
};

class BossGearWeapon : public FightMember, public rt::CollisionListener {
public:
    static constexpr int DefenceDownKind = 13;      // 防御下降
    static constexpr int DefenceDownValue = 30;     // percent
    static constexpr float DefenceDownTime = 2.0f;  // s
    static constexpr int DefenceDownChance = 35;    // r in [0, 100) at most this: 36 in 100

    explicit BossGearWeapon(const BossGearDef& def) : def(def) {}

    void Init(int attack);
    void ChangeGame() override;
    void EndGame() override;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(rt::Collider2D* other) override;
    void OnTriggerExit2D(rt::Collider2D* other) override;


private:
    const BossGearDef def;
    int attack = 0;
    rt::Handle<rt::Node> gear;   // "arms_front_4_1"
    rt::Handle<rt::AudioSource> attackAudio;
    rt::Handle<rt::Node> obj;    // hit effect, from the fight's start
    int touching = 0;
};

class Weapon_30002 : public BossGearWeapon {
public:
    Weapon_30002() : BossGearWeapon(BossGearDef{}) {}
};

class Weapon_30005 : public BossGearWeapon {
public:
    Weapon_30005()
        : BossGearWeapon(BossGearDef{.id = 30005, .whirlwind = "WhirlwindSides_30005", .liftMax = 30.0f,
                                     .integerLift = false, .lowersDefence = true}) {}
};
