/*
 * Turns a blade during the fight and deals true damage on contact at a limited rate. Update adds
 * to moveTime and rotates the node; Touch compares moveTime with hitInterval, hits and sets it
 * back to 0. As the constructor starts it at the full interval, the first touch hits at once.
 */
#include "game/battle/weapons/SpinnerWeapons.h"

#include "game/battle/ICarBody.h"
#include "game/battle/weapons/WeaponKit.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Time.h"

RT_REGISTER_COMPONENT(Weapon_10004);
RT_REGISTER_COMPONENT(Weapon_30004);

void SpinnerWeapon::Init(bool isPlayerSide, int attackValue) {
    isPlayer = isPlayerSide;
    attack = attackValue;
    attackAudio.Reset(WeaponKit::Bind(WeaponKit::FrontSource(isPlayer), AudioPanel::ATK_10004, 0.3f, true));
}

void SpinnerWeapon::ChangeGame() {
    isGame = true;
    if (obj.Get() == nullptr) {
        // Kept on the mount node so that it does not spin with the blade.
        rt::Node* effect = WeaponKit::MakeEffect(def.hitEffect, GetNode(), false);
        if (effect != nullptr && GetNode()->Parent() != nullptr) {
            effect->SetParent(GetNode()->Parent(), true);
        }
        obj.Reset(effect);
    }
    // The cars may already be in contact when the fight starts, so visibility follows the current
    // contact.
    WeaponKit::Show(obj, Touching());
}

void SpinnerWeapon::EndGame() {
    isGame = false;
    WeaponKit::Show(obj, false);
}

void SpinnerWeapon::Update() {
    if (!isGame) {
        return;
    }
    moveTime += rt::Time::deltaTime;
    rt::Node* node = GetNode();
    // The step is per frame and not scaled by deltaTime, so the turning speed follows the frame
    // rate.
    node->SetLocalAngle(node->LocalEuler().z - def.spinPerFrame);
}

void SpinnerWeapon::Touch(rt::Collider2D* other) {
    if (!isGame || !WeaponKit::IsRival(other, isPlayer)) {
        return;
    }
    WeaponKit::Show(obj, true);
    // The effect above shows on any touch, but lift, damage and sound wait for the interval.
    if (moveTime < def.hitInterval) {
        return;
    }
    if (ICarBody* body = WeaponKit::RivalBody(isPlayer)) {
        body->AddForce(0.0f, def.liftY);
    }
    WeaponKit::TrueDamage(isPlayer, attack, TheInjuryType::Infighting);
    WeaponKit::Play(attackAudio.Get());
    moveTime = 0.0f;
}

void SpinnerWeapon::Parted() {
    WeaponKit::Show(obj, false);
    WeaponKit::Stop(attackAudio.Get());
}
