/*
 * Turns second counts into text and runs the timed work of each step. Updata has the save update
 * its day and boss timers before it counts down the gate that Shake armed. The countdown texts
 * take their seconds from the save or beginDate and share GetSecondString.
 */
#include "game/app/CountdownManager.h"

#include "game/save/PlayerDataManager.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Time.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

std::string TwoDigits(int64_t value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    // The sign goes on after padding, so -5 becomes "-05".
    return (value < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}

} // namespace

std::string CountdownManager::GetSecondString(int second, bool changeForm) {
    // 3725 gives "01:02:05", or "02:05" without the hours.
    const int64_t total = second;
    const int64_t hours = total / 3600;
    const int64_t minutes = (total % 3600) / 60;
    const int64_t seconds = total % 60;
    if (changeForm) {
        return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
    }
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

void CountdownManager::Updata() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->RefreshDay();
    player->WorldBossCountDown();
    if (isVibrating) {
        time -= rt::Time::fixedDeltaTime;
        if (time <= 0.0f) {
            // Take the callback first: it may start the next gate.
            std::function<void()> call = std::move(onCall);
            // A moved-from function has no defined content, so it is cleared. All gate state is
            // reset before the call, so a Shake made inside it survives.
            onCall = nullptr;
            isVibrating = false;
            time = VibrationGate;
            if (call) {
                call();
            }
        }
    }
}

// The time left is not touched: a second call during a running gate only replaces the callback.
void CountdownManager::Shake(std::function<void()> onVibrateEnd) {
    isVibrating = true;
    onCall = std::move(onVibrateEnd);
}

int64_t CountdownManager::DateTimeToUnixTimestamp(const DateTime& t) {
    // In whole ticks: a double of today's seconds cannot hold the last digit of a tick.
    const int64_t ticks = t.ticks - DateTime::UnixEpochTicks;
    // Division truncates toward zero, so negatives are rounded as positives and negated: -1.5 s
    // gives -2.
    const int64_t half = DateTime::TicksPerSecond / 2;
    return ticks >= 0 ? (ticks + half) / DateTime::TicksPerSecond : -((-ticks + half) / DateTime::TicksPerSecond);
}

DateTime CountdownManager::ConvertIntDateTime(double d) {
    // With an offset of 7200 s, d = 0 gives 02:00.
    return DateTime::FromUnixSeconds(rt::Clock::UtcOffsetSeconds()).AddSeconds(d);
}

std::string CountdownManager::Refresh() {
    // A shop day lasts 86400 s: begun 400 s ago, it has 86000 left, shown as "23:53:20".
    const int64_t seconds = beginDate - rt::Clock::UtcNowUnix() + 86400;
    if (seconds <= 0) {
        PlayerDataManager::Initial()->MysteryShopRefresh();
    }
    return GetSecondString(static_cast<int>(seconds), true);
}

std::string CountdownManager::GetOpenWorldBoss() {
    return GetSecondString(static_cast<int>(PlayerDataManager::Initial()->GetOpenWorldBoss()), true);
}

std::string CountdownManager::GetDefeatWorldBoss() {
    const int64_t left = PlayerDataManager::Initial()->GetDefeatWorldBoss();
    return left == 0 ? std::string() : GetSecondString(static_cast<int>(left), true);
}
