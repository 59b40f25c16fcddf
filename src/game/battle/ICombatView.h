#pragma once

struct FightState;

namespace rt {
class Node;
}

// What CombatManager needs from the combat screen. The screen (a component) implements it, owns
// the FightState and registers itself with CombatManager::SetCombat each time it is shown.
//
// CombatManager drives the fight from there: it applies every hit to Fight(), runs the
// end-of-fight check every frame and the hood check every physics step, and calls back here to
// show the results. The screen itself only draws (bars, trailing fill, texts, icons) and runs
// the result sequences.
class ICombatView {
public:
    virtual ~ICombatView() = default;

    // The numbers of the fight this screen shows.
    virtual FightState& Fight() = 0;

    // A side's health changed: set its bar and its text (the integer part; "0" at 0). Whether the
    // trailing fill catches up is in FightState::isPlayer / isEnemy, set before this call.
    virtual void RefreshHealth(bool isPlayer) = 0;
    // gameTime changed: the countdown shows it ("00": whole seconds, at least two digits).
    virtual void ShowCountdown() = 0;
    // The parent of the side's buff icon items ("StatusBar/PlayerBar" or "StatusBar/EnemyBar");
    // null when the screen has none.
    virtual rt::Node* StatusBar(bool isPlayer) = 0;

    // The result sequences, started in the frame the fight ends.
    virtual void IntoVictory() = 0;
    virtual void IntoFail() = 0;
    virtual void IntoWorldVictory() = 0;
    virtual void IntoWorldFail() = 0;
};
