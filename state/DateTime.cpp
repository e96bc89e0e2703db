#include "state/DateTime.h"

#include <chrono>
#include <ctime>

namespace tb {
namespace {

long long SecondsSinceEpoch(const DateTime& t) {
    using namespace std::chrono;
    sys_days days = year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                   day{static_cast<unsigned>(t.day)}};
    return static_cast<long long>(days.time_since_epoch().count()) * 86400 + t.hour * 3600LL +
           t.minute * 60LL + t.second;
}

}  // namespace

DateTime DateTime::Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    if (!year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}}
             .ok())
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    return DateTime{year, month, day, hour, minute, second};
}

long long DateTime::SecondsUntil(const DateTime& later) const {
    return SecondsSinceEpoch(later) - SecondsSinceEpoch(*this);
}

}  // namespace tb
