/*
 * Gives the weapons one place to find their rival, deal damage, and handle sounds and effects. In
 * most functions isPlayer names the side that owns the weapon, so damage goes to the opposite
 * side. The calls are passed on to the combat, audio and resource managers, and nothing is stored
 * here, so callers keep the returned sources and effects themselves.
 */
#include "game/battle/weapons/WeaponKit.h"

#include "game/app/ResourcesManager.h"
#include "game/battle/CombatManager.h"
#include "game/battle/ICarBody.h"
#include "game/services/AudioManager.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Template.h"
#include "runtime/physics/Collider2D.h"

namespace WeaponKit {

const char* RivalTag(bool isPlayer) {
    return isPlayer ? "Enemy" : "Player";
}

bool IsRival(const rt::Collider2D* other, bool isPlayer) {
    return other != nullptr && other->GetNode() != nullptr && other->GetNode()->tag == RivalTag(isPlayer);
}

rt::Node* Rival(bool isPlayer) {
    CombatManager* combat = CombatManager::Initial();
    return isPlayer ? combat->GetEnemy() : combat->GetPlayer();
}

// Unlike Rival, this takes the side that is wanted, not the weapon's owner: Body(true) is the
// player's own car.
ICarBody* Body(bool playerSide) {
    CombatManager* combat = CombatManager::Initial();
    return playerSide ? combat->GetPlayerBody() : combat->GetEnemyBody();
}

ICarBody* BodyOf(const rt::Node* touched) {
    // Searches upward because the touched collider may sit on a child node of the car.
    return touched != nullptr ? touched->GetComponentInParent<ICarBody>() : nullptr;
}

void ReduceHP(bool isPlayer, int attack, TheInjuryType kind, bool isBloodsucking, float value) {
    // A weapon of the player lowers the enemy's health and the other way round; TrueDamage and
    // BreakDef choose the side in the same way.
    if (isPlayer) {
        CombatManager::Initial()->EnemyReduceHP(attack, kind, isBloodsucking, value);
    } else {
        CombatManager::Initial()->PlayerReduceHP(attack, kind, isBloodsucking, value);
    }
}

void TrueDamage(bool isPlayer, int attack, TheInjuryType kind) {
    if (isPlayer) {
        CombatManager::Initial()->EnemyTrueDamage(attack, kind);
    } else {
        CombatManager::Initial()->PlayerTrueDamage(attack, kind);
    }
}

void BreakDef(bool isPlayer, int attack, int value, TheInjuryType kind) {
    if (isPlayer) {
        CombatManager::Initial()->EnemyBreakDef(attack, value, kind);
    } else {
        CombatManager::Initial()->PlayerBreakDef(attack, value, kind);
    }
}

AudioSourcePanel FrontSource(bool isPlayer) {
    return isPlayer ? AudioSourcePanel::PlayerFrontSound : AudioSourcePanel::EnemyFrontSound;
}

AudioSourcePanel RearSource(bool isPlayer) {
    return isPlayer ? AudioSourcePanel::PlayerRearSound : AudioSourcePanel::EnemyReaarSound;
}

AudioSourcePanel RearHitSource(bool isPlayer) {
    // The sides are swapped compared with RearSource, because a hit sounds at the car that was
    // struck: a player's weapon uses the enemy's source.
    return isPlayer ? AudioSourcePanel::EnemyReaarHitSound : AudioSourcePanel::PlayerRearHitSound;
}

rt::AudioSource* Bind(AudioSourcePanel source, AudioPanel clip, float volume, bool loop) {
    return AudioManager::Initial()->AddCombatSound(source, clip, volume, loop);
}

void Play(rt::AudioSource* source) {
    AudioManager::Initial()->PlaySound(source);
}

void PlayFromStart(rt::AudioSource* source) {
    // The extra true is the one difference from Play; it suits single shots, where each has to be
    // heard from its beginning.
    AudioManager::Initial()->PlaySound(source, true);
}

void Stop(rt::AudioSource* source) {
    AudioManager::Initial()->StopSound(source);
}

rt::Node* MakeEffect(const std::string& name, rt::Node* parent, bool visible) {
    // The effect is created in the parent's scene, so a parent outside a scene yields null, as
    // does an unknown template. Callers must expect null.
    if (parent == nullptr || parent->GetScene() == nullptr) {
        return nullptr;
    }
    const auto model = ResourcesManager::Initial()->LoadRes<rt::Template>("Effect", name);
    if (model == nullptr) {
        return nullptr;
    }
    rt::Node* effect = model->Instantiate(*parent->GetScene(), parent);
    // Set before returning, so an effect meant to be hidden is not left visible until the first
    // Show.
    effect->SetActive(visible);
    return effect;
}

void Show(const rt::Handle<rt::Node>& effect, bool visible) {
    // Acts only on a change of state, so weapons may call it on every touch without switching the
    // node again. An empty handle is ignored.
    if (rt::Node* node = effect.Get(); node != nullptr && node->ActiveSelf() != visible) {
        node->SetActive(visible);
    }
}

} // namespace WeaponKit
