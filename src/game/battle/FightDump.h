#pragma once

#include <nlohmann/json.hpp>

// The driver's `dump fight`: the numbers of the fight under their own names, the kind of fight
// ("gate", "activity", "world") and the manager's enemyName and pickAward; null while no combat
// screen has registered its fight. "player" and "enemy" give each car's body: position (world
// units), angle (degrees, 0 upright, counter-clockwise positive, -180..180], velocity (units/s)
// and whether its ground sensor touches anything; null while that car is missing.
namespace rt {
class Node;
}

class FightDump {
public:
    static nlohmann::ordered_json Describe();
    // One car's state as above; null without a car or a body.
    static nlohmann::ordered_json CarState(const rt::Node* car);
    // A body rotation in degrees folded into (-180, 180].
    static float UprightAngle(float degrees);
    // Adds the dump to the automation driver.
    static void Register();
};
