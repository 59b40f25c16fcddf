#pragma once

#include "game/save/DateTime.h"
#include "runtime/core/ProcessReset.h"

#include <cstdint>
#include <functional>
#include <string>

// Countdown texts, the per-step clock work the start component drives (bonus-round cool-down,
// world-boss timers, the vibration gate) and the calendar-to-seconds conversions.
class CountdownManager {
public:
    static constexpr float VibrationGate = 0.7f;         // s between two vibrations

    // "hh:mm:ss" (hours may have more digits) or, with changeForm false, "mm:ss" without the hours.
    // Parts are truncated toward zero; negative counts give "-05"-style parts.
    static std::string GetSecondString(int second, bool changeForm);

    // Every physics step: bonus-round cool-down, world-boss timers, then the vibration gate.
    static void Updata();
    // Starts the vibration gate; onVibrateEnd runs when it ends.
    static void Shake(std::function<void()> onVibrateEnd);

    // Seconds from 1970-01-01 00:00 to t, both in t's own reckoning, rounded to the nearest second.
    static int64_t DateTimeToUnixTimestamp(const DateTime& t);
    // The local time of 1970-01-01 00:00 UTC plus d seconds.
    static DateTime ConvertIntDateTime(double d);

    // The mystery shop's countdown text; renews the shop's day when it has run out.
    static std::string Refresh();
    // Time until the world-boss event opens, and until it ends ("" once ended).
    static std::string GetOpenWorldBoss();
    static std::string GetDefeatWorldBoss();

    static inline int64_t beginDate = 0;        // s, start of the current mystery-shop day
    static inline bool isVibrating = false;      // the vibration gate is running
    static inline float time = VibrationGate;    // s left on the gate
    static inline std::function<void()> onCall;  // runs when the gate ends

private:
    static inline rt::StaticReset reset{[] {
        beginDate = 0;
        isVibrating = false;
        time = VibrationGate;
        onCall = nullptr;
    }};
};
