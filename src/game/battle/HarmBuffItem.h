#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"

#include <string>

namespace rt {
class Image;
}

// A status-bar icon that deals damage over time to its side: `attack` once a second through
// CombatManager's damage-over-time entry points, from Init until the fight ends.
class HarmBuffItem : public rt::Component {
public:
    static constexpr float TickSeconds = 1.0f;

    rt::Handle<rt::Image> image;
    bool isEntire = false;          // armed
    float triggeringTime = 0.0f;    // seconds since the last tick
    int attack = 0;                 // damage per tick, points
    bool isPlayer = false;          // the side that takes it

    void Init(const std::string& icon, int attack, bool isPlayer);
    // The fight is over: the item stops and goes.
    void EndGame();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
