/*
 * Runs one pick-up from its throw to its removal. AddForce pushes and sizes it, Update counts its
 * life down, and both contact callbacks go through Touch, which lets only the player's car reach
 * Collect. Expiry and collection both end in Remove, and the flags collected and removed keep a
 * later callback from acting again.
 */
#include "game/battle/ActtivityItem.h"

#include "game/battle/CarEffects.h"
#include "game/battle/CombatManager.h"
#include "game/save/InterestEnum.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/physics/Collider2D.h"
#include "runtime/physics/Rigidbody2D.h"

RT_REGISTER_COMPONENT(ActtivityItem);

namespace {

bool IsPlayer(const rt::Collider2D* other) {
    if (other == nullptr) {
        return false;
    }
    if (other->GetNode()->tag == "Player") {
        return true;
    }
    // A collider on a child node may lack the tag, so the node of the body it belongs to is
    // checked too.
    const rt::Rigidbody2D* body = other->AttachedRigidbody();
    return body != nullptr && body->GetNode()->tag == "Player";
}

} // namespace

void ActtivityItem::Awake() {
    rig.Reset(GetNode()->GetComponent<rt::Rigidbody2D>());
}

void ActtivityItem::AddForce() {
    if (rig) {
        // The integer ranges exclude their upper ends, so x is -75 to -36 and y is 25 to 94: the
        // push always goes left and up.
        const float x = static_cast<float>(rt::Random::Range(ForceXMin, ForceXMax));
        const float y = static_cast<float>(rt::Random::Range(ForceYMin, ForceYMax));
        rig->AddForce({x, y}, rt::ForceMode2D::Force);
    }
    const float k = rt::Random::Range(ScaleMin, ScaleMax);
    GetNode()->SetLocalScale({k, k, 1.0f});
}

void ActtivityItem::Update() {
    if (removed) {
        return;
    }
    existTime -= rt::Time::deltaTime;
    if (existTime <= 0.0f) {
        Remove();
    }
}

void ActtivityItem::OnTriggerEnter2D(rt::Collider2D* other) {
    Touch(other);
}

void ActtivityItem::OnCollisionEnter2D(const rt::Collision2D& collision) {
    Touch(collision.other);
}

void ActtivityItem::Touch(rt::Collider2D* other) {
    if (IsPlayer(other)) {
        Collect();
    }
}

void ActtivityItem::Collect() {
    // The trigger and the solid shape may both report the same touch in one step.
    if (collected || removed) {
        return;
    }
    collected = true;
    // The interest picks only the effect; either way the round counts one AddAward.
    const bool money = PlayerDataManager::Initial()->GetInterestEnum() == InterestEnum::Money;
    CarEffects::PlayAt(GetNode(), money ? "Coin_Stars_plus10" : "Coin_Stars_plus1", EffectLife);
    if (AudioManager* audio = AudioManager::Initial()) {
        audio->GetActivityEat();
    }
    CombatManager::Initial()->AddAward();
    Remove();
}

void ActtivityItem::Remove() {
    removed = true;
    if (rt::Scene* scene = GetScene()) {
        scene->Destroy(GetNode());
    }
}
