/*
 * Runs a cool-down clock per gadget and, once it is full, has CombatManager strengthen the
 * gadget's own side with the values Init read from the config row. Init comes before ChangeGame,
 * which picks the sound source by the side set there, and the clock advances only between
 * ChangeGame and EndGame. BuffGadget casts one fixed kind and raises an animation flag for a
 * while; Weapon_10008 draws its kind and makes an explosion effect instead.
 */
#include "game/battle/weapons/BuffWeapons.h"

#include "game/battle/CombatManager.h"
#include "game/battle/weapons/WeaponKit.h"
#include "game/data/ItemManager.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"

RT_REGISTER_COMPONENT(Weapon_70001);
RT_REGISTER_COMPONENT(Weapon_70002);
RT_REGISTER_COMPONENT(Weapon_70003);
RT_REGISTER_COMPONENT(Weapon_10008);

// ---- BuffGadget

void BuffGadget::Awake() {
    if (rt::Node* child = GetNode()->Find(def.animChild)) {
        animator.Reset(child->GetComponent<rt::Animator>());
    }
}

void BuffGadget::Init(bool isPlayerSide, float attack) {
    isPlayer = isPlayerSide;
    value = attack;
    const ::BuffWeapon* row = ItemManager::Initial()->GetBuffWeapon(def.id);
    if (row != nullptr) {
        cd = row->cd;
        // Only the first entry counts here, as the gadget has a single kind; Weapon_10008 keeps
        // the whole list.
        if (!row->buffAttributes.empty()) {
            attributes = row->buffAttributes[0];
        }
    }
    // A full clock casts in the first Update of the fight. An empty one waits: with a cd of 5, the
    // first cast comes 5 s in.
    time = def.firstAtOnce ? cd : 0.0f;
}

void BuffGadget::ChangeGame() {
    isGame = true;
    source.Reset(WeaponKit::Bind(WeaponKit::RearSource(isPlayer), AudioPanel::buff_Atk, 0.2f, false));
}

void BuffGadget::EndGame() {
    // A cast in the last moments may still have the flag up, so it is lowered here without waiting
    // for the scheduled call.
    if (rt::Animator* a = animator.Get()) {
        a->SetBool("isPlay", false);
    }
    isGame = false;
}

void BuffGadget::Update() {
    if (!isGame) {
        return;
    }
    time += rt::Time::deltaTime;
    if (cd <= time) {
        Cast();
    }
}

void BuffGadget::Cast() {
    if (rt::Animator* a = animator.Get()) {
        a->SetBool("isPlay", true);
    }
    WeaponKit::Play(source.Get());
    CombatManager* combat = CombatManager::Initial();
    switch (def.cast) {
    case BuffCast::Heal: combat->AddHP(isPlayer, value, attributes); break;
    case BuffCast::AttackUp: combat->AttackUp(isPlayer, value, attributes); break;
    case BuffCast::DefenseUp: combat->DefenseUp(isPlayer, value, attributes); break;
    }
    // The overshoot is dropped, not carried over: at a cd of 5, a cast at 5.01 starts again from
    // 0, so the real period is slightly longer than cd.
    time = 0.0f;
    GetScene()->GetScheduler().After(this, PlayTime, [this] {
        // The animator is fetched again when the delay ends, since it may be gone by then.
        if (rt::Animator* a = animator.Get()) {
            a->SetBool("isPlay", false);
        }
    });
}

// ---- Weapon_10008

void Weapon_10008::Init(bool isPlayerSide, float attack) {
    isPlayer = isPlayerSide;
    value = attack;
    if (const ::BuffWeapon* row = ItemManager::Initial()->GetBuffWeapon(Id)) {
        cd = row->cd;
        buffAttributes = row->buffAttributes;
    }
    time = cd;
    isFirst = true;
}

void Weapon_10008::ChangeGame() {
    isGame = true;
    source.Reset(WeaponKit::Bind(WeaponKit::RearSource(isPlayer), AudioPanel::buff_Atk, 0.2f, false));
}

void Weapon_10008::EndGame() {
    isGame = false;
}

// The upper bound is excluded: the first draw gives 1 or 2, later ones 0 to 2. Each call uses up
// the first-cast rule, so call it once per cast.
int Weapon_10008::DrawKind() {
    // The first cast of a fight is attack or defence up, never a heal.
    const int kind = isFirst ? rt::Random::Range(1, 3) : rt::Random::Range(0, 3);
    isFirst = false;
    return kind;
}

void Weapon_10008::Update() {
    if (!isGame) {
        return;
    }
    time += rt::Time::deltaTime;
    if (time < cd) {
        return;
    }
    rt::Node* parent = GetNode()->Parent();
    // The effect hangs two levels above the weapon, and is left out if either level is missing.
    if (rt::Node* mountPoint = parent != nullptr ? parent->Parent() : nullptr) {
        WeaponKit::MakeEffect("Explosion_10008_ATK", mountPoint, true);
    }
    const int kind = DrawKind();
    // A row with fewer than three entries casts nothing of the missing kinds.
    if (kind < static_cast<int>(buffAttributes.size())) {
        CombatManager* combat = CombatManager::Initial();
        // The row's entries are ordered by kind, so kind is also the index: 0 heal, 1 attack up, 2
        // defence up.
        const BuffAttributes& attributes = buffAttributes[static_cast<size_t>(kind)];
        switch (kind) {
        case 2: combat->DefenseUp(isPlayer, value, attributes); break;
        case 1: combat->AttackUp(isPlayer, value, attributes); break;
        default: combat->AddHP(isPlayer, value, attributes); break;
        }
    }
    WeaponKit::Play(source.Get());
    // The clock restarts even when the row had no entry for the kind, so the next draw waits a
    // full cd.
    time = 0.0f;
}
