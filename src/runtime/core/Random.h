#pragma once

#include <cstdint>

namespace rt {

// The game's one uniform random source; seeded by --seed so that runs repeat.
class Random {
public:
    static void InitState(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
    // The seed of the last InitState (--seed). Cosmetic effects derive their own numbers from it
    // (with the frame number) instead of drawing from the source, so that drawing a frame, which
    // a window does every frame and headless only for a screenshot, never shifts the game.
    static uint64_t Seed();
};

} // namespace rt
