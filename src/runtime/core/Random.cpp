/*
 * One shared 64-bit Mersenne Twister feeds both Range overloads and Value, so each draw shifts
 * what later calls return.
 */
#include "runtime/core/Random.h"

#include <random>

namespace rt {

namespace {

constexpr uint64_t kDefaultSeed = 20261223u;
uint64_t lastSeed = kDefaultSeed;

std::mt19937_64& Engine() {
    static std::mt19937_64 engine(kDefaultSeed);
    return engine;
}

} // namespace

void Random::InitState(uint64_t seed) {
    lastSeed = seed;
    Engine().seed(seed);
}

uint64_t Random::Seed() {
    return lastSeed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range consumes no draw, so the sequence stays where it was.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw uniform and the same on every standard library.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw = 0;
    // With span 10, UINT64_MAX % span is 5, so limit is a multiple of 10; the few draws at or
    // above it are redrawn and every remainder stays equally likely.
    do {
        draw = Engine()();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // 24 random bits over [0, 2^24 - 1] map onto [0, 1] inclusive.
    const uint64_t bits = Engine()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

} // namespace rt
