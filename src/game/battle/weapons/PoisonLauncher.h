#pragma once

#include "game/battle/FightMember.h"
#include "runtime/core/Handle.h"

namespace rt {
class Animator;
class AudioSource;
class Node;
} // namespace rt

// Weapon 70004, a rear mortar: every cool-down it plays a 0.3 s launch and then lobs a poison
// shell ("Model/Weapon"/"Bullet_70004") from its firing point "Pos". The shell flies free of the
// car and does the poisoning itself.
class Weapon_70004 : public FightMember {
public:
    static constexpr int Id = 70004;
    static constexpr float LaunchTime = 0.3f;   // s from the cool-down to the shell leaving
    static constexpr int FreeAncestor = 5;      // the shell is moved out of the car to this ancestor

    void Init(bool isPlayer, float attack);
    void ChangeGame() override;
    void EndGame() override;

    void Awake() override;
    void Update() override;

    int ShellsFired() const { return shellsFired; }

private:
    void Fire();

    float cd = 0.0f;
    float time = 0.0f;
    float value = 0.0f;
    bool isAttack = false;     // the launch animation runs
    float attackTime = 0.0f;   // s into it
    int shellsFired = 0;
    rt::Handle<rt::Animator> animator;   // on "buff"
    rt::Handle<rt::Node> pos;            // firing point
    rt::Handle<rt::AudioSource> source;
    rt::Handle<rt::AudioSource> bulletAudio;
};
