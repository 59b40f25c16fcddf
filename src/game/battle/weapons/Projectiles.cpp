/*
 * Moves shots in a straight line and settles what happens when their trigger meets a rival or a
 * wall. Bullet holds the common path: Start limits the life and prepares the hit effect, Update
 * moves the node, and OnTriggerEnter2D picks Strike or AtWall once. The kinds override only the
 * steps that differ, such as the push, an extra effect or the moment the hit effect is made. A
 * weapon has to call Init first, since isEquip decides whose car counts as the rival. Poison left
 * by a shell ticks on its own after the shell is gone.
 */
#include "game/battle/weapons/Projectiles.h"

#include "game/battle/CombatManager.h"
#include "game/battle/ICarBody.h"
#include "game/battle/weapons/WeaponKit.h"
#include "game/services/AudioManager.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/physics/Collider2D.h"

RT_REGISTER_COMPONENT(Bullet_10009);
RT_REGISTER_COMPONENT(Bullet_60001);
RT_REGISTER_COMPONENT(Bullet_60002);
RT_REGISTER_COMPONENT(Bullet_60003);
RT_REGISTER_COMPONENT(Bullet_60005);
RT_REGISTER_COMPONENT(Bullet_60006);
RT_REGISTER_COMPONENT(Bullet_70004);
RT_REGISTER_COMPONENT(Buff_70004);
RT_REGISTER_COMPONENT(HitEffect_60003);

namespace {

// The struck side's car pushes: the enemy's through EnemyParent, the player's through PlayerParent.
ICarBody* StruckBody(bool isEquip) {
    // isEquip is the shooter's side, so it is negated to get the body that was hit.
    return WeaponKit::Body(!isEquip);
}

} // namespace

// ---- the common shot

void Bullet::Init(bool isEquipSide, int attackValue) {
    isEquip = isEquipSide;
    attack = attackValue;
}

void Bullet::Start() {
    // A shot that meets nothing still ends here: at 12 units/s and 3 s it covers about 36 units.
    GetScene()->Destroy(GetNode(), def.lifetime);
    if (def.effectFromFolder) {
        hitEffect.Reset(WeaponKit::MakeEffect(def.hitEffect, GetNode(), false));
    } else {
        hitEffect.Reset(GetNode()->Find(def.hitEffect));
        WeaponKit::Show(hitEffect, false);
    }
}

void Bullet::Update() {
    rt::Node* node = GetNode();
    node->SetPosition(node->Position() + node->Right() * (def.speed * rt::Time::deltaTime));
}

void Bullet::OnTriggerEnter2D(rt::Collider2D* other) {
    if (spent || other == nullptr || other->GetNode() == nullptr) {
        return;
    }
    rt::Node* touched = other->GetNode();
    if (touched->tag == WeaponKit::RivalTag(isEquip)) {
        // Set before Strike, since a second collider with the rival's tag reported in the same
        // step would deal the damage twice.
        spent = true;
        Strike(touched);
        return;
    }
    if (touched->tag == "Wall") {
        spent = true;
        AtWall();
    }
}

void Bullet::Strike(rt::Node* /*struck*/) {
    WeaponKit::ReduceHP(isEquip, attack, TheInjuryType::Remote);
    Push();
    ShowHitEffect();
    End();
}

void Bullet::AtWall() {
    ShowHitEffect();
    End();
}

void Bullet::Push() {
    if (ICarBody* body = StruckBody(isEquip)) {
        body->NoAddForce(-3.0f, rt::Random::Range(4.0f, 7.0f));
    }
}

void Bullet::ShowHitEffect() {
    rt::Node* effect = hitEffect.Get();
    if (effect == nullptr) {
        return;
    }
    // Leaves the shot before End destroys it. The move also has to precede SetActive, because
    // HitEffect_60003::OnEnable ignores an effect still parented to a Bullet.
    effect->SetParent(GetNode()->Parent(), true);
    effect->SetActive(true);
    GetScene()->Destroy(effect, def.effectLife);
    hitEffect.Reset(nullptr);
}

void Bullet::End() {
    GetScene()->Destroy(GetNode());
}

// ---- the kinds

void Bullet_10009::Strike(rt::Node* struck) {
    // The base has already asked for the shot's destruction, yet isEquip is read below, so this
    // relies on the object outliving the call.
    Bullet::Strike(struck);
    if (isEquip) {
        AudioManager::Initial()->PlayEnemyHit();
    } else {
        AudioManager::Initial()->PlayPlayerHit();
    }
}

void Bullet_60002::Push() {
    if (ICarBody* body = StruckBody(isEquip)) {
        body->NoAddForce(0.0f, rt::Random::Range(0.0f, 1.0f));
    }
}

void Bullet_60003::Push() {
    if (ICarBody* body = StruckBody(isEquip)) {
        body->NoAddForce(isEquip ? -30.0f : 30.0f, rt::Random::Range(25.0f, 35.5f));
    }
}

void Bullet_60005::Init(bool isEquipSide, int attackValue, const SpecialAttributes& specialRow) {
    Bullet::Init(isEquipSide, attackValue);
    special = specialRow;
}

bool Bullet_60005::Probability() const {
    // r runs from 1 to 99, so a probability of 30 succeeds for 30 of 99 values, 0 never succeeds
    // and 99 or more always does.
    return special.probability >= rt::Random::Range(1, 100);
}

void Bullet_60005::Push() {
    if (ICarBody* body = StruckBody(isEquip)) {
        body->NoAddForce(-3.0f, isEquip ? rt::Random::Range(-20.0f, 30.0f) : rt::Random::Range(20.0f, 30.0f));
    }
}

void Bullet_60005::Strike(rt::Node* struck) {
    Bullet::Strike(struck);
    if (isEquip) {
        AudioManager::Initial()->PlayEnemyHit();
    } else {
        AudioManager::Initial()->PlayPlayerHit();
    }
    if (Probability()) {
        CombatManager::Initial()->AgainstFalling(special.id, special.value, special.duration, !isEquip, 60005);
    }
}

void Bullet_60006::Init(bool isEquipSide, int attackValue, const SpecialAttributes& specialRow) {
    Bullet::Init(isEquipSide, attackValue);
    special = specialRow;
}

bool Bullet_60006::Probability() const {
    return special.probability >= rt::Random::Range(1, 100);
}

void Bullet_60006::Start() {
    // The effect is made only at the hit.
    GetScene()->Destroy(GetNode(), def.lifetime);
}

void Bullet_60006::MakeHitEffect() {
    hitEffect.Reset(WeaponKit::MakeEffect(def.hitEffect, GetNode(), true));
    ShowHitEffect();
}

void Bullet_60006::Push() {
    if (ICarBody* body = StruckBody(isEquip)) {
        body->NoAddForce(0.0f, rt::Random::Range(0.0f, 1.0f));
    }
}

void Bullet_60006::Strike(rt::Node* /*struck*/) {
    if (Probability()) {
        // Multiplies before the integer division to keep precision: 33 with a value of 150 is 4950
        // / 100 = 49. The changed attack reaches only this hit, as the shot is spent.
        attack = attack * special.value / 100;
    }
    WeaponKit::ReduceHP(isEquip, attack, TheInjuryType::Remote);
    Push();
    MakeHitEffect();
    End();
}

void Bullet_60006::AtWall() {
    MakeHitEffect();
    End();
}

void Bullet_70004::Init(bool isEquipSide, float vaule, rt::AudioSource* audio) {
    Bullet::Init(isEquipSide, static_cast<int>(vaule));
    bulletAudio.Reset(audio);
}

void Bullet_70004::Start() {
    GetScene()->Destroy(GetNode(), def.lifetime);
}

void Bullet_70004::Strike(rt::Node* struck) {
    WeaponKit::ReduceHP(isEquip, attack, TheInjuryType::Remote);
    hitEffect.Reset(WeaponKit::MakeEffect(def.hitEffect, GetNode(), true));
    ShowHitEffect();
    WeaponKit::PlayFromStart(bulletAudio.Get());
    // Each shell adds its own poison to the car, so two hits in a row tick side by side rather
    // than restarting one.
    if (rt::Node* poison = WeaponKit::MakeEffect("70004_poison", struck, true)) {
        Buff_70004* buff = poison->GetComponent<Buff_70004>();
        if (buff == nullptr) {
            buff = poison->AddComponent<Buff_70004>();
        }
        buff->Init(isEquip, attack);
    }
    End();
}

// A wall hit leaves neither effect, sound nor poison.
void Bullet_70004::AtWall() {
    End();
}

// ---- the poison

void Buff_70004::Init(bool isEquipSide, int value) {
    isEquip = isEquipSide;
    vaule = value;
    count = 0;
    time = 0.0f;
}

void Buff_70004::Update() {
    // Keeps kShare from being read past its third entry should Update run again before the node is
    // gone.
    if (count > 2) {
        return;
    }
    time += rt::Time::deltaTime;
    if (time <= 1.0f) {
        return;
    }
    time = 0.0f;
    static constexpr float kShare[3] = {0.5f, 0.3f, 0.1f};
    // Truncated tick by tick: a value of 45 gives 22, 13 and 4, so 39 in all.
    const int damage = static_cast<int>(static_cast<float>(vaule) * kShare[count]);
    ++count;
    if (isEquip) {
        CombatManager::Initial()->EnemeyHarmHpValue(damage);
    } else {
        CombatManager::Initial()->PlayerHarmHpValue(damage);
    }
    if (count > 2) {
        GetScene()->Destroy(GetNode());
    }
}

// ---- the shell 60003's blast

void HitEffect_60003::OnEnable() {
    // Made hidden under the shell; what counts is the first time it is shown.
    const rt::Node* parent = GetNode()->Parent();
    if (shown || (parent != nullptr && parent->GetComponent<Bullet>() != nullptr)) {
        return;
    }
    shown = true;
    GetScene()->Destroy(GetNode(), 1.5f);
    if (AudioManager::Initial()->IsSound()) {
        if (rt::AudioSource* source = GetNode()->GetComponent<rt::AudioSource>()) {
            source->Play();
        }
    }
}
