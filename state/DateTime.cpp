/*
 * Converts between calendar parts and seconds since 1970 in UTC, which turns the distance between
 * two dates into a subtraction. FromParts checks its parts; SecondsSinceEpoch does not, and relies
 * on them naming a real date.
 */
#include "state/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace tb {
long long DateTime::SecondsSinceEpoch() const {
    using namespace std::chrono;
    // sys_days counts whole days from 1970-01-01: 1970-01-02 01:00:05 gives 1 * 86400 + 3600 + 5 =
    // 90005.
    sys_days days = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                   std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<long long>(days.time_since_epoch().count()) * 86400 + hour * 3600LL + minute * 60LL +
           second;
}

double DateTime::NowSeconds() {
    if (clock) return clock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

DateTime DateTime::Now() {
    // floor, not truncation, keeps times before 1970 in the right second: -0.5 becomes -1, which
    // is 23:59:59.
    const std::time_t now = static_cast<std::time_t>(std::floor(NowSeconds()));
    std::tm utc{};
    gmtime_r(&now, &utc);
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    // Ranges come first because chrono's month and day hold only small numbers; ok() then refuses
    // dates such as 31 April.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    if (!year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}}
             .ok())
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    return DateTime{year, month, day, hour, minute, second};
}

long long DateTime::SecondsUntil(const DateTime& later) const {
    return later.SecondsSinceEpoch() - SecondsSinceEpoch();
}

}  // namespace tb
