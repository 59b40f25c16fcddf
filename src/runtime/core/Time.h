#pragma once

namespace rt {

// Game time. The loop advances it by whole frames (1/targetFrameRate) of unscaled time: one per
// frame headless, so the same inputs give the same game; in a window as many as the real clock
// says have passed (at most five a frame), so a slow machine does not play in slow motion.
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
