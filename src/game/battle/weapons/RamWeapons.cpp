/*
 * Hits the rival by touch and puts a charge animation between contact and damage. Touch starts the
 * charge and remembers the car, Update runs the clip time and calls Impact partway through, and a
 * rest must pass before the next touch counts. isAnimator marks the running charge and isDetrusion
 * a blow still owed. The timings, the shove and the extras come from def.
 */
#include "game/battle/weapons/RamWeapons.h"

#include "game/battle/CombatManager.h"
#include "game/battle/ICarBody.h"
#include "game/battle/weapons/WeaponKit.h"
#include "game/data/ItemManager.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/core/Time.h"
#include "runtime/physics/Collider2D.h"

RT_REGISTER_COMPONENT(Weapon_50003);
RT_REGISTER_COMPONENT(Weapon_50008);
RT_REGISTER_COMPONENT(Weapon_50009);

namespace {
constexpr const char* kChargeState = "Charge";
}

void RamWeapon::Awake() {
    if (rt::Node* barrier = GetNode()->Find("CrashBarrier")) {
        animator.Reset(barrier->GetComponent<rt::Animator>());
    }
    if (rt::Animator* a = animator.Get()) {
        a->speed = 0.0f;
    }
    if (def.lifeSteal || def.lowersAttack) {
        const Weapon* row = ItemManager::Initial()->GetWeapon(def.id);
        if (row != nullptr && !row->specialAttributes.empty()) {
            special = row->specialAttributes[0];
        }
    }
}

void RamWeapon::Init(bool isPlayerSide, int attackValue) {
    isPlayer = isPlayerSide;
    attack = attackValue;
    attackAudio.Reset(WeaponKit::Bind(WeaponKit::FrontSource(isPlayer), AudioPanel::ATK_50003, 0.3f, false));
}

void RamWeapon::Update() {
    if (!isAnimator) {
        // Rest is counted only between charges, so blows are at least chargeLength plus rest
        // apart: 0.5 s and 1 s, say, allow one every 1.5 s.
        attackInterval += rt::Time::deltaTime;
        return;
    }
    animatorTIme += rt::Time::deltaTime;
    if (animatorTIme >= def.chargeLength) {
        isAnimator = false;
        if (rt::Animator* a = animator.Get()) {
            a->speed = 0.0f;
        }
        attackInterval = 0.0f;
        animatorTIme = 0.0f;
    }
    // The block above zeroes the clock at the end of the clip, so impactAt must lie before
    // chargeLength for the blow to land.
    if (isDetrusion && animatorTIme >= def.impactAt) {
        Impact();
    }
}

void RamWeapon::Impact() {
    // The car may be gone by now; then only the sound plays and the blow is used up.
    if (rt::Node* rival = crash.Get()) {
        if (ICarBody* body = WeaponKit::BodyOf(rival)) {
            body->AddForce(def.shove);
        }
        WeaponKit::ReduceHP(isPlayer, attack, TheInjuryType::Infighting, def.lifeSteal,
                            def.lifeSteal ? static_cast<float>(special.value) : 0.0f);
        if (def.lowersAttack && special.probability >= rt::Random::Range(1, 100)) {
            CombatManager::Initial()->AgainstFalling(special.id, special.value, special.duration, !isPlayer, def.id);
        }
    }
    WeaponKit::Play(attackAudio.Get());
    isDetrusion = false;
}

void RamWeapon::Touch(rt::Collider2D* other) {
    if (isAnimator || attackInterval < def.rest || !WeaponKit::IsRival(other, isPlayer)) {
        return;
    }
    if (rt::Animator* a = animator.Get()) {
        a->speed = 1.0f;
        // Every charge plays the clip from its start.
        a->Play(kChargeState, 0.0f);
    }
    isAnimator = true;
    isDetrusion = true;
    crash.Reset(other->GetNode());
}

void RamWeapon::OnTriggerEnter2D(rt::Collider2D* other) {
    Touch(other);
}

// A car still in contact when the rest ends sends no new enter event, so staying has to start the
// charge as well.
void RamWeapon::OnTriggerStay2D(rt::Collider2D* other) {
    Touch(other);
}
