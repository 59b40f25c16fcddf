/*
 * Chooses and starts the driver component for the selected car, and turns knock-backs into
 * impulses on the car body. Init must run first, since it stores the body that Push needs and the
 * arena rule that the lifts depend on; without a body a push does nothing.
 */
#include "game/battle/PlayerParent.h"

#include "game/battle/Player.h"
#include "game/battle/PlayerMoreWheel.h"
#include "game/data/MapManager.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/physics/Rigidbody2D.h"

RT_REGISTER_COMPONENT(PlayerParent);

void PlayerParent::Init(rt::Node* shadow, bool isPlay) {
    rig.Reset(GetNode()->GetComponent<rt::Rigidbody2D>());
    mapType = MapManager::Initial()->GetMapType();
    Player* driver = nullptr;
    if (PlayerDataManager::Initial()->GetSelectCar() == ThreeWheelCar) {
        driver = GetNode()->AddComponent<PlayerMoreWheel>();
    } else {
        driver = GetNode()->AddComponent<Player>();
    }
    driver->Init(shadow, isPlay);
}

void PlayerParent::ChangeGame() {
    mapType = MapManager::Initial()->GetMapType();
}

void PlayerParent::Push(float x, float y) {
    if (rig) {
        rig->AddForce({x, y}, rt::ForceMode2D::Impulse);
    }
}

void PlayerParent::AddForce(float x, float y) {
    Push(x, Weightless() ? y + WeightlessLift : y);
}

// A positive x pushes towards negative x: 8 gives (-8, 5), or (-18, 5) on a weightless arena.
void PlayerParent::AddForce(float x) {
    Push(Weightless() ? -WeightlessShove - x : -x, ShoveLift);
}

void PlayerParent::DrillAddForce(float x, float y) {
    Push(x, Weightless() ? y + WeightlessDrillLift : y);
}

void PlayerParent::NoAddForce(float x, float y) {
    Push(x, y);
}
