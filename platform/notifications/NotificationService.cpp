#include "platform/notifications/NotificationService.h"

#include <ctime>

#include "platform/notifications/RecordingNotificationService.h"

namespace tb {
namespace {

std::unique_ptr<NotificationService>& Installed() {
    static std::unique_ptr<NotificationService> service;
    return service;
}

}  // namespace

LocalClockTime ToLocalTime(NotificationTime time) {
    const std::time_t t = static_cast<std::time_t>(time.time_since_epoch().count());
    std::tm local{};
    localtime_r(&t, &local);
    return LocalClockTime{local.tm_wday, local.tm_hour, local.tm_min, local.tm_sec};
}

namespace Notifications {

NotificationService& Service() {
    if (!Installed()) Installed() = std::make_unique<RecordingNotificationService>();
    return *Installed();
}

// Destroys the previous service, so references obtained earlier from Service() must not be used
// afterwards.
void Install(std::unique_ptr<NotificationService> service) { Installed() = std::move(service); }

}  // namespace Notifications

}  // namespace tb
