#pragma once
// A local calendar date and time of day, to the second, as the timed rewards store it.

#include <optional>

namespace tb {

struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The device's local date and time now.
    static DateTime Now();
    // The moment these parts name, or nothing when they name none (month 13, 31 April, hour 24).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute, int second);
    // Seconds from this moment to `later`, by the calendar (negative when `later` is earlier).
    long long SecondsUntil(const DateTime& later) const;

    bool operator==(const DateTime&) const = default;
};

}  // namespace tb
