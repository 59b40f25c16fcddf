/*
 * Gives UTC seconds and the local zone offset, with the time taken from either a simulated value
 * or the system clock plus a shift. The settings live in one ClockState; Advance() and Set()
 * change whichever of simulatedNow and realShift is in use, and UtcNowSeconds() reads the same one
 * and limits the result.
 */
#include "runtime/core/Clock.h"

#include <chrono>
#include <ctime>

namespace rt {

namespace {

struct ClockState {
    bool simulated = false;
    double simulatedNow = 0.0;   // seconds, when simulated
    double realShift = 0.0;      // seconds added to the real clock
    bool offsetSet = false;
    int32_t offset = 0;          // seconds east of UTC
};

ClockState& State() {
    static ClockState state;
    return state;
}

double RealNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

int32_t SystemOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int32_t>(local.tm_gmtoff);
}

} // namespace

double Clock::UtcNowSeconds() {
    const ClockState& s = State();
    const double now = s.simulated ? s.simulatedNow : RealNow() + s.realShift;
    if (!(now >= kMinUnix)) {
        return kMinUnix;   // NaN too
    }
    // Only the reading is limited: a simulated time 10 seconds past the maximum, moved back by 5,
    // still reads the maximum.
    return now > kMaxUnix ? kMaxUnix : now;
}

int64_t Clock::UtcNowUnix() {
    return static_cast<int64_t>(UtcNowSeconds());
}

int32_t Clock::UtcOffsetSeconds() {
    const ClockState& s = State();
    return s.offsetSet ? s.offset : SystemOffset();
}

void Clock::UseSimulated(double unixSeconds) {
    State().simulated = true;
    State().simulatedNow = unixSeconds;
}

void Clock::UseReal() {
    // realShift is left alone, so an earlier shift of the real clock applies again.
    State().simulated = false;
}

bool Clock::IsSimulated() {
    return State().simulated;
}

void Clock::Advance(double seconds) {
    ClockState& s = State();
    if (s.simulated) {
        s.simulatedNow += seconds;
    } else {
        s.realShift += seconds;
    }
}

void Clock::Set(double unixSeconds) {
    ClockState& s = State();
    if (s.simulated) {
        s.simulatedNow = unixSeconds;
    } else {
        // If the real clock says 1000, Set(1500) stores 500, and ten seconds later the reading is
        // 1510.
        s.realShift = unixSeconds - RealNow();
    }
}

void Clock::SetUtcOffset(int32_t seconds) {
    State().offsetSet = true;
    State().offset = seconds < -kMaxUtcOffset ? -kMaxUtcOffset : (seconds > kMaxUtcOffset ? kMaxUtcOffset : seconds);
}

void Clock::Reset() {
    State() = ClockState{};
}

} // namespace rt
