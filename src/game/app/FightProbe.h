#pragma once

#include <nlohmann/json.hpp>

namespace rt {
class App;
class Node;
}

// Watches a running fight from outside, as the balance report reads it: how long one car rests
// on the other, how long a car lies on its roof, and how long a car is outside the camera's view.
// The bot samples it between its looks at the game; nothing here touches the fight.
class FightProbe {
public:
    // One car rests on the other when it stands this much above where it stood at the fight's
    // start (on its wheels, on the ground), the other does not, and the two overlap in x.
    // Measured from each car's own standing height, so a tall boss is not a lock.
    static constexpr float kOnTopRise = 0.6f;    // world units
    static constexpr float kGroundedRise = 0.3f; // world units: the lower car is still on the ground
    static constexpr float kOnTopReach = 2.4f;   // world units, centre to centre
    // A car is overturned past this tilt from upright.
    static constexpr float kOverturnDegrees = 100.0f;

    void Begin();
    // `seconds`: the fight time since the last sample.
    void Sample(const rt::App& app, double seconds);
    // {"lockSeconds","playerOnTopSeconds","overturnLongestSeconds","outOfViewSeconds","samples"}
    nlohmann::ordered_json Summary() const;

    // The car's tilt from upright in degrees, 0 to 180 (mirrored cars read the same).
    static float Tilt(const rt::Node& car);
    // True when `upper` rests on `lower`; `upperRise` and `lowerRise` are how far each stands
    // above its standing height.
    static bool OnTop(const rt::Node& upper, float upperRise, const rt::Node& lower, float lowerRise);

private:
    double lockSeconds = 0.0;
    double playerOnTopSeconds = 0.0;
    double outOfViewSeconds = 0.0;
    double overturnRun[2] = {0.0, 0.0};   // player, enemy: the running stretch on the roof
    double overturnLongest = 0.0;
    float standingY[2] = {0.0f, 0.0f};   // player, enemy: where each stood at the first sample
    int samples = 0;
};
