/*
 * Turns the running fight into JSON for the automation driver. Register hooks Describe in under
 * "fight"; Describe reads the fight through CombatManager and calls CarState for each car. It only
 * reads, so a dump does not alter the fight. A missing part becomes JSON null instead of an error.
 */
#include "game/battle/FightDump.h"

#include "game/battle/CombatManager.h"
#include "game/battle/FightState.h"
#include "game/battle/WheelCollider.h"
#include "runtime/core/Node.h"
#include "runtime/loop/Driver.h"
#include "runtime/physics/Rigidbody2D.h"

#include <cmath>

float FightDump::UprightAngle(float degrees) {
    // remainder takes off the nearest whole number of turns, so 270 gives -90 and 350 gives -10.
    // Half turns can land on either sign: 540 gives -180, which the next line folds to 180 so that
    // upside down has a single value.
    const float angle = std::remainder(degrees, 360.0f);
    return angle == -180.0f ? 180.0f : angle;
}

nlohmann::ordered_json FightDump::CarState(const rt::Node* car) {
    const rt::Rigidbody2D* body = car != nullptr ? car->GetComponent<rt::Rigidbody2D>() : nullptr;
    // Also covers a null car, so car can be used freely below this check.
    if (body == nullptr) {
        return nullptr;
    }
    const rt::Vec2 position = body->Position();
    const rt::Vec2 velocity = body->Velocity();
    const WheelCollider* sensor = car->GetComponentInChildren<WheelCollider>(true);
    nlohmann::ordered_json out;
    out["x"] = position.x;
    out["y"] = position.y;
    out["angle"] = UprightAngle(body->Rotation());
    out["vx"] = velocity.x;
    out["vy"] = velocity.y;
    // A car without a sensor reports false, the same as one in the air.
    out["grounded"] = sensor != nullptr && sensor->isConnectGround;
    return out;
}

nlohmann::ordered_json FightDump::Describe() {
    CombatManager* manager = CombatManager::Initial();
    const FightState* s = manager != nullptr ? manager->GetFight() : nullptr;
    // A null manager leaves s null too, so past this check both pointers are valid.
    if (s == nullptr) {
        return nullptr;
    }
    nlohmann::ordered_json out;
    out["kind"] = FightRule::KindName(manager->GetKind());
    out["hpPlayer"] = s->hpPlayer;
    out["hpEnemy"] = s->hpEnemy;
    out["playerInitHP"] = s->playerInitHP;
    out["enemyInitHP"] = s->enemyInitHP;
    out["defensePlayer"] = s->defensePlayer;
    out["defenseEnemy"] = s->defenseEnemy;
    out["gameTime"] = s->gameTime;
    out["playerAttackUp"] = s->playerAttackUp;
    out["enemyAttackUp"] = s->enemyAttackUp;
    out["playerDefenseUp"] = s->playerDefenseUp;
    out["enemyDefenseUp"] = s->enemyDefenseUp;
    out["playerDR"] = s->playerDR;
    out["enemyDR"] = s->enemyDR;
    out["playerMeleeThrons"] = s->playerMeleeThrons;
    out["enemyMeleeThrons"] = s->enemyMeleeThrons;
    out["playerRemoteThrons"] = s->playerRemoteThrons;
    out["enemyRemoteThrons"] = s->enemyRemoteThrons;
    out["isGame"] = s->isGame;
    out["isExplode"] = s->isExplode;
    out["surplus"] = s->surplus;
    out["isPlayer"] = s->isPlayer;
    out["isEnemy"] = s->isEnemy;
    out["enemyName"] = manager->GetName();
    out["pickAward"] = manager->GetPickAward();
    out["player"] = CarState(manager->GetPlayer());
    out["enemy"] = CarState(manager->GetEnemy());
    return out;
}

void FightDump::Register() {
    // Describe runs anew for each dump. The conversion to plain json sorts the keys by name, so
    // the order set in Describe is not kept here.
    rt::Driver::AddDump("fight", [] { return nlohmann::json(Describe()); });
}
