/*
 * Runs a contact saw whose cuts are paced by a countdown. ChangeGame and EndGame open and close
 * the fight through isGame and the blade's animator speed, while Update lowers moveTime the whole
 * time. Touch ignores everything but the rival during a fight, keeps sound and effect going, and
 * lets Cut deal damage when the countdown is due; Parted ends sound and effect.
 */
#include "game/battle/weapons/SawWeapons.h"

#include "game/battle/ICarBody.h"
#include "game/battle/weapons/WeaponKit.h"
#include "game/data/ItemManager.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/core/Time.h"

RT_REGISTER_COMPONENT(Weapon_50001);
RT_REGISTER_COMPONENT(Weapon_50002);
RT_REGISTER_COMPONENT(Weapon_50005);
RT_REGISTER_COMPONENT(Weapon_50006);

void SawWeapon::Awake() {
    // The blade stands still until the fight starts.
    if (rt::Node* blade = GetNode()->Find("ArmsFrontZuan")) {
        animator.Reset(blade->GetComponent<rt::Animator>());
    }
    if (rt::Animator* a = animator.Get()) {
        a->speed = 0.0f;
    }
}

void SawWeapon::Init(bool isPlayerSide, int attackValue) {
    isPlayer = isPlayerSide;
    attack = attackValue;
    attackAudio.Reset(WeaponKit::Bind(WeaponKit::FrontSource(isPlayer), AudioPanel::ATK_50001, 0.3f, true));
}

void SawWeapon::ChangeGame() {
    isGame = true;
    if (rt::Animator* a = animator.Get()) {
        a->speed = 1.0f;
    }
    // Both effects are created only while their handles are empty, so a repeated ChangeGame reuses
    // them.
    if (obj.Get() == nullptr) {
        obj.Reset(WeaponKit::MakeEffect(def.hitEffect, GetNode(), false));
    }
    if (whirlwind.Get() == nullptr) {
        whirlwind.Reset(WeaponKit::MakeEffect(def.whirlwind, GetNode(), true));
    }
    if (def.breaksDefence) {
        const Weapon* row = ItemManager::Initial()->GetWeapon(def.id);
        // Without a row or special attributes both numbers keep their earlier values, 0 at first.
        if (row != nullptr && !row->specialAttributes.empty()) {
            probability = row->specialAttributes[0].probability;
            value = row->specialAttributes[0].value;
        }
    }
}

void SawWeapon::EndGame() {
    isGame = false;
    WeaponKit::Show(obj, false);
    if (rt::Animator* a = animator.Get()) {
        a->speed = 0.0f;
    }
}

void SawWeapon::Update() {
    // Falls from mounting on, so a saw that waited for the fight cuts at its first touch.
    moveTime -= rt::Time::deltaTime;
}

void SawWeapon::Touch(rt::Collider2D* other) {
    if (!isGame || !WeaponKit::IsRival(other, isPlayer)) {
        return;
    }
    WeaponKit::Play(attackAudio.Get());
    WeaponKit::Show(obj, true);
    if (WeaponKit::Due(moveTime)) {
        // Set afresh, not added to: after a long wait at -9.8 the next cut is still 0.2 s away, so
        // waiting never stores up a burst of cuts.
        moveTime = def.hitInterval;
        Cut();
    }
}

void SawWeapon::Cut() {
    // Without a body only the lift is skipped; the damage below is still dealt.
    if (ICarBody* body = WeaponKit::RivalBody(isPlayer)) {
        body->DrillAddForce(0.0f, def.liftY);
    }
    // r <= probability, so a probability of p breaks through with chance (p + 1) / 100.
    if (def.breaksDefence && rt::Random::Range(0, 100) <= probability) {
        WeaponKit::BreakDef(isPlayer, attack, value, TheInjuryType::Infighting);
    } else {
        WeaponKit::ReduceHP(isPlayer, attack, TheInjuryType::Infighting);
    }
}

void SawWeapon::Parted() {
    WeaponKit::Stop(attackAudio.Get());
    WeaponKit::Show(obj, false);
}
