/*
 * Runs a standing target that reacts to touch and throws out pick-ups. Awake chooses the pick-up
 * template from the player's interest, and Disgorge later spawns copies of it at pos. Trigger
 * contacts switch isAnim and the animator flags, while Update spends contact time and re-rolls
 * num, which the next contact reads. The EnemyDie message, heard from Start to OnDestroy, leads to
 * Die, which passes the car and the shadow kept by Init to CarEffects.
 */
#include "game/battle/EnemyActivity.h"

#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/battle/ActtivityItem.h"
#include "game/battle/CarEffects.h"
#include "game/save/InterestEnum.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/io/Template.h"
#include "runtime/physics/Collider2D.h"

RT_REGISTER_COMPONENT(EnemyActivity);

const char* EnemyActivity::PickUpName(bool money) {
    return money ? "3D_coin_1" : "3D_material_1";
}

// Both trigger handlers use this filter, so a contact ignored on entry does not end the shaking on
// exit. A null collider counts as ignored, which also guards the node lookup below.
bool EnemyActivity::Ignores(const rt::Collider2D* other) {
    if (other == nullptr) {
        return true;
    }
    const rt::Node* node = other->GetNode();
    return IgnoresLayer(node->layer) || node->tag == "Wall";
}

void EnemyActivity::Awake() {
    rt::Node* car = GetNode();
    pos.Reset(car->Find("Pos"));
    animator.Reset(car->GetComponent<rt::Animator>());
    const bool money = PlayerDataManager::Initial()->GetInterestEnum() == InterestEnum::Money;
    res = ResourcesManager::Initial()->LoadRes<rt::Template>("Model", PickUpName(money));
}

void EnemyActivity::Init(rt::Node* shadowNode) {
    shadow.Reset(shadowNode);
    if (shadowNode != nullptr) {
        // The target never moves: its shadow is put under it once.
        rt::Vec2 world = shadowNode->Position();
        world.x = GetNode()->Position().x;
        shadowNode->SetPosition(world);
    }
}

void EnemyActivity::Start() {
    MessageManage::Initial()->Logon(MessageEnum::EnemyDie, this, &EnemyActivity::Die);
    registered = true;
}

void EnemyActivity::OnDestroy() {
    // Set by Start, so a target destroyed before it started removes no subscription.
    if (registered) {
        MessageManage::Initial()->Remove(MessageEnum::EnemyDie, this, &EnemyActivity::Die);
    }
}

void EnemyActivity::Disgorge(int count) {
    rt::Node* at = pos.Get() != nullptr ? pos.Get() : GetNode();
    rt::Scene* scene = GetScene();
    if (res == nullptr || scene == nullptr) {
        return;
    }
    AudioManager* audio = AudioManager::Initial();
    for (int i = 0; i < count; ++i) {
        if (audio != nullptr) audio->GetActivityOut();
        rt::Node* item = res->Instantiate(*scene, at);
        // Zeroed while still a child of the spawn point, so the item starts exactly there; after
        // the reparenting below, zero would mean the new parent's origin.
        item->SetLocalPosition(rt::Vec3{});
        // Hung beside the target rather than under it, so that pick-ups still in the air when
        // the target is destroyed live out their own time.
        item->SetParent(GetNode()->Parent(), true);
        if (ActtivityItem* pickUp = item->GetComponent<ActtivityItem>()) {
            pickUp->AddForce();
        }
    }
}

void EnemyActivity::Die() {
    CarEffects::Die(GetNode(), shadow.Get(), "Explosion_blast_30003");
}

void EnemyActivity::OnTriggerEnter2D(rt::Collider2D* other) {
    if (Ignores(other)) {
        return;
    }
    isAnim = true;
    if (animator) {
        animator->SetBool("Hit1", num == 1);
        animator->SetBool("Hit2", num != 1);
        animator->SetBool("Wait", false);
    }
}

void EnemyActivity::OnTriggerExit2D(rt::Collider2D* other) {
    if (Ignores(other)) {
        return;
    }
    isAnim = false;
    if (animator) {
        animator->SetBool("Hit1", false);
        animator->SetBool("Hit2", false);
        animator->SetBool("Wait", true);
    }
}

void EnemyActivity::Update() {
    if (!isAnim) {
        return;
    }
    // A new contact does not refill animTime, so contact adds up: touches of 2 s and 1 s use up
    // the 3 s.
    animTime -= rt::Time::deltaTime;
    if (animTime <= 0.0f) {
        num = rt::Random::Range(0, 2);
    }
}
