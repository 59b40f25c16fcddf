/*
 * Opens a try in Tried and settles it in Check, where only a risen level counts as payment.
 */
#include "game/app/AutoplayVideoTries.h"

void AutoplayVideoTries::Tried(double now, int level) {
    pending = true;
    pressedAt = now;
    levelBefore = level;
}

AutoplayVideoTries::Look AutoplayVideoTries::Check(double now, int level, bool running) {
    if (!pending) {
        return Look::Idle;
    }
    // Tested before the wait, so payment counts even while the game is paused.
    if (level > levelBefore) {
        pending = false;
        return Look::Paid;
    }
    if (!running || now - pressedAt < SettleSeconds) {
        return Look::Waiting;
    }
    pending = false;
    blockedUntil = now + RetrySeconds;
    ++failures;
    return Look::Failed;
}
