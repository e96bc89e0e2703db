#pragma once
// A calendar date and time of day in UTC, to the second, as the timed rewards store it. UTC, not
// the device's local time, so that a change to summer time or a trip across time zones never reads
// as the clock running backwards.

#include <functional>
#include <optional>

namespace tb {

struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The date and time now, in UTC.
    static DateTime Now();
    // Seconds since 1970-01-01 00:00 UTC now, with their fraction.
    static double NowSeconds();
    // Replaces the system clock (seconds since 1970 UTC) while set: tests move time with it.
    static inline std::function<double()> clock;
    // The moment these parts name, or nothing when they name none (month 13, 31 April, hour 24).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute, int second);
    // Seconds from this moment to `later`, by the calendar (negative when `later` is earlier).
    long long SecondsUntil(const DateTime& later) const;
    // Seconds from 1970-01-01 00:00 to this moment.
    long long SecondsSinceEpoch() const;

    bool operator==(const DateTime&) const = default;
};

}  // namespace tb
