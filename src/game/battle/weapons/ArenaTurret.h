#pragma once

#include "game/battle/FightMember.h"
#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"
#include "runtime/physics/CollisionListener.h"

namespace rt {
class Animator;
class Node;
} // namespace rt
class Bullet_40001;

// The turret some arenas carry: every 2 to 3 s (the first within 1 s of the fight's start) it
// fires a slow shot at one of the cars. At the stage's boss gate and in world-boss fights it aims only at the player
// and its shots pass through the boss; otherwise it picks either car and hurts whichever body its
// shot meets. Its hits carry no damage kind, so no reflection answers them.
class Attack_40001 : public FightMember {
public:
    void ChangeGame() override;
    void EndGame() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The car the next shot aims at (the player's when isBoos).
    rt::Node* PickTarget() const;
    // Makes a shot at the turret aimed at target, under the turret's parent; null without
    // a target or the shot's model.
    Bullet_40001* Fire(rt::Node* target);

    int attack = 0;
    bool isBoos = false;
    bool isAttack = false;
    float attackTime = 0.0f;   // s into the firing animation
    float cd = 0.0f;           // s to the next shot

private:
    rt::Handle<rt::Node> player;
    rt::Handle<rt::Node> enemy;
    rt::Handle<rt::Animator> animator;
};

// The turret's shot: the model "Bullet_60005", turned at its target at Init, flying 3 units a
// second along its right axis for at most 8 s.
class Bullet_40001 : public rt::Component, public rt::CollisionListener {
public:
    static constexpr float kSpeed = 3.0f;      // units/s
    static constexpr float kLifetime = 8.0f;   // s

    void Init(int attack, rt::Node* attackPos, bool isBoos);

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(rt::Collider2D* other) override;

    int attack = 0;
    bool isBoos = false;

private:
    void Hit();

    rt::Handle<rt::Node> hitEffect;
    bool spent = false;
};
