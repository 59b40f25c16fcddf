/*
 * Chooses a car's driver by component name, attaches it and turns knock-back calls into impulses
 * on the car's body. Each Init stores the body, arena rule and car id before it adds the driver
 * and calls the driver's matching Init. The same id and rule later decide in Push and its callers
 * whether an impulse lands and how much lift it gets.
 */
#include "game/battle/EnemyParent.h"

#include "game/battle/EnemyDriver.h"
#include "game/data/MapManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/physics/Rigidbody2D.h"

RT_REGISTER_COMPONENT(EnemyParent);

std::string EnemyParent::DriverName(const CheckPoin& row) {
    switch (row.pointType) {
    case 0:
        return row.carID == 10009 ? "EnemyMoreWheel" : "Enemy";
    case 1:
        switch (row.carID) {
        case 30001: return "EnemyBoos_30001";
        case 30002: return "EnemyBoos_30002";
        case 30003: return "EnemyBoos_30003";
        case 30004: return "EnemyBoos_30004";
        case 30005: return "EnemyBoos_30005";
        case 30006: return "EnemyBoss_30006";
        default: return {};
        }
    case 2:
    case 3:
        return "MaterialsEnemy";
    default:
        return {};
    }
}

IEnemyDriver* EnemyParent::AddDriver(const std::string& typeName) {
    // The name is checked against the registry first, so an unknown row or an unregistered class
    // gives null and Init skips the driver.
    if (typeName.empty() || !rt::ComponentRegistry::Has(typeName)) {
        return nullptr;
    }
    rt::Component* added = GetNode()->AddComponent(typeName);
    auto* typed = dynamic_cast<IEnemyDriver*>(added);
    if (typed == nullptr) {
        return nullptr;
    }
    driver.Reset(added);
    return typed;
}

IEnemyDriver* EnemyParent::Driver() const {
    // The handle holds the plain component, so the interface is recovered by a cast; an empty
    // handle gives null.
    return dynamic_cast<IEnemyDriver*>(driver.Get());
}

void EnemyParent::Init(const CheckPoin& row, rt::Node* shadow) {
    rig.Reset(GetNode()->GetComponent<rt::Rigidbody2D>());
    mapType = MapManager::Initial()->GetMapType();
    poin = row.carID;
    if (IEnemyDriver* d = AddDriver(DriverName(row))) {
        d->Init(row, shadow);
    }
}

void EnemyParent::Init(const WorldBoss& row, rt::Node* shadow) {
    rig.Reset(GetNode()->GetComponent<rt::Rigidbody2D>());
    // Only gate rows take the map's rule; with this value Weightless() is false and no extra lift
    // is added.
    mapType = MapType::without;
    poin = row.bossId;
    if (IEnemyDriver* d = AddDriver(WorldBossDriver)) {
        d->Init(row, shadow);
    }
}

void EnemyParent::Init(rt::Node* shadow) {
    rig.Reset(GetNode()->GetComponent<rt::Rigidbody2D>());
    mapType = MapType::without;
    poin = ActivityCar;
    if (IEnemyDriver* d = AddDriver(ActivityDriver)) {
        d->Init(shadow);
    }
}

bool EnemyParent::IgnoresKnockBack() const {
    return poin == 30001 || poin == 30003 || poin == 30006 || poin == ActivityCar;
}

void EnemyParent::Push(float x, float y) {
    if (rig && !IgnoresKnockBack()) {
        rig->AddForce({x, y}, rt::ForceMode2D::Impulse);
    }
}

void EnemyParent::AddForce(float x, float y) {
    // The one primitive that flips x: (3, 2) becomes (-3, 2), or (-3, 22) in a weightless arena.
    Push(-x, Weightless() ? y + WeightlessLift : y);
}

void EnemyParent::AddForce(float x) {
    Push(Weightless() ? x + WeightlessShove : x, ShoveLift);
}

void EnemyParent::DrillAddForce(float x, float y) {
    Push(x, Weightless() ? y + WeightlessDrillLift : y);
}

void EnemyParent::NoAddForce(float x, float y) {
    Push(x, y);
}
