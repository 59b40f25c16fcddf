#include "game/battle/weapons/GearPusherWeapons.h"

#include "game/battle/CombatManager.h"
#include "game/battle/GearRotating.h"
#include "game/battle/ICarBody.h"
#include "game/battle/weapons/WeaponKit.h"
#include "game/data/ItemManager.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/physics/CircleCollider2D.h"

RT_REGISTER_COMPONENT(Weapon_50004);
RT_REGISTER_COMPONENT(Weapon_50007);

void GearPusherWeapon::Awake() {
    gear.Reset(GetNode()->Find(def.gear));
}

void GearPusherWeapon::Init(bool isPlayerSide, int attackValue) {
    isPlayer = isPlayerSide;
    attack = attackValue;
    if (isPlayer) {
        rt::Node* node = GetNode();
        node->SetLocalAngle(node->LocalEuler().z + def.playerTilt);
    }
    attackAudio.Reset(WeaponKit::Bind(WeaponKit::FrontSource(isPlayer), AudioPanel::ATK_50004, 0.3f, false));
    // Two triggers: the hub's, and one on the turning edge, which leaves the rival and comes back
    // each turn while the cars push nose to nose. The player's gear strikes with its edge; an
    // enemy's with its hub, once a touch, for its edge would lift the player onto it every turn.
    for (rt::CircleCollider2D* trigger : GetNode()->GetComponents<rt::CircleCollider2D>()) {
        const bool edge = trigger->Offset().x != 0.0f || trigger->Offset().y != 0.0f;
        trigger->SetEnabled(edge == isPlayer);
    }
}

void GearPusherWeapon::ChangeGame() {
    if (isGame) {
        return;
    }
    isGame = true;
    obj.Reset(WeaponKit::MakeEffect("HitEffect_50004", GetNode(), false));
    rt::Node* whirlParent = def.whirlwindOnGear && gear.Get() != nullptr ? gear.Get() : GetNode();
    WeaponKit::MakeEffect(def.whirlwind, whirlParent, true);
    if (rt::Node* g = gear.Get()) {
        g->AddComponent<GearRotating>()->GetRotate(def.gearSpin);
    }
    GetNode()->AddComponent<GearRotating>()->GetRotate(def.bodySpin);
    if (def.lowersDefence) {
        const Weapon* row = ItemManager::Initial()->GetWeapon(def.id);
        if (row != nullptr && !row->specialAttributes.empty()) {
            special = row->specialAttributes[0];
        }
    }
}

void GearPusherWeapon::EndGame() {
    WeaponKit::Show(obj, false);
    isGame = false;
}

void GearPusherWeapon::OnTriggerEnter2D(rt::Collider2D* other) {
    if (!WeaponKit::IsRival(other, isPlayer)) {
        return;
    }
    // A car body is several colliders: one hit for the body coming in, not one per collider.
    if (touching++ > 0 || !isGame) {
        return;
    }
    WeaponKit::Show(obj, true);
    if (def.lowersDefence && special.probability >= rt::Random::Range(0, 100)) {
        CombatManager::Initial()->LessArmor(special.id, special.value, special.duration, !isPlayer, def.id);
    }
    if (ICarBody* body = WeaponKit::RivalBody(isPlayer)) {
        // Away from the weapon: the enemy faces the other way, so its push runs the other way.
        body->NoAddForce(isPlayer ? def.pushX : -def.pushX, def.pushY);
    }
    WeaponKit::ReduceHP(isPlayer, attack, TheInjuryType::Infighting);
    WeaponKit::Play(attackAudio.Get());
}

void GearPusherWeapon::OnTriggerExit2D(rt::Collider2D* other) {
    if (!WeaponKit::IsRival(other, isPlayer) || touching == 0) {
        return;
    }
    if (--touching == 0) {
        WeaponKit::Show(obj, false);
        WeaponKit::Stop(attackAudio.Get());
    }
}
