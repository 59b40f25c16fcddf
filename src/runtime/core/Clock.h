#pragma once

#include <cstdint>
#include <functional>

namespace rt {

// The device clock: UTC now and the local zone offset. Headless runs drive it from simulated
// time so that a run is repeatable; a window run reads the real clock unless told otherwise.
class Clock {
public:
    // The readings the game deals in: 1970-01-01 00:00:00 to 9999-12-31 23:59:59 UTC, and zones
    // up to 14 hours either side of UTC. Outside input is checked against these; the clock itself
    // never reads outside them.
    static constexpr double kMinUnix = 0;
    static constexpr double kMaxUnix = 253402300799;
    static constexpr int32_t kMaxUtcOffset = 14 * 3600;
    static bool InRange(double unixSeconds) { return unixSeconds >= kMinUnix && unixSeconds <= kMaxUnix; }
    static bool OffsetInRange(double seconds) { return seconds >= -kMaxUtcOffset && seconds <= kMaxUtcOffset; }

    // Seconds since 1970-01-01 UTC, with fractions.
    static double UtcNowSeconds();
    // Whole seconds since 1970-01-01 UTC.
    static int64_t UtcNowUnix();
    // Local time minus UTC, in seconds (e.g. 3600 for UTC+1).
    static int32_t UtcOffsetSeconds();

    // Simulated clock: starts at `unixSeconds` and only moves through Advance/Set.
    static void UseSimulated(double unixSeconds);
    // Real clock (the default).
    static void UseReal();
    static bool IsSimulated();
    // Moves a simulated clock forward by seconds (frames call this with the unscaled step);
    // on the real clock it shifts the reading by that much, so `clock +N` works in a window too.
    static void Advance(double seconds);
    // Sets the reading to unixSeconds (simulated or as an offset on the real clock).
    static void Set(double unixSeconds);
    static void SetUtcOffset(int32_t seconds);
    // Back to the real clock with no offset, zone from the system.
    static void Reset();
};

} // namespace rt
