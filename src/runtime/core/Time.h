#pragma once

namespace rt {

// Game time. The loop advances it by exactly one frame (1/targetFrameRate) of unscaled time per
// frame, in a window and headless alike, so the same inputs give the same game.
struct Time {
    static inline float deltaTime = 0.0f;            // this frame, scaled, seconds
    static inline float unscaledDeltaTime = 0.0f;    // this frame, seconds
    static inline float fixedDeltaTime = 1.0f / 60.0f;  // physics step, seconds
    static inline float timeScale = 1.0f;            // 0 pauses the game (ads)
    static inline double time = 0.0;                 // scaled seconds since start
    static inline double unscaledTime = 0.0;         // seconds since start
    static inline double fixedTime = 0.0;            // scaled seconds of physics stepped
    static inline long long frameCount = 0;
    static inline int targetFrameRate = 60;          // frames per second
    static inline bool inFixedStep = false;          // FixedUpdate is running

    // Current step for timers: the physics step inside FixedUpdate, else the frame's delta.
    static float Step() { return inFixedStep ? fixedDeltaTime : deltaTime; }
    static void Reset() {
        deltaTime = 0.0f;
        unscaledDeltaTime = 0.0f;
        fixedDeltaTime = 1.0f / 60.0f;
        timeScale = 1.0f;
        time = 0.0;
        unscaledTime = 0.0;
        fixedTime = 0.0;
        frameCount = 0;
        targetFrameRate = 60;
        inFixedStep = false;
    }
};

} // namespace rt
