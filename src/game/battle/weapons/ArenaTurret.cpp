/*
 * A turret counts down, raises its attack flag for 0.2 s and then fires a shot that flies straight
 * and reports its hit to CombatManager. ChangeGame takes the cars, the damage and the boss flag
 * for the whole fight. Fire hands the damage and flag to each shot, so the turret's aim and the
 * shot's choice of victims follow the same rule. The shot must be positioned before its Init,
 * which works out the direction from where it stands.
 */
#include "game/battle/weapons/ArenaTurret.h"

#include "game/app/ResourcesManager.h"
#include "game/battle/CombatManager.h"
#include "game/battle/ICarBody.h"
#include "game/battle/weapons/WeaponKit.h"
#include "game/data/CheckPointManager.h"
#include "game/data/MapManager.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/io/Template.h"
#include "runtime/physics/Collider2D.h"

#include <cmath>

RT_REGISTER_COMPONENT(Attack_40001);
RT_REGISTER_COMPONENT(Bullet_40001);

// ---- the turret

void Attack_40001::Awake() {
    isGame = false;
    isAttack = false;
    animator.Reset(GetNode()->GetComponent<rt::Animator>());
}

void Attack_40001::Start() {
    // Turrets that start together get different first delays; the countdown itself waits for
    // ChangeGame.
    cd = rt::Random::Range(0.0f, 1.0f);
    JoinFight();
}

void Attack_40001::ChangeGame() {
    CombatManager* combat = CombatManager::Initial();
    player.Reset(combat->GetPlayer());
    enemy.Reset(combat->GetEnemy());
    attack = MapManager::Initial()->GetAttack();
    isGame = true;
    // The stage's own boss gate (the tables put it at the stage's last gate, not at a tenth).
    const int gate = PlayerDataManager::Initial()->GetNumber();
    const CheckPointManager* gates = CheckPointManager::Initial();
    isBoos = gate == gates->BossGate(CheckPointManager::StageOf(gate)) || combat->GetIsWorldBoss();
}

void Attack_40001::EndGame() {
    isGame = false;
    if (rt::Animator* a = animator.Get()) {
        a->SetBool("IsAttack", false);
    }
}

rt::Node* Attack_40001::PickTarget() const {
    if (isBoos) {
        return player.Get();
    }
    // Drawn anew for each shot. If the chosen car is gone, Fire returns null and the shot is lost,
    // not redirected.
    return rt::Random::Range(0, 2) == 1 ? enemy.Get() : player.Get();
}

void Attack_40001::Update() {
    if (!isGame) {
        return;
    }
    // The countdown also runs during the 0.2 s wind-up, so a draw of 2.5 puts the next shot about
    // 2.5 s after this one, not 2.7. The shortest draw, 2 s, still leaves room for the wind-up to
    // finish.
    cd -= rt::Time::deltaTime;
    if (cd <= 0.0f) {
        cd = rt::Random::Range(2.0f, 3.0f);
        isAttack = true;
        if (rt::Animator* a = animator.Get()) {
            a->SetBool("IsAttack", true);
        }
    }
    if (!isAttack) {
        return;
    }
    attackTime += rt::Time::deltaTime;
    if (attackTime < 0.2f) {
        return;
    }
    attackTime = 0.0f;
    isAttack = false;
    if (rt::Animator* a = animator.Get()) {
        a->SetBool("IsAttack", false);
    }
    // The target is picked at release, so the wind-up does not commit the turret to a car.
    Fire(PickTarget());
}

Bullet_40001* Attack_40001::Fire(rt::Node* target) {
    const auto model = ResourcesManager::Initial()->LoadRes<rt::Template>("Model/Weapon", "Bullet_60005");
    if (model == nullptr || target == nullptr) {
        return nullptr;
    }
    // Beside the turret, not under it: its "Fire" clip scales the turret unevenly, which would
    // skew the shot's axis off its target and bend its flight while the clip plays.
    rt::Node* turret = GetNode();
    rt::Node* shot = model->Instantiate(*GetScene(), turret->Parent());
    shot->SetPosition(turret->Position());
    Bullet_40001* bullet = shot->AddComponent<Bullet_40001>();
    bullet->Init(attack, target, isBoos);
    return bullet;
}

// ---- its shot

void Bullet_40001::Init(int attackValue, rt::Node* attackPos, bool isBoosFight) {
    attack = attackValue;
    isBoos = isBoosFight;
    if (attackPos == nullptr) {
        return;
    }
    rt::Node* node = GetNode();
    const rt::Vec2 d = attackPos->Position() - node->Position();
    // Equal positions give no direction, so the model's own angle stays. Otherwise the angle is
    // set once and the shot does not home in: a target 3 right and 3 up gives 0.785 rad, or 45
    // degrees.
    if (d.x != 0.0f || d.y != 0.0f) {
        // Mirrored above would turn the other way; the world angle is what must point at it.
        node->SetAngle(std::atan2(d.y, d.x) * 57.29578f);
    }
}

void Bullet_40001::Start() {
    // Removes a shot that meets nothing; a hit destroys it sooner.
    GetScene()->Destroy(GetNode(), kLifetime);
    hitEffect.Reset(GetNode()->Find("HitEffect_60005"));
    WeaponKit::Show(hitEffect, false);
}

void Bullet_40001::Update() {
    rt::Node* node = GetNode();
    node->SetPosition(node->Position() + node->Right() * (kSpeed * rt::Time::deltaTime));
}

void Bullet_40001::OnTriggerEnter2D(rt::Collider2D* other) {
    // A car can have several colliders, and more than one may report the same shot. After the
    // first hit, spent blocks further damage.
    if (spent || other == nullptr || other->GetNode() == nullptr) {
        return;
    }
    const std::string& tag = other->GetNode()->tag;
    CombatManager* combat = CombatManager::Initial();
    if (tag == "Player") {
        combat->PlayerReduceHP(attack, TheInjuryType::None, false, 0.0f);
        if (ICarBody* body = combat->GetPlayerBody()) {
            body->NoAddForce(-3.0f, rt::Random::Range(4.0f, 7.0f));
        }
        Hit();
    } else if (tag == "Enemy" && !isBoos) {
        combat->EnemyReduceHP(attack, TheInjuryType::None, false, 0.0f);
        if (ICarBody* body = combat->GetEnemyBody()) {
            body->NoAddForce(-3.0f, rt::Random::Range(-7.0f, 4.0f));
        }
        Hit();
    } else if (tag == "Wall") {
        Hit();
    }
}

void Bullet_40001::Hit() {
    spent = true;
    if (rt::Node* effect = hitEffect.Get()) {
        // The effect leaves the shot first, because as a child it would be destroyed along with
        // it. It then plays for 0.5 s on its own.
        effect->SetParent(GetNode()->Parent(), true);
        effect->SetActive(true);
        GetScene()->Destroy(effect, 0.5f);
        hitEffect.Reset(nullptr);
    }
    GetScene()->Destroy(GetNode());
}
