#pragma once

#include "game/battle/ICarBody.h"
#include "game/data/CheckConfig.h"
#include "game/data/MapType.h"
#include "game/data/WorldBossConfig.h"
#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"

#include <string>

namespace rt {
class Node;
class Rigidbody2D;
}
class IEnemyDriver;

// On the enemy car: picks its driver by the gate's row and offers the knock-backs weapons push
// it with (the mirror of PlayerParent's). The fixed bosses and the bonus-round target ignore
// every knock-back.
class EnemyParent : public rt::Component, public ICarBody {
public:
    static constexpr int ActivityCar = 20003;
    static constexpr float WeightlessLift = 20.0f;       // AddForce(x, y)
    static constexpr float WeightlessShove = 10.0f;      // AddForce(x)
    static constexpr float WeightlessDrillLift = 7.0f;   // DrillAddForce
    static constexpr float ShoveLift = 5.0f;             // AddForce(x)

    int poin = 0;   // the enemy's car id
    rt::Handle<rt::Rigidbody2D> rig;
    MapType mapType = MapType::without;   // the arena rule when built; gate enemies only

    // The driver's component type for a gate row, or "" when no driver handles it:
    //   pointType 2, 3 -> "MaterialsEnemy"
    //   pointType 1    -> "EnemyBoos_30001" ... "EnemyBoos_30005", "EnemyBoss_30006" by carID
    //   pointType 0    -> "EnemyMoreWheel" for car 10009, else "Enemy"
    // The bonus round's driver is "EnemyActivity", the world boss's "EnemyBoss_30006".
    // A name whose class is not built into the game leaves the car without a driver (it stands
    // still, unarmed), as an unknown row does. Drivers are picked up by name: each registers
    // (RT_REGISTER_COMPONENT) and implements IEnemyDriver; the bosses' live in battle/bosses/.
    static std::string DriverName(const CheckPoin& row);
    static constexpr const char* ActivityDriver = "EnemyActivity";
    static constexpr const char* WorldBossDriver = "EnemyBoss_30006";

    // A gate enemy (ordinary, coin, material or boss gate).
    void Init(const CheckPoin& row, rt::Node* shadow);
    // The world boss.
    void Init(const WorldBoss& row, rt::Node* shadow);
    // The bonus-round target.
    void Init(rt::Node* shadow);

    // The driver added by Init; null when none was.
    IEnemyDriver* Driver() const;

    void AddForce(float x, float y) override;       // (-x, y + lift)
    void AddForce(float x) override;                // (x, 5) or (x + 10, 5)
    void DrillAddForce(float x, float y) override;  // (x, y + drill lift)
    void NoAddForce(float x, float y) override;     // (x, y)
    // Bosses 30001, 30003, 30006 and the bonus-round target.
    bool IgnoresKnockBack() const;

private:
    IEnemyDriver* AddDriver(const std::string& typeName);
    void Push(float x, float y);
    bool Weightless() const { return mapType == MapType::weightlessness; }

    rt::Handle<rt::Component> driver;
};
