/*
 * Schedules one reminder notification at each start, replacing the previous one. The weekday table
 * and the minimum number of days pick the day, the entry's time of day and the local clock give
 * the delay in seconds, and the text comes from the current language.
 */
#include "presentation/CallNotifications.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/notifications/NotificationService.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"

namespace tb {
namespace {

constexpr int kDaySeconds = 86400;

// A field of digits only, at most a few of them: "19", "08".
bool ReadField(const std::string& text, int& out) {
    // The length limit keeps std::stoi from overflowing; the value itself is not checked against
    // hours or minutes.
    if (text.empty() || text.size() > 4) return false;
    for (unsigned char c : text) {
        if (!std::isdigit(c)) return false;
    }
    out = std::stoi(text);
    return true;
}

}  // namespace

// Tries seven days in a row, starting minDate days from today (a negative minDate counts as 0).
// With today = 5 and minDate = 3 the first entry is 8 % 7 = 1; if that one is off and entry 2 is
// on, the result is 4 days and entry 2.
CallNotifications::Choice CallNotifications::ChooseDay(int today, int minDate,
                                                       const std::vector<DayOfWeek>& table) {
    const int days = std::max(minDate, 0);
    for (int extra = 0; extra < 7; ++extra) {
        const int entry = ((today + days + extra) % 7 + 7) % 7;
        // An entry the table does not have: the caller gives up.
        if (entry >= static_cast<int>(table.size())) return {days + extra, entry};
        if (table[static_cast<size_t>(entry)].alowRemind) return {days + extra, entry};
    }
    // No weekday allows a reminder: the first candidate day is used all the same.
    return {days, ((today + days) % 7 + 7) % 7};
}

// Accepts "h:m" or "h:m:s" and returns the signed distance from now within the same day. "19:30"
// at 20:00:10 gives -10 + 1800 - 3600 = -1810; Start adds the whole days.
int CallNotifications::SecondsToTime(const std::string& time, const LocalClockTime& now) {
    int fields[3] = {0, 0, 0};
    size_t count = 0, start = 0;
    bool parsed = true;
    while (parsed) {
        const size_t colon = time.find(':', start);
        const std::string part =
            time.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // The count is tested first, so a fourth field fails before it could be written past the
        // array.
        if (count == 3 || !ReadField(part, fields[count])) parsed = false;
        ++count;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    // Text that fails to parse counts as midnight, including any fields already read.
    if (!parsed || count < 2) fields[0] = fields[1] = fields[2] = 0;
    return (fields[2] - now.second) + (fields[1] - now.minute) * 60 + (fields[0] - now.hour) * 3600;
}

void CallNotifications::Start() {
    NotificationService& service = Notifications::Service();
    // Cancelled before the table is checked, so an unusable table also leaves no old reminder
    // behind.
    service.CancelNotification(kNotificationId);

    const LocalClockTime now = ToLocalTime(service.Now());
    const Choice choice = ChooseDay(now.dayOfWeek, minDate, dayOfWeek);
    // Catches a table with fewer entries than the weekday needs, including an empty one, before it
    // is indexed below.
    if (choice.entry < 0 || choice.entry >= static_cast<int>(dayOfWeek.size())) {
        Log::Error("CallNotifications: the weekday table has no entry " + std::to_string(choice.entry) +
                   "; no reminder until the next start");
        return;
    }
    timeDelay =
        SecondsToTime(dayOfWeek[static_cast<size_t>(choice.entry)].time, now) + choice.days * kDaySeconds;
    Log::Info("=====\nRimind after: " + std::to_string(choice.days) +
              " days count down: " + std::to_string(timeDelay) + " secs\n======");

    AllLanguages::EnsureLoaded();
    // Clamped so that an out-of-range language setting cannot index past the text tables.
    const size_t language = static_cast<size_t>(std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1));
    NotificationContent content;
    content.title = AllLanguages::notifiTitle[language];
    content.text = AllLanguages::notifiContent[language];
    const uint8_t accent[4] = {255, 68, 68, 255};
    std::copy(std::begin(accent), std::end(accent), content.accent);
    content.largeIcon = "app_icon";
    content.sound = content.vibrate = content.lights = true;
    if (loopRemind) {
        service.SendRepeatingNotification(kNotificationId, timeDelay, timeDelay, content);
    } else {
        service.SendNotification(kNotificationId, timeDelay, content, NotificationTiming::inexact);
    }
}

void CallNotifications::Describe(TypeDescriber<CallNotifications>& d) {
    using C = CallNotifications;
    d.Field("dayOfWeek", &C::dayOfWeek)
        .Field("minDate", &C::minDate)
        .Field("timeDelay", &C::timeDelay)
        .Field("loopRemind", &C::loopRemind);
}

TB_COMPONENT(CallNotifications)

}  // namespace tb
