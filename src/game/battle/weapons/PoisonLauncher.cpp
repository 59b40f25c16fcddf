/*
 * Fires a poison shell each time the cool-down runs out. Init must precede ChangeGame, since it
 * loads the cool-down and clears isGame. Update runs two clocks, time for the cool-down and
 * attackTime for the launch, and calls Fire when the launch ends. The shell gets its side, value
 * and hit sound there and then acts on its own.
 */
#include "game/battle/weapons/PoisonLauncher.h"

#include "game/battle/weapons/Projectiles.h"
#include "game/battle/weapons/RangedKit.h"
#include "game/battle/weapons/WeaponKit.h"
#include "game/data/ItemManager.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Time.h"

RT_REGISTER_COMPONENT(Weapon_70004);

void Weapon_70004::Awake() {
    if (rt::Node* child = GetNode()->Find("buff")) {
        animator.Reset(child->GetComponent<rt::Animator>());
    }
    pos.Reset(GetNode()->Find("Pos"));
}

void Weapon_70004::Init(bool isPlayerSide, float attack) {
    isPlayer = isPlayerSide;
    value = attack;
    if (const BuffWeapon* row = ItemManager::Initial()->GetBuffWeapon(Id)) {
        cd = row->cd;
    }
    // Starting with a full clock makes the first launch due in the first frame of the fight.
    time = cd;
    isGame = false;
}

void Weapon_70004::ChangeGame() {
    isGame = true;
    // The enemy's launcher starts with the shell's hit clip, as it always has.
    source.Reset(WeaponKit::Bind(WeaponKit::RearSource(isPlayer),
                                 isPlayer ? AudioPanel::dudio_70004_ATK : AudioPanel::dudio_70004_Hit, 0.2f, false));
    bulletAudio.Reset(WeaponKit::Bind(WeaponKit::RearHitSource(isPlayer), AudioPanel::dudio_70004_Hit, 0.3f, false));
}

void Weapon_70004::EndGame() {
    isGame = false;
    // Drops a launch that is under way, so its shell does not leave after the fight.
    isAttack = false;
    attackTime = 0.0f;
    if (rt::Animator* a = animator.Get()) {
        a->SetBool("isAttack", false);
    }
}

void Weapon_70004::Update() {
    if (!isGame) {
        return;
    }
    // The clock also runs during the launch, so shells are cd apart: with cd = 4 they leave at
    // about 0.3, 4.3 and 8.3 s.
    time += rt::Time::deltaTime;
    if (cd <= time) {
        isAttack = true;
        time = 0.0f;
        if (rt::Animator* a = animator.Get()) {
            a->SetBool("isAttack", true);
        }
    }
    if (!isAttack) {
        return;
    }
    attackTime += rt::Time::deltaTime;
    if (attackTime >= LaunchTime) {
        isAttack = false;
        WeaponKit::PlayFromStart(source.Get());
        Fire();
        attackTime = 0.0f;
        if (rt::Animator* a = animator.Get()) {
            a->SetBool("isAttack", false);
        }
    }
}

void Weapon_70004::Fire() {
    rt::Node* at = pos.Get() != nullptr ? pos.Get() : GetNode();
    // Made at the muzzle and let loose outside the car, facing the way the mortar points.
    rt::Node* shell = RangedKit::Fire("Bullet_70004", at, GetNode(), FreeAncestor);
    if (shell == nullptr) {
        return;
    }
    shell->AddComponent<Bullet_70004>()->Init(isPlayer, value, bulletAudio.Get());
    ++shellsFired;
}
