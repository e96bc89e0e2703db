#pragma once
// The reminder to come back and play: each time the game scene starts, the single pending
// reminder (id 1) is replaced by one some days ahead, on a weekday the table allows, at that
// weekday's time of day, through the notification service.

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/DayOfWeek.h"

namespace tb {

struct LocalClockTime;

class CallNotifications : public Component {
public:
    static constexpr int kNotificationId = 1;

    std::vector<DayOfWeek> dayOfWeek;  // Sunday first
    int minDate = 4;
    int timeDelay = 10;
    bool loopRemind = true;

    void Start() override;

    // The days ahead and the table entry that give the reminder, from today's weekday: the first
    // day at least minDate ahead whose weekday allows reminders, wrapping over the week; exactly
    // minDate days when none does. The entry index may lie outside the table.
    struct Choice {
        int days = 0;
        int entry = 0;
    };
    static Choice ChooseDay(int today, int minDate, const std::vector<DayOfWeek>& table);
    // Seconds from `now` to the time of day `time` (hours:minutes[:seconds]), field by field, so it
    // may be negative; a time that does not parse counts as 00:00:00.
    static int SecondsToTime(const std::string& time, const LocalClockTime& now);

    static void Describe(TypeDescriber<CallNotifications>& d);
};

}  // namespace tb
