#pragma once

#include <nlohmann/json.hpp>

// The driver's `dump fight`: the numbers of the fight under their own names, the kind of fight
// ("gate", "activity", "world") and the manager's enemyName and pickAward; null while no combat
// screen has registered its fight.
class FightDump {
public:
    static nlohmann::ordered_json Describe();
    // Adds the dump to the automation driver.
    static void Register();
};
