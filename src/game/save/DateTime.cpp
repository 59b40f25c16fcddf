/*
 * Converts between tick counts, Unix seconds and calendar dates. Times become ticks through the
 * Unix epoch or through a day count, and Date, Civil and DayNumber go back by cutting the ticks
 * into whole days. No zone is stored: only LocalNow adds the offset, and the arithmetic is the
 * same for both reckonings.
 */
#include "game/save/DateTime.h"

#include "runtime/core/Clock.h"

#include <cmath>

namespace {

// Days from 0001-01-01 (proleptic Gregorian) to the given date, and back (H. Hinnant's algorithms,
// shifted from 1970 to year 1).
constexpr int64_t kDaysFromYearOneTo1970 = 719'162;

// Years are counted from March, so the leap day falls at a year's end. 1970-01-01 becomes year
// 1969, era 4, yoe 369, doy 306, doe 135080, giving 719468 and finally 719162.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + kDaysFromYearOneTo1970;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    const int64_t z = days - kDaysFromYearOneTo1970 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March as 0, so 10 and 11 are January and February of the next calendar
    // year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Rounds down where plain division rounds towards zero: one tick before year 1 belongs to day -1,
// not day 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

DateTime DateTime::UtcNow() {
    return FromUnixSeconds(rt::Clock::UtcNowSeconds());
}

DateTime DateTime::LocalNow() {
    return FromUnixSeconds(rt::Clock::UtcNowSeconds() + rt::Clock::UtcOffsetSeconds());
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    // Rounds to the nearest tick, since the product of a fractional double is seldom exact.
    return DateTime{UnixEpochTicks + std::llround(seconds * static_cast<double>(TicksPerSecond))};
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = DaysFromCivil(year, month, day);
    return DateTime{days * TicksPerDay + (int64_t{hour} * 3600 + minute * 60 + second) * TicksPerSecond};
}

DateTime DateTime::Date() const {
    return DateTime{FloorDiv(ticks, TicksPerDay) * TicksPerDay};
}

DateTime DateTime::AddSeconds(double seconds) const {
    return DateTime{ticks + std::llround(seconds * static_cast<double>(TicksPerSecond))};
}

double DateTime::ToUnixSeconds() const {
    return static_cast<double>(ticks - UnixEpochTicks) / static_cast<double>(TicksPerSecond);
}

int DateTime::DayNumber() const {
    int year = 0;
    int month = 0;
    int day = 0;
    Civil(year, month, day);
    return year * 10000 + month * 100 + day;
}

void DateTime::Civil(int& year, int& month, int& day) const {
    CivilFromDays(FloorDiv(ticks, TicksPerDay), year, month, day);
}
