/*
 * Shows one-off explosion effects that start on a car's nodes but are detached from them and
 * removed by a timer.
 */
#include "game/battle/CarEffects.h"

#include "game/app/ResourcesManager.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Template.h"

rt::Node* CarEffects::PlayAt(rt::Node* where, const std::string& name, float life) {
    if (where == nullptr || where->GetScene() == nullptr) {
        return nullptr;
    }
    const auto effect = ResourcesManager::Initial()->LoadRes<rt::Template>("Effect", name);
    if (effect == nullptr) {
        return nullptr;
    }
    rt::Scene& scene = *where->GetScene();
    rt::Node* node = effect->Instantiate(scene, where);
    // Zeroed while still a child of `where`, which puts the effect at that node's origin; after
    // SetParent the same zero would mean the parent's origin.
    node->SetLocalPosition(rt::Vec3{});
    node->SetParent(where->Parent(), true);
    scene.Destroy(node, life);
    return node;
}

void CarEffects::Die(rt::Node* car, rt::Node* shadow, const std::string& carEffect) {
    PlayAt(shadow, "Explosion_Halo");
    PlayAt(car, carEffect);
    if (shadow != nullptr) {
        shadow->SetActive(false);
    }
}
