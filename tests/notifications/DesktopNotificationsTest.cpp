// The desktop's reminders with the clock, the notification call and the program runner set by the
// test: shown when due while the game runs, handed to a systemd user timer when the game ends and
// taken back when it starts again, kept for the next start when there is no user systemd; and
// libnotify without a notification daemon, which must only log.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/notifications/DesktopNotificationService.h"
#include "tests/prefs/TempDir.h"

namespace tb::testing {
namespace {

using namespace std::chrono;

// A Wednesday, 10:00 UTC. The calendar time expected of the user timer is counted from here:
// 379800 s is four days and 9.5 hours, which gives 2027-01-10 19:30:00.
const NotificationTime kStart = NotificationTime(sys_days{2027y / January / 6}) + hours(10);

// Each test plays starts and ends of the game by opening and destroying services on one reminders
// file. The fixture's now, shown and runs outlive those services, so a second service sees the
// file the first one left and goes on recording in the same lists.
class DesktopNotificationsTest : public ::testing::Test {
protected:
    DesktopNotificationsTest() { Log::SetQuiet(true); }
    ~DesktopNotificationsTest() override { Log::SetQuiet(false); }

    // The callbacks capture this fixture, so a service must be gone before the fixture is. The
    // tests keep it in a local variable or a temporary, which also sets the moment at which the
    // game "ends".
    std::unique_ptr<DesktopNotificationService> Open(bool withScheduler = true) {
        DesktopNotificationService::Options o;
        o.pendingFile = (dir / "reminders.json");
        // Only the start of the command: the service adds --show-reminder and the id when it
        // builds the timer's call.
        if (withScheduler) o.showCommand = {"/opt/game/trundlebolt", "--prefs", dir.str()};
        o.iconFile = [](const std::string& name) { return "/icons/" + name + ".png"; };
        // Read at every call, so a test moves time by changing now and never sleeps.
        o.clock = [this] { return now; };
        o.show = [this](const NotificationContent& content, const std::string& icon) {
            shown.push_back(content.title + "|" + content.text + "|" + icon);
            return true;
        };
        // Only systemd-run can be made to fail, through schedulerStatus; any other program, such
        // as systemctl, reports success.
        o.run = [this](const std::vector<std::string>& argv) {
            runs.push_back(argv);
            return argv[0] == "systemd-run" ? schedulerStatus : 0;
        };
        return std::make_unique<DesktopNotificationService>(std::move(o));
    }
    static NotificationContent Content() {
        NotificationContent c;
        c.title = "Trundlebolt";
        c.text = "Come back";
        c.largeIcon = "app_icon";
        return c;
    }

    TempDir dir;
    NotificationTime now = kStart;
    std::vector<std::string> shown;
    std::vector<std::vector<std::string>> runs;
    int schedulerStatus = 0;
};

// Seconds since kStart run 59, 60, 100, 400. The repeating reminder shows at 60, the one-shot at
// 100, and the repeating one once more at 400.
TEST_F(DesktopNotificationsTest, WhileTheGameRunsADueReminderShowsOnceAndARepeatingOneAgain) {
    auto service = Open();
    service->SendNotification(1, 100, Content(), NotificationTiming::inexact);
    service->SendRepeatingNotification(2, 60, 60, Content());
    now += seconds(59);
    service->Poll();
    EXPECT_TRUE(shown.empty());
    now += seconds(1);
    service->Poll();
    EXPECT_EQ(shown, std::vector<std::string>{"Trundlebolt|Come back|/icons/app_icon.png"});
    now += seconds(40);
    service->Poll();
    EXPECT_EQ(shown.size(), 2u) << "the one-shot at 100 s; the repeat at 120 s is not yet due";
    // Five minutes asleep: the repeating reminder shows once for them, not five times.
    now += minutes(5);
    service->Poll();
    EXPECT_EQ(shown.size(), 3u);
    ASSERT_EQ(service->pending().size(), 1u);
    // The next time stays on the 60 s grid of the first one. At 400 s the repeats of 120, 180,
    // 240, 300 and 360 have passed, so the next is 420 and not 400 + 60.
    EXPECT_EQ(service->pending().at(2).due, kStart + seconds(420));
    service->CancelNotification(2);
    EXPECT_TRUE(service->pending().empty());
}

TEST_F(DesktopNotificationsTest, AtTheEndEachReminderGoesToAUserTimerThatTheNextStartTakesBack) {
    {
        // The inner scope destroys this service before the checks; the handing over to systemd
        // happens in that destruction.
        auto service = Open();
        service->SendRepeatingNotification(1, 379800, 379800, Content());
    }  // the game ends
    ASSERT_EQ(runs.size(), 1u);
    // The whole argument list is compared, order included. The "--" ends the options of
    // systemd-run, so that --prefs goes to the game's command and is not read as an option of
    // systemd-run itself.
    EXPECT_EQ(runs[0], (std::vector<std::string>{
                           "systemd-run", "--user", "--quiet", "--collect", "--unit=trundlebolt-reminder-1",
                           "--description=Trundlebolt reminder", "--on-calendar=2027-01-10 19:30:00 UTC",
                           "--timer-property=AccuracySec=1s", "--on-unit-active=379800s", "--",
                           "/opt/game/trundlebolt", "--prefs", dir.str(), "--show-reminder", "1"}))
        << "every part one argument: no shell sees the texts";
    // Leaves only the calls of the second start to be counted below.
    runs.clear();

    // One hour on, long before the due time, so the second start has to take the timer back and
    // must not show anything.
    now += hours(1);
    auto service = Open();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop",
                                                 "trundlebolt-reminder-1.timer"}));
    ASSERT_EQ(service->pending().size(), 1u);
    EXPECT_TRUE(service->pending().at(1).timerUnit.empty()) << "the running game shows it itself";
    EXPECT_TRUE(shown.empty());
}

TEST_F(DesktopNotificationsTest, WithoutAUserSystemdAReminderDueWhileClosedShowsAtTheNextStart) {
    schedulerStatus = 1;  // "Failed to connect to bus"
    // The temporary service dies at the end of this statement: the reminder is scheduled, and then
    // the game ends and the handing over fails with status 1.
    Open()->SendNotification(1, 3600, Content(), NotificationTiming::exact);
    now += hours(2);
    auto service = Open();
    // No Poll is called: opening the service is enough to show a reminder that fell due an hour
    // earlier.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(service->pending().empty()) << "a one-shot reminder shown is gone";
}

TEST_F(DesktopNotificationsTest, ATimerThatCouldNotShowItsReminderLeavesItForTheNextStart) {
    Open()->SendNotification(1, 3600, Content(), NotificationTiming::exact);  // handed to a timer
    // Makes sure the reminder really was handed over; otherwise the rest would only repeat the
    // case without a user systemd.
    ASSERT_EQ(ReadJsonFile(dir / "reminders.json")->at("reminders")[0]["timerUnit"],
              "trundlebolt-reminder-1");
    // The timer runs the executable's show mode with no notification daemon to show it on.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = bus ? bus : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/trundlebolt-test-bus", 1);
    // Status 1 reports that nothing was shown. The entry has to stay in the file, or the start
    // below would have nothing to show.
    EXPECT_EQ(DesktopNotificationService::ShowFromFile(dir / "reminders.json", 1, {}), 1);
    if (bus)
        setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    now += hours(2);
    auto service = Open();
    EXPECT_EQ(shown.size(), 1u) << "shown at the start that followed";
    EXPECT_TRUE(service->pending().empty());
}

TEST_F(DesktopNotificationsTest, ABrokenFileOfRemindersIsLoggedAndStartedAfresh) {
    // The temporary stream is closed at the end of the statement, so the broken text is on disk
    // before the service opens the file.
    std::ofstream(dir / "reminders.json") << "{ not json";
    const int errors = Log::ErrorCount();
    auto service = Open(false);
    EXPECT_TRUE(service->pending().empty());
    EXPECT_GT(Log::ErrorCount(), errors);
    service->SendNotification(1, 10, Content(), NotificationTiming::exact);
    // The service is still open here, so the file must be written when a reminder is scheduled and
    // not only when the game ends.
    EXPECT_EQ(ReadJsonFile(dir / "reminders.json")->at("reminders").size(), 1u);
}

TEST(DesktopNotifications, LibnotifyWithoutANotificationDaemonOnlyLogs) {
    // No session bus at all, as in CI.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = bus ? bus : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/trundlebolt-test-bus", 1);
    Log::SetQuiet(true);
    NotificationContent content;
    content.title = "Trundlebolt";
    content.text = "Come back";
    // Compared again after both calls, so a failure logged as an error, and not as a warning,
    // breaks the test.
    const int warnings = Log::ErrorCount();
    EXPECT_FALSE(DesktopNotificationService::ShowWithLibnotify(content, ""));
    EXPECT_FALSE(DesktopNotificationService::ShowWithLibnotify(content, "")) << "and again, without hanging";
    EXPECT_EQ(Log::ErrorCount(), warnings) << "a warning, not an error";
    Log::SetQuiet(false);
    if (bus)
        setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST(DesktopNotifications, TheShowModeOfTheExecutableNeedsAReminderOfThatId) {
    TempDir dir;
    Log::SetQuiet(true);
    // The new folder holds no reminders file, so there is no reminder 1 to show.
    EXPECT_EQ(DesktopNotificationService::ShowFromFile(dir / "reminders.json", 1, {}), 1);
    // A program that can't be started gives -1, which keeps it apart from the exit status 0 of the
    // next line, where the bare name has to be found through PATH.
    EXPECT_EQ(DesktopNotificationService::RunProgram({"/nonexistent/program"}), -1);
    EXPECT_EQ(DesktopNotificationService::RunProgram({"true"}), 0);
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace tb::testing
