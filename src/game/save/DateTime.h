#pragma once

#include <cstdint>

// A calendar time: ticks (100-ns units) since 0001-01-01 00:00 in its own reckoning, either UTC or
// the device's local wall clock; which one is the caller's to know, as with the save's tick fields.
struct DateTime {
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;   // 1970-01-01
    static constexpr int64_t NtpEpochTicks = 599'266'080'000'000'000;    // 1900-01-01

    int64_t ticks = 0;   // 100 ns

    // The device clock (rt::Clock): UTC, and local = UTC + the zone's offset.
    static DateTime UtcNow();
    static DateTime LocalNow();
    // Seconds since 1970-01-01 00:00 of the same reckoning.
    static DateTime FromUnixSeconds(double seconds);
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // Midnight that began this day.
    DateTime Date() const;
    DateTime AddSeconds(double seconds) const;
    // Seconds since 1970-01-01 00:00 of the same reckoning, with fractions.
    double ToUnixSeconds() const;
    // The date as yyyyMMdd.
    int DayNumber() const;
    void Civil(int& year, int& month, int& day) const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};
