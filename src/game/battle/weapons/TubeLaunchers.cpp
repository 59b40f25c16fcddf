/*
 * Fires a steady stream of projectiles from randomly chosen tubes once a warm-up has run out. The
 * barrel animator's speed doubles as the on switch: ChangeGame sets it to 1, EndGame to 0, and
 * Update does nothing at any other value than 1. Update first counts attackTime down, then
 * animtorTime, and calls Shoot each time that is due.
 */
#include "game/battle/weapons/TubeLaunchers.h"

#include "game/battle/weapons/Projectiles.h"
#include "game/battle/weapons/RangedKit.h"
#include "game/battle/weapons/WeaponKit.h"
#include "game/data/ItemManager.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"

#include <string>

RT_REGISTER_COMPONENT(Weapon_60002);
RT_REGISTER_COMPONENT(Weapon_60006);

void TubeLauncher::Awake() {
    rt::Node* node = GetNode();
    cannonbarrel.Reset(node->Find("Cannonbarrel"));
    if (rt::Node* barrel = cannonbarrel.Get()) {
        animator.Reset(barrel->GetComponent<rt::Animator>());
    }
    RangedKit::SetSpeed(animator.Get(), 0.0f);
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        // For i = 0 the path is "Cannonbarrel/Tube1/Tube1Pos".
        tubes[i].Reset(node->Find("Cannonbarrel/Tube" + n + "/Tube" + n + "Pos"));
    }
}

void TubeLauncher::Init(bool isPlayerSide, int attackValue) {
    isPlayer = isPlayerSide;
    attack = attackValue;
    attackAudio.Reset(WeaponKit::Bind(RangedKit::RoofSource(isPlayer), AudioPanel::ATK_60002, 0.3f, false));
}

void TubeLauncher::ChangeGame() {
    RangedKit::SetSpeed(animator.Get(), 1.0f);
    rival.Reset(WeaponKit::Rival(isPlayer));
    if (def.hasSpecial) {
        const Weapon* row = ItemManager::Initial()->GetWeapon(def.id);
        if (row != nullptr && !row->specialAttributes.empty()) {
            special = row->specialAttributes[0];
        }
    }
    if (effect.Get() == nullptr) {
        rt::Node* pos = GetNode()->Find("Cannonbarrel/CannonbarrelPos");
        // Created hidden, since Update shows it when the warm-up ends; without the position node
        // it hangs on the barrel itself.
        effect.Reset(WeaponKit::MakeEffect(def.muzzle, pos != nullptr ? pos : cannonbarrel.Get(), false));
    }
}

void TubeLauncher::EndGame() {
    RangedKit::SetSpeed(animator.Get(), 0.0f);
    if (rt::Node* flash = effect.Get()) {
        GetScene()->Destroy(flash);
    }
    // The handle is emptied so that the next ChangeGame builds a new flash.
    effect.Reset(nullptr);
}

void TubeLauncher::Update() {
    // Speed gives 0 without an animator, so a launcher whose barrel has none never fires.
    if (RangedKit::Speed(animator.Get()) != 1.0f) {
        return;
    }
    if (isAttack) {
        attackTime -= rt::Time::deltaTime;
        if (WeaponKit::Due(attackTime)) {
            isAttack = false;
            WeaponKit::Show(effect, true);
        }
        return;
    }
    animtorTime -= rt::Time::deltaTime;
    if (WeaponKit::Due(animtorTime)) {
        WeaponKit::PlayFromStart(attackAudio.Get());
        // Set afresh, so one update fires at most one shot, however long the frame was.
        animtorTime = 0.1f;
        Shoot();
        // Aiming comes after the shot, so each projectile leaves at the angle set after the
        // previous one, and the first at the barrel's initial angle.
        RangedKit::Aim(cannonbarrel.Get(), rival.Get(), isPlayer);
    }
}

void TubeLauncher::Shoot() {
    // The upper bound is exclusive, which gives 0 to 3, the valid indices of tubes.
    const int tube = rt::Random::Range(0, 4);
    rt::Node* shot = RangedKit::Fire(def.bullet, tubes[tube].Get(), GetNode(), 6);
    if (shot == nullptr) {
        return;
    }
    if (def.hasSpecial) {
        shot->AddComponent<Bullet_60006>()->Init(isPlayer, attack, special);
    } else {
        shot->AddComponent<Bullet_60002>()->Init(isPlayer, attack);
    }
}
