#pragma once

#include "game/battle/FightMember.h"
#include "game/data/WeaponConfig.h"
#include "runtime/core/Handle.h"

namespace rt {
class Animator;
class AudioSource;
class Node;
} // namespace rt

// A four-tube launcher on the roof: after a 1 s warm-up it fires one projectile every 0.1 s from a
// random tube for the rest of the fight, re-aiming "Cannonbarrel" after each shot.
struct TubeLauncherDef {
    int id = 60002;
    const char* muzzle = "AttackEffect_60002";   // under "Cannonbarrel/CannonbarrelPos"
    const char* bullet = "Bullet_60002";
    bool hasSpecial = false;                     // reads and passes its special row (60006)
};

class TubeLauncher : public FightMember {
public:
    explicit TubeLauncher(const TubeLauncherDef& def) : def(def) {}

    void Init(bool isPlayer, int attack);
    void ChangeGame() override;
    void EndGame() override;

    void Awake() override;
    void Update() override;

    float attackTime = 1.0f;     // s of warm-up left
    bool isAttack = true;        // warming up
    float animtorTime = 0.1f;    // s to the next shot
    SpecialAttributes special;

private:
    void Shoot();

    const TubeLauncherDef def;
    int attack = 0;
    rt::Handle<rt::Animator> animator;    // on "Cannonbarrel"
    rt::Handle<rt::Node> cannonbarrel;
    rt::Handle<rt::Node> tubes[4];
    rt::Handle<rt::Node> rival;
    rt::Handle<rt::Node> effect;          // muzzle flash, shown after the warm-up
    rt::Handle<rt::AudioSource> attackAudio;
};

class Weapon_60002 : public TubeLauncher {
public:
    Weapon_60002() : TubeLauncher(TubeLauncherDef{}) {}
};

class Weapon_60006 : public TubeLauncher {
public:
    Weapon_60006() : TubeLauncher(TubeLauncherDef{60006, "AttackEffect_60006", "Bullet_60006", true}) {}
};
