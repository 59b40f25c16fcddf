#pragma once

#include "game/battle/FightState.h"

// The kind of fight; CombatManager knows it from the scene assembly's flags.
enum class FightKind {
    Gate,       // an ordinary, boss or bonus gate of the stage
    Activity,   // the bonus round: the timer alone ends it, always as a win
    World,      // the world-boss fight: no timer
};

enum class FightEnd {
    None,   // the fight goes on
    Win,
    Loss,
};

// The end-of-fight rule and the hood trigger, as pure functions over the fight numbers.
class FightRule {
public:
    // One frame of the end-of-fight check (only while isGame; otherwise None and nothing changes).
    // Counts gameTime down by deltaTime where the fight has a timer (not below 0 once it runs
    // out) and sets the dead side's health to 0 when it decides. The player's death is looked at
    // first, so both at 0 in the same frame is a loss; a time-out with equal health is a loss too.
    static FightEnd Check(FightState& s, FightKind kind, float deltaTime);

    // The material enemy's hood is due: its bar is catching up after a change, the explosion is
    // still to come, and its health is at or below 70 percent of the start.
    static bool HoodExplodeDue(const FightState& s);

    static const char* KindName(FightKind kind);
};
