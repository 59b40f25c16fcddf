#pragma once

#include "game/battle/BonusEnemyHooks.h"
#include "game/battle/EnemyDriver.h"
#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"
#include "runtime/physics/CollisionListener.h"

#include <memory>

namespace rt {
class Animator;
class Collider2D;
class Node;
class Template;
}

// The bonus-round target (car 20003): it stands still, shakes while something touches it and
// spits out pick-ups whenever the damage model says it has earned them.
class EnemyActivity : public rt::Component, public IEnemyDriver, public IDisgorge, public rt::CollisionListener {
public:
    // Colliders on these layers do not shake the target: the arena's floor and walls, and the
    // pick-ups it throws (which start inside its trigger). The arenas' walls sit on the default
    // layer, so the "Wall" tag counts as the ground layer too: the floor always touches the
    // target's trigger.
    static constexpr int GroundLayer = 9;
    static constexpr int PickUpLayer = 11;
    static constexpr float AnimTime = 3.0f;   // seconds of contact before the hit animations mix

    rt::Handle<rt::Node> shadow;
    std::shared_ptr<const rt::Template> res;   // the pick-up of the round's kind
    rt::Handle<rt::Node> pos;                  // where pick-ups appear: the child "Pos"
    rt::Handle<rt::Animator> animator;
    bool isAnim = false;
    float animTime = AnimTime;
    int num = 0;   // 1 plays "Hit1", anything else "Hit2"

    // "Model"/"3D_coin_1" for a Money round, "Model"/"3D_material_1" for a Strengthen round.
    static const char* PickUpName(bool money);
    static bool IgnoresLayer(int layer) { return layer == GroundLayer || layer == PickUpLayer; }
    static bool Ignores(const rt::Collider2D* other);

    void Init(rt::Node* shadowNode) override;
    void Disgorge(int count) override;
    void Die();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(rt::Collider2D* other) override;
    void OnTriggerExit2D(rt::Collider2D* other) override;

private:
    bool registered = false;
};
