#pragma once

// How the autoplay bot treats a rewarded video that may not play: one try at a time, judged by
// whether it paid. A try that did not pay (the ad was not loaded, or it closed early) keeps the
// bot off videos for RetrySeconds, so it takes a paid rung or starts the fight meanwhile and
// tries again later, instead of pressing the same button again and again.
class AutoplayVideoTries {
public:
    enum class Look { Idle, Waiting, Paid, Failed };

    static constexpr double SettleSeconds = 1.0;   // after a press: the ad pauses the game, or an error shows
    static constexpr double RetrySeconds = 60.0;   // off videos after a try that did not pay

    // Whether a video may be tried now.
    bool CanTry(double now) const { return !pending && now >= blockedUntil; }
    // A video rung at `level` was pressed at `now`.
    void Tried(double now, int level);
    // One look at the pressed rung: `level` its level now, `running` the game not paused by an
    // ad. Paid once the level rose; Failed once the game runs on SettleSeconds after the press
    // without it; Waiting meanwhile (the ad shows); Idle when no try is open.
    Look Check(double now, int level, bool running);

    int Failures() const { return failures; }

private:
    bool pending = false;
    double pressedAt = 0.0;
    int levelBefore = 0;
    double blockedUntil = 0.0;
    int failures = 0;
};
