#pragma once

#include "game/battle/FightMember.h"
#include "runtime/core/Handle.h"

namespace rt {
class Animator;
class AudioSource;
class Node;
} // namespace rt

// A flame jet on the roof: every 0.2 s it burns the rival if it lies in front within 5 units, and
// shows the impact on the rival while it does. The jet's own flame and sound run all fight.
class Weapon_60004 : public FightMember {
public:
    static constexpr float kReach = 5.0f;   // units

    void Init(bool isPlayer, int attack);
    void ChangeGame() override;
    void EndGame() override;

    void Awake() override;
    void Update() override;

    float animtorTime = 0.2f;   // s
    bool isLaunch = true;

private:
    int attack = 0;
    rt::Handle<rt::Animator> animator;   // on "Barrel"
    rt::Handle<rt::Node> barrel;
    rt::Handle<rt::Node> firePoint;      // "Barrel/BulletPos"
    rt::Handle<rt::Node> target;
    rt::Handle<rt::Node> effect;         // the jet
    rt::Handle<rt::Node> hitEffect;      // on the rival
    rt::Handle<rt::AudioSource> attackAudio;
};

// A drill jet in bursts: 1.3 s bursts with a hit every 0.4 s while the rival is in front within
// 4 units, then 1 s pauses; the first burst 0.4 s after the fight starts.
class Weapon_11001 : public FightMember {
public:
    static constexpr float kReach = 4.0f;   // units

    void Init(bool isPlayer, int attack);
    void ChangeGame() override;
    void EndGame() override;

    void Awake() override;
    void Update() override;

    float atkTime = 0.4f;   // s since the last hit of the burst
    float cdTime = 0.4f;    // s to the next burst, or left of this one
    bool isAtk = false;     // in a burst

private:
    int attack = 0;
    rt::Handle<rt::Animator> animator;   // on the weapon itself
    rt::Handle<rt::Node> target;
    rt::Handle<rt::AudioSource> attackAudio;
};

// Sways the nozzle of 11001 between -22 and 7 degrees at 15 degrees a second while the fight runs.
class Weapon_Drill_11001 : public FightMember {
public:
    static constexpr float kTurnSpeed = 15.0f;   // degrees/s

    void ChangeGame() override { isGame = true; }
    void EndGame() override { isGame = false; }

    void Start() override;
    void Update() override;

    float num = 0.0f;    // target angle, degrees
    float p = -7.0f;     // current angle, degrees
};
