/*
 * Records each cancel and send in `calls` and keeps the resulting schedule in `pending`, keyed by
 * id. Nothing fires by itself: TakeDue compares the schedule with the clock and returns what has
 * come due.
 */
#include "platform/notifications/RecordingNotificationService.h"

#include <algorithm>

namespace tb {

RecordingNotificationService::RecordingNotificationService(std::function<NotificationTime()> clock)
    : clock_(std::move(clock)) {}

NotificationTime RecordingNotificationService::Now() const {
    return clock_ ? clock_() : std::chrono::floor<std::chrono::seconds>(NotificationClock::now());
}

void RecordingNotificationService::CancelNotification(int id) {
    // Recorded even when no such id is pending.
    calls.push_back({Call::cancel, id, 0, 0});
    pending.erase(id);
}

void RecordingNotificationService::SendNotification(int id, int64_t delaySeconds,
                                                    const NotificationContent& content,
                                                    NotificationTiming timing) {
    calls.push_back({Call::once, id, delaySeconds, 0});
    // Replaces the same id directly, without a cancel entry in `calls`.
    pending[id] = Pending{id, content, Now() + std::chrono::seconds(delaySeconds), delaySeconds, 0, timing};
}

void RecordingNotificationService::SendRepeatingNotification(int id, int64_t delaySeconds,
                                                             int64_t repeatSeconds,
                                                             const NotificationContent& content) {
    // The call keeps the repeat as given, while the pending entry raises it to at least 1; with 0,
    // TakeDue would treat it as one-shot.
    calls.push_back({Call::repeating, id, delaySeconds, repeatSeconds});
    pending[id] = Pending{id,
                          content,
                          Now() + std::chrono::seconds(delaySeconds),
                          delaySeconds,
                          std::max<int64_t>(repeatSeconds, 1),
                          NotificationTiming::exact};
}

std::vector<RecordingNotificationService::Pending> RecordingNotificationService::TakeDue() {
    std::vector<Pending> shown;
    const NotificationTime now = Now();
    for (auto it = pending.begin(); it != pending.end();) {
        Pending& p = it->second;
        // Each missed interval gets its own copy: due 10, repeat 5 and now 21 give 10, 15 and 20,
        // leaving 25 pending.
        while (p.due <= now) {
            shown.push_back(p);
            if (p.repeatSeconds == 0) break;
            p.due += std::chrono::seconds(p.repeatSeconds);
        }
        if (p.repeatSeconds == 0 && p.due <= now)
            it = pending.erase(it);
        else
            ++it;
    }
    // The map was walked by id, so entries due at the same second stay in id order.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    return shown;
}

}  // namespace tb
