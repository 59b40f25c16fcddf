#pragma once

#include "game/battle/FightMember.h"
#include "game/data/WeaponConfig.h"
#include "runtime/core/Handle.h"

namespace rt {
class Animator;
class AudioSource;
class Node;
} // namespace rt

// The roof guns that fire one projectile per shot on a fixed period, re-aiming the barrel at the
// rival (clamped to [-30, 70] degrees) whether or not it is in front. The animator's speed of
// exactly 1 is their running flag: frozen at mounting, 1 from ChangeGame, 0 again at EndGame.
class BarrelGun : public FightMember {
public:
    void Init(bool isPlayer, int attack);
    void ChangeGame() override;
    void EndGame() override;


    bool IsPlayer() const { return isPlayer; }
    bool Running() const;

protected:
    virtual void BindSounds() = 0;
    virtual void OnChangeGame() {}
    virtual void OnEndGame() {}
    // The shot "name" leaves firePoint, with the shot sound.
    rt::Node* Shoot(const char* name);

    int attack = 0;
    rt::Handle<rt::Animator> animator;
    rt::Handle<rt::Node> barrel;     // the node that turns
    rt::Handle<rt::Node> firePoint;
    rt::Handle<rt::Node> rival;
    rt::Handle<rt::AudioSource> attackAudio;
    rt::Handle<rt::AudioSource> bulletAudio;   // 10009, 60005: the hit sound of their shots
};

// Turns as a whole and aims every frame; first shot 0.36 s after the fight starts, then every 0.83 s.
class Weapon_10009 : public BarrelGun {
public:
    void Awake() override;
    void Update() override;
    float atkTime = 0.36f;   // s
protected:
    void BindSounds() override;
};

// First shot 0.475 s after the fight starts, then every 0.575 s; aims right after each shot.
class Weapon_60001 : public BarrelGun {
public:
    void Awake() override;
    void Update() override;
    float animtorTime = 0.575f;   // s
    bool isLaunch = true;
protected:
    void BindSounds() override;
};

// Winds up for 0.36 s ("IsATK") before each shot: first shot 2.36 s after the fight starts, then
// every 3 s. Runs on its own isGame instead of the animator's speed.
class Weapon_60003 : public BarrelGun {
public:
    void Awake() override;
    void Update() override;
    float attackTime = 1.0f;    // s, up to 3
    float animtorTime = 0.0f;   // s into the wind-up
    bool isATK = false;
    bool isGame = false;
protected:
    void BindSounds() override;
    void OnChangeGame() override { isGame = true; }
    void OnEndGame() override;
};

// First shot 1.05 s after the fight starts, then every 1.325 s, with a muzzle flash; its shots may
// lower the rival's attack (special row of 60005).
class Weapon_60005 : public BarrelGun {
public:
    void Awake() override;
    void Update() override;
    float time = 1.05f;   // s
    SpecialAttributes special;
protected:
    void BindSounds() override;
    void OnChangeGame() override;
};
