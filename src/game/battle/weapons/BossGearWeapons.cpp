/*
 * Spins the gear and its body, and turns the player's entry into the trigger into one hit: effect,
 * sound, push and damage. Init supplies the damage and ChangeGame opens the fight; the spin in
 * Update does not wait for either. The enter and exit callbacks share the touching count, which
 * decides when a hit lands and when its effect and sound stop.
 */
#include "game/battle/weapons/BossGearWeapons.h"

#include "game/battle/CombatManager.h"
#include "game/battle/ICarBody.h"
#include "game/battle/weapons/WeaponKit.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/core/Time.h"

RT_REGISTER_COMPONENT(Weapon_30002);
RT_REGISTER_COMPONENT(Weapon_30005);

void BossGearWeapon::Awake() {
    gear.Reset(GetNode()->Find("arms_front_4_1"));
    if (gear.Get() == nullptr) {
        gear.Reset(GetNode()->Find("Gear"));   // the name some boss models give their gear
    }
    attackAudio.Reset(WeaponKit::Bind(AudioSourcePanel::EnemyFrontSound, AudioPanel::ATK_50004, 0.2f, false));
}

void BossGearWeapon::Init(int attackValue) {
    attack = attackValue;
}

void BossGearWeapon::ChangeGame() {
    // A repeated call must not make the effects a second time.
    if (isGame) {
        return;
    }
    isGame = true;
    obj.Reset(WeaponKit::MakeEffect("HitEffect_50004", GetNode(), false));
    WeaponKit::MakeEffect(def.whirlwind, gear.Get() != nullptr ? gear.Get() : GetNode(), true);
}

void BossGearWeapon::EndGame() {
    WeaponKit::Show(obj, false);
    isGame = false;
}

void BossGearWeapon::Update() {
    const float dt = rt::Time::deltaTime;
    if (rt::Node* g = gear.Get()) {
        // Speed times frame time keeps the spin independent of the frame rate: 720 degrees per
        // second over 0.02 s is 14.4 degrees.
        g->SetLocalAngle(g->LocalEuler().z + def.gearSpin * dt);
    }
    rt::Node* node = GetNode();
    node->SetLocalAngle(node->LocalEuler().z + def.bodySpin * dt);
}

void BossGearWeapon::OnTriggerEnter2D(rt::Collider2D* other) {
    if (!WeaponKit::IsRival(other, false)) {
        return;
    }
    // The count rises before isGame is looked at, so that it matches the later exits. A body
    // already inside when the fight starts must leave fully before it can be hit.
    if (touching++ > 0 || !isGame) {
        return;
    }
    WeaponKit::Show(obj, true);
    WeaponKit::Play(attackAudio.Get());
    if (def.lowersDefence && rt::Random::Range(0, 100) <= DefenceDownChance) {
        CombatManager::Initial()->LessArmor(DefenceDownKind, DefenceDownValue, DefenceDownTime, true, def.id);
    }
    // The casts pick the integer draw, whose upper end is excluded: 30002 gets whole numbers from
    // 10 to 19, 30005 a real between 10 and 30.
    const float lift = def.integerLift
                           ? static_cast<float>(rt::Random::Range(static_cast<int>(def.liftMin), static_cast<int>(def.liftMax)))
                           : rt::Random::Range(def.liftMin, def.liftMax);
    if (ICarBody* body = WeaponKit::Body(true)) {
        body->AddForce(def.pushX, lift);
    }
    CombatManager::Initial()->PlayerReduceHP(attack, TheInjuryType::Infighting, false, 0.0f);
}

void BossGearWeapon::OnTriggerExit2D(rt::Collider2D* other) {
    // An exit without a counted entry is ignored, which keeps touching from going below zero.
    if (!WeaponKit::IsRival(other, false) || touching == 0) {
        return;
    }
    if (--touching == 0) {
        WeaponKit::Show(obj, false);
        WeaponKit::Stop(attackAudio.Get());
    }
}
