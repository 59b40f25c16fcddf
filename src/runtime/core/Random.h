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
};

} // namespace rt
