#pragma once
// The test double of the notification service: it schedules nothing outside the process but keeps
// every call and the pending notifications, counted on a clock the test sets.

#include <map>
#include <vector>

#include "platform/notifications/NotificationService.h"

namespace tb {

class RecordingNotificationService : public NotificationService {
public:
    struct Pending {
        int id = 0;
        NotificationContent content;
        NotificationTime due;
        int64_t delaySeconds = 0;
        int64_t repeatSeconds = 0;  // 0: one-shot
        NotificationTiming timing = NotificationTiming::exact;
    };
    struct Call {
        enum Kind { cancel, once, repeating } kind;
        int id;
        int64_t delaySeconds;
        int64_t repeatSeconds;
    };

    // Without a clock, the system's.
    explicit RecordingNotificationService(std::function<NotificationTime()> clock = {});

    void CancelNotification(int id) override;
    void SendNotification(int id, int64_t delaySeconds, const NotificationContent& content,
                          NotificationTiming timing) override;
    void SendRepeatingNotification(int id, int64_t delaySeconds, int64_t repeatSeconds,
                                   const NotificationContent& content) override;
    NotificationTime Now() const override;

    // What would have shown up to the clock's now, in order; repeating ones are rescheduled, the
    // others are no longer pending.
    std::vector<Pending> TakeDue();

    std::map<int, Pending> pending;
    std::vector<Call> calls;

private:
    std::function<NotificationTime()> clock_;
};

}  // namespace tb
