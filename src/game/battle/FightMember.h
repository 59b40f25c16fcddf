#pragma once

#include "game/app/MessageManage.h"
#include "runtime/core/Component.h"

// Whatever takes part in a fight: a weapon, a driver, a car parent, the turret, a boss. It keeps
// its side and whether the fight runs, and hears the fight start (ChangeGame) and end (EndGame)
// for as long as it lives. A member joins from its Start, so members hear the fight in the
// order they started, as the combat manager and the HUD expect.
class FightMember : public rt::Component {
public:
    bool IsGame() const { return isGame; }
    bool IsPlayerSide() const { return isPlayer; }

    // The fight starts and ends; the base only keeps isGame.
    virtual void ChangeGame() { isGame = true; }
    virtual void EndGame() { isGame = false; }

    bool isPlayer = false;   // the player's side; the enemy's otherwise
    bool isGame = false;     // between ChangeGame and EndGame

protected:
    // Subscribes to the fight's start and end. A member with more to do at Start calls it first.
    void JoinFight();
    void Start() override { JoinFight(); }
    void OnDestroy() override;

private:
    MessageSubscription changeGame;
    MessageSubscription endGame;
};
