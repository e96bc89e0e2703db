#pragma once
// Reminders on a Linux desktop. While the game runs, a reminder that falls due is shown through
// the freedesktop notification service (libnotify). The pending reminders are kept in a file of
// the data folder; when the game ends, each one is handed to the user's systemd as a transient
// timer (systemd-run --user) that runs this executable to show it, so it appears even with the
// game closed. Without a user systemd the reminder stays in the file and is shown at the next
// start once it is due. Starting the game takes its timers back: from then on the game shows them
// itself, until it ends and hands them on again.
//
// Every failure (no notification daemon, no user systemd, an unreadable file) is logged once and
// leaves the game running: the reminder is then simply not shown.

#include <map>
#include <string>
#include <vector>

#include "platform/notifications/NotificationService.h"

namespace tb {

class DesktopNotificationService : public NotificationService {
public:
    struct Reminder {
        int id = 0;
        NotificationContent content;
        NotificationTime due;
        int64_t repeatSeconds = 0;  // 0: one-shot
        std::string timerUnit;      // the systemd user timer it was handed to, "" if none
        bool handedOn = false;      // it was with a timer while the game was closed
        bool missed = false;        // its timer ran but could not show it (no notification daemon)
    };
    struct Options {
        std::string pendingFile;  // where the pending reminders are kept
        // What the user timer runs to show reminder ID: these arguments, then "--show-reminder"
        // and the id. Empty: reminders are never handed on (they show at the next start).
        std::vector<std::string> showCommand;
        // Where the icon names of the game ("app_icon") are as image files.
        std::function<std::string(const std::string& iconName)> iconFile;
        std::function<NotificationTime()> clock;  // empty: the system clock
        // Shows one notification; empty: libnotify. False when it could not.
        std::function<bool(const NotificationContent& content, const std::string& iconFile)> show;
        // Runs a program (argv[0] looked up in PATH) and returns its exit status, -1 when it could
        // not be started; empty: the system's.
        std::function<int(const std::vector<std::string>& argv)> run;
    };

    explicit DesktopNotificationService(Options options);
    ~DesktopNotificationService() override;

    void CancelNotification(int id) override;
    void SendNotification(int id, int64_t delaySeconds, const NotificationContent& content,
                          NotificationTiming timing) override;
    void SendRepeatingNotification(int id, int64_t delaySeconds, int64_t repeatSeconds,
                                   const NotificationContent& content) override;
    NotificationTime Now() const override;

    // Shows what has fallen due; the game calls it once a frame.
    void Poll();
    // The game ends: hands the pending reminders to the user's scheduler. Called by the
    // destructor too; a second call does nothing.
    void Close();

    const std::map<int, Reminder>& pending() const { return pending_; }

    // The timer unit of a reminder id.
    static std::string TimerUnitName(int id);
    // The "--show-reminder ID" mode of the executable: shows reminder `id` of the file through
    // libnotify and advances or removes it there; one it could not show is marked missed, for the
    // next start to show. Returns a process exit status.
    static int ShowFromFile(const std::string& pendingFile, int id,
                            const std::function<std::string(const std::string&)>& iconFile);
    // The default of Options::show.
    static bool ShowWithLibnotify(const NotificationContent& content, const std::string& iconFile);
    // The default of Options::run.
    static int RunProgram(const std::vector<std::string>& argv);

private:
    void Load();
    void Save() const;
    void TakeBackTimers();
    void Show(const Reminder& reminder);
    void StopTimer(Reminder& reminder);
    bool HandOn(Reminder& reminder);

    Options options_;
    std::map<int, Reminder> pending_;
    bool closed_ = false;
};

}  // namespace tb
