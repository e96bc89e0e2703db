#pragma once
// Local reminders through the system's notification service: cancel by id, schedule a one-shot
// or a repeating notification with a title, a text, an accent colour and a large icon. One
// service is installed for the process (the desktop one by the game executable); until then an
// in-memory recording service stands in, so nothing reaches the desktop from tests.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tb {

using NotificationClock = std::chrono::system_clock;
using NotificationTime = std::chrono::sys_seconds;

struct NotificationContent {
    std::string title;
    std::string text;
    uint8_t accent[4] = {255, 255, 255, 255};  // RGBA
    std::string largeIcon;                     // an icon name of the game ("app_icon")
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
};

// Exact fires at the due second; inexact lets the system batch it a little later.
enum class NotificationTiming { exact, inexact };

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void CancelNotification(int id) = 0;
    // A single notification `delaySeconds` from now; it replaces any pending one with the same id.
    virtual void SendNotification(int id, int64_t delaySeconds, const NotificationContent& content,
                                  NotificationTiming timing) = 0;
    // First after `delaySeconds`, then every `repeatSeconds` (at least 1); replaces the same id.
    virtual void SendRepeatingNotification(int id, int64_t delaySeconds, int64_t repeatSeconds,
                                           const NotificationContent& content) = 0;
    // The service's clock, which the schedules count from.
    virtual NotificationTime Now() const = 0;
};

// The local weekday (Sunday 0 … Saturday 6) and time of day of a moment, in the process's zone.
struct LocalClockTime {
    int dayOfWeek = 0;
    int hour = 0, minute = 0, second = 0;
};
LocalClockTime ToLocalTime(NotificationTime time);

namespace Notifications {

NotificationService& Service();
// Replaces the service; nullptr brings back the in-memory stand-in.
void Install(std::unique_ptr<NotificationService> service);

}  // namespace Notifications

}  // namespace tb
