#include "battle/PlayerParent.h"

#include "battle/Player.h"
#include "battle/PlayerMoreWheel.h"
#include "core/ComponentRegistry.h"
#include "core/Node.h"
#include "data/MapManager.h"
#include "physics/Rigidbody2D.h"
#include "save/PlayerDataManager.h"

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

void PlayerParent::AddForce(float x) {
    Push(Weightless() ? -WeightlessShove - x : -x, ShoveLift);
}

void PlayerParent::DrillAddForce(float x, float y) {
    Push(x, Weightless() ? y + WeightlessDrillLift : y);
}

void PlayerParent::NoAddForce(float x, float y) {
    Push(x, y);
}
