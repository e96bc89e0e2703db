#pragma once
// One weekday of the reminder table (CallNotifications): its name (display only), whether a
// reminder may fall on it, and the time of day ("19:30" or "08:15:30"). Scene data:
//
//     { "dayName": "Sunday", "alowRemind": true, "time": "19:30" }

#include <string>

#include "platform/scene/FieldTraits.h"

namespace tb {

struct DayOfWeek {
    std::string dayName;
    bool alowRemind = false;
    std::string time;
};

template <>
struct FieldTraits<DayOfWeek> : PlainFieldTraits<DayOfWeek> {
    static void Read(const Json& j, DayOfWeek& out, ReferenceReader& refs, const std::string& where) {
        if (!j.is_object()) {
            ReportFieldError(where, "expected { \"dayName\": …, \"alowRemind\": …, \"time\": … }");
            return;
        }
        for (const auto& [key, value] : j.items()) {
            const std::string at = where + "." + key;
            if (key == "dayName")
                FieldTraits<std::string>::Read(value, out.dayName, refs, at);
            else if (key == "alowRemind")
                FieldTraits<bool>::Read(value, out.alowRemind, refs, at);
            else if (key == "time")
                FieldTraits<std::string>::Read(value, out.time, refs, at);
            else
                ReportFieldError(at, "unknown key");
        }
    }
    static Json Write(const DayOfWeek& v) {
        return Json{{"dayName", v.dayName}, {"alowRemind", v.alowRemind}, {"time", v.time}};
    }
};

}  // namespace tb
