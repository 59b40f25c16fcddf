#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"

#include <string>

namespace rt {
class Node;
} // namespace rt
struct Map;

// Builds and rebuilds the arena: one background, the player's car and one enemy car, each car
// with a ground shadow. Lives on the arena's root (the node carrying Main) and answers the five
// build messages; every build destroys the previous object of its kind first.
//
// Its node's children "Car", "Background" and "Enemy" are the parents of the player's car, the
// background and the enemy car; missing ones are made at the default places below.
class Create : public rt::Component {
public:
    rt::Handle<rt::Node> carPos;
    rt::Handle<rt::Node> BGPos;
    rt::Handle<rt::Node> enemyPos;
    rt::Handle<rt::Node> player;
    rt::Handle<rt::Node> bg;
    rt::Handle<rt::Node> enemy;
    rt::Handle<rt::Node> playerShadow;   // made once, reused for every later car
    rt::Handle<rt::Node> enemyShadow;

    // Where the car parents stand when the scene does not place them (units).
    static constexpr float kCarX = 2.2f;
    static constexpr float kEnemyX = 12.2f;
    static constexpr float kCarY = 1.2f;

    // The current gate's arena and enemy.
    void CreateSceneInfo();
    // The player's selected car, without / with its selection animation.
    void CreatePlayer();
    void SelectCreatePlayer();
    // The bonus round's arena and target.
    void CreateActivity();
    // The world boss and its arena.
    void CreateWorldBoss();

    void Awake() override;
    void OnDestroy() override;

private:
    void BuildPlayer(bool isPlay);
    // Replaces the background with the arena of `map` and sets the arena rule.
    void BuildBackground(const Map& map);
    // Replaces the enemy car with "Model/Car"/carId, tagged "Enemy"; null when it is missing.
    rt::Node* BuildEnemy(const std::string& carId);
    // The side's shadow, made on first use, active at scale 1; null without a shadow template.
    rt::Node* PlaceShadow(rt::Handle<rt::Node>& shadow);
    // An enemy of the player's own model wears its second livery ("<id>_body_rival"), so that
    // the two cars are told apart at a glance; it changes back when the player changes car.
    void DressRival();
    rt::Node* ChildOrMake(const char* name, float x, float y);

    bool registered = false;
    std::string enemyCarId;      // the template the enemy car was built from
    bool rivalDressed = false;   // the enemy wears its second livery
};
