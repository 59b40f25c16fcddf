/*
 * Decides from the fight's numbers whether it has ended and whether the hood is due. Check changes
 * the state it is given but leaves isGame set, so the caller has to clear it or the next call can
 * report an end again.
 */
#include "game/battle/FightRule.h"

FightEnd FightRule::Check(FightState& s, FightKind kind, float deltaTime) {
    if (!s.isGame) {
        return FightEnd::None;
    }
    switch (kind) {
    case FightKind::Activity:
        s.gameTime -= deltaTime;
        // Either the timer or the target's health ends the round, and both count as a win.
        if (s.gameTime <= 0.0f || s.hpEnemy <= 0.0f) {
            if (s.gameTime < 0.0f) {
                s.gameTime = 0.0f;   // the countdown never shows a negative time
            }
            return FightEnd::Win;
        }
        return FightEnd::None;
    case FightKind::World:
        if (s.hpPlayer <= 0.0f) {
            s.hpPlayer = 0.0f;
            return FightEnd::Loss;
        }
        if (s.hpEnemy <= 0.0f) {
            s.hpEnemy = 0.0f;
            return FightEnd::Win;
        }
        return FightEnd::None;
    case FightKind::Gate:
        s.gameTime -= deltaTime;
        if (s.gameTime <= 0.0f) {
            s.gameTime = 0.0f;
            // Time is settled before the deaths below: 50 against 50 is a loss, 51 against 50 a
            // win.
            return s.hpPlayer > s.hpEnemy ? FightEnd::Win : FightEnd::Loss;
        }
        if (s.hpPlayer <= 0.0f) {
            s.hpPlayer = 0.0f;
            return FightEnd::Loss;
        }
        if (s.hpEnemy <= 0.0f) {
            s.hpEnemy = 0.0f;
            return FightEnd::Win;
        }
        return FightEnd::None;
    }
    return FightEnd::None;
}

bool FightRule::HoodExplodeDue(const FightState& s) {
    // The start health is checked here so that the division below cannot be by zero.
    if (!s.isEnemy || !s.isExplode || s.enemyInitHP <= 0.0f) {
        return false;
    }
    return s.hpEnemy / s.enemyInitHP <= 0.7f;
}

const char* FightRule::KindName(FightKind kind) {
    switch (kind) {
    case FightKind::Gate: return "gate";
    case FightKind::Activity: return "activity";
    case FightKind::World: return "world";
    }
    return "gate";
}
