#pragma once

#include "game/battle/bosses/BossDriver.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Scheduler.h"

namespace rt {
class Rigidbody2D;
}

// The rolling bosses: a ball that rolls itself toward a point 3 units right of the player, a
// second after the fight starts, with a gear arm that rides along beside it without turning.
// The gear arm is the boss's child named after its weapon class until the boss wakes; it is then
// moved up to the boss's parent so that the rolling does not carry it round.
struct RollingBossDef {
    const char* gearWeapon = "Weapon_30002";   // child name and component type
};

class RollingBoss : public BossDriver {
public:
    static constexpr float StartDelay = 1.0f;     // s after ChangeGame
    static constexpr float KeepOff = 3.0f;        // units right of the player it heads for
    // 6 degrees per 1/60 s step; positive (counter-clockwise) rolls toward smaller x.
    static constexpr float RollSpeed = 360.0f;    // degrees/s
    static constexpr float ShadowScaleX = 0.8f;
    static constexpr float MoveTime = 2.0f;       // kept from the boss's data; nothing reads it

    rt::Handle<rt::Rigidbody2D> rig;
    rt::Handle<rt::Node> gearWeapon;   // the gear arm object
    int attack = 0;
    float moveTime = MoveTime;

    // +1 (counter-clockwise, rolling left) while the player is at least 3 units left of the
    // boss, -1 otherwise.
    static int RollDirection(float bossX, float playerX);

    void Init(const CheckPoin& poin, rt::Node* shadowNode) override;
    void ChangeGame() override;
    void EndGame() override;
    void Die() override;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

protected:
    explicit RollingBoss(const RollingBossDef& def) : BossDriver("Explosion_car"), def(def) {}

private:
    void DropGear();

    const RollingBossDef def;
    rt::Scheduler::TaskId beginTask = 0;
};

class EnemyBoos_30002 : public RollingBoss {
public:
    EnemyBoos_30002() : RollingBoss(RollingBossDef{}) {}
    rt::Node* weapon_30002() const { return gearWeapon.Get(); }
};

class EnemyBoos_30005 : public RollingBoss {
public:
    EnemyBoos_30005() : RollingBoss(RollingBossDef{.gearWeapon = "Weapon_30005"}) {}
    rt::Node* weapon_30005() const { return gearWeapon.Get(); }
};
