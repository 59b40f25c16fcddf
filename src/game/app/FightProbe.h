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
    // One car rests on the other when its centre is this much higher and the two overlap in x.
    static constexpr float kOnTopRise = 0.6f;    // world units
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
    // True when `upper` rests on `lower`.
    static bool OnTop(const rt::Node& upper, const rt::Node& lower);

private:
    double lockSeconds = 0.0;
    double playerOnTopSeconds = 0.0;
    double outOfViewSeconds = 0.0;
    double overturnRun[2] = {0.0, 0.0};   // player, enemy: the running stretch on the roof
    double overturnLongest = 0.0;
    int samples = 0;
};
