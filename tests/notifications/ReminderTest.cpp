// The reminder of the game scene on the recording notification service, its clock set by the test
// to a Wednesday 10:00:00 (zone UTC): the delay from the weekday table, the log line, one pending
// reminder however often the scene starts, and what a table without the needed weekday leaves.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/notifications/RecordingNotificationService.h"
#include "presentation/CallNotifications.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"

namespace tb::testing {
namespace {

using namespace std::chrono;
using Call = RecordingNotificationService::Call;

// Wednesday 6 January 2027, 10:00:00.
const NotificationTime kWednesday10 = NotificationTime(sys_days{2027y / January / 6}) + hours(10);

// Runs the component in a real engine while a recording service stands in for the platform's. The
// time zone, the installed service, the log's quiet mode and the language are global, so the
// constructor sets them.
class ReminderTest : public ::testing::Test {
protected:
    ReminderTest() : engine(TB_ASSETS_DIR) {
        const char* zone = std::getenv("TZ");
        // An optional keeps an unset TZ apart from an empty one, and the destructor restores
        // either.
        savedZone = zone ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", "UTC", 1);
        // Makes the C library read the new TZ; the weekday and the time of day depend on the local
        // zone.
        tzset();
        Log::SetQuiet(true);
        auto service = std::make_unique<RecordingNotificationService>([this] { return now; });
        // Taken before the move gives the service away. The pointer doesn't own it and is good
        // only while this service stays installed.
        recorder = service.get();
        Notifications::Install(std::move(service));
        Modules::indexLanguage = 0;
    }
    ~ReminderTest() override {
        // The recorder's clock reads this fixture's now, so it is uninstalled while the fixture
        // still exists.
        Notifications::Install(nullptr);
        Log::SetQuiet(false);
        if (savedZone)
            setenv("TZ", savedZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // A week where only Sunday (and, when asked, Monday) allows a reminder.
    static Json Week(const std::string& sundayTime, bool sundayAllowed = true, bool mondayAllowed = false) {
        Json days = Json::array();
        const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        for (int i = 0; i < 7; ++i) {
            // Indexes count from Sunday as 0, so Wednesday is 3. Tuesday to Saturday are never
            // allowed, which leaves Sunday and Monday as the only possible days.
            const bool allowed = (i == 0 && sundayAllowed) || (i == 1 && mondayAllowed);
            days.push_back(
                {{"dayName", names[i]}, {"alowRemind", allowed}, {"time", i == 0 ? sundayTime : "19:30"}});
        }
        return days;
    }
    // Starts a scene with the reminder component, as the game scene does.
    CallNotifications* StartScene(const Json& days, bool loop = true) {
        const Json scene{
            {"objects",
             {{{"name", "Notifications"},
               {"components",
                {{{"type", "CallNotifications"}, {"dayOfWeek", days}, {"loopRemind", loop}}}}}}}};
        EXPECT_TRUE(engine.LoadSceneFromJson("MainGame", scene));
        // One frame lets the component start, so its calls are already recorded when this returns.
        engine.Frame(1.0f / 60.0f);
        GameObject* object = engine.Find("Notifications");
        return object ? object->GetComponent<CallNotifications>() : nullptr;
    }

    Engine engine;
    NotificationTime now = kWednesday10;
    RecordingNotificationService* recorder = nullptr;
    std::optional<std::string> savedZone;
};

// Monday is allowed in every row, so the first three also show that Sunday, four days ahead, wins
// over Monday, five days ahead.
TEST_F(ReminderTest, TheDelayComesFromTheFirstAllowedWeekdayAtLeastMinDateAhead) {
    struct Case {
        const char* sunday;
        bool sundayAllowed;
        int days;
        int delay;
    };
    // The delay is whole days plus the signed distance to the time of day: 08:15:30 is 6270 s
    // before 10:00, so 345600 - 6270 = 339330; midnight gives 345600 - 36000 = 309600; Monday
    // gives 432000 + 34200 = 466200.
    const Case cases[] = {
        {"19:30", true, 4, 379800},     // 4 × 86400 + 9.5 h
        {"08:15:30", true, 4, 339330},  // earlier than now: less than four whole days
        {"abc", true, 4, 309600},       // unreadable: midnight
        {"19:30", false, 5, 466200},    // Sunday not allowed: Monday at 19:30
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sunday) + (c.sundayAllowed ? "" : ", Sunday not allowed"));
        // The recorder is shared by all rows, and each scene start is expected to add exactly two
        // calls.
        recorder->calls.clear();
        CallNotifications* reminder = StartScene(Week(c.sunday, c.sundayAllowed, true));
        ASSERT_NE(reminder, nullptr);
        EXPECT_EQ(reminder->timeDelay, c.delay);
        EXPECT_EQ(Log::LastLine(), "=====\nRimind after: " + std::to_string(c.days) +
                                       " days count down: " + std::to_string(c.delay) + " secs\n======");
        ASSERT_EQ(recorder->calls.size(), 2u);
        // The cancel comes first, so a reminder left from an earlier start is gone before the new
        // one is set.
        EXPECT_EQ(recorder->calls[0].kind, Call::cancel);
        EXPECT_EQ(recorder->calls[1].kind, Call::repeating);
        EXPECT_EQ(recorder->calls[1].delaySeconds, c.delay);
        // The repeat uses the same delay as the first showing, not a week: 379800 s after a Sunday
        // 19:30 is a Friday at 05:00.
        EXPECT_EQ(recorder->calls[1].repeatSeconds, c.delay);
    }
    // What the reminder says and how it looks.
    const auto& pending = recorder->pending.at(CallNotifications::kNotificationId);
    EXPECT_EQ(pending.content.title, AllLanguages::gameName);
    EXPECT_EQ(pending.content.text, AllLanguages::notifiContent[0]);
    const uint8_t accent[4] = {255, 68, 68, 255};
    EXPECT_TRUE(std::equal(std::begin(accent), std::end(accent), pending.content.accent));
    EXPECT_EQ(pending.content.largeIcon, "app_icon");
    EXPECT_TRUE(pending.content.sound && pending.content.vibrate && pending.content.lights);
}

TEST_F(ReminderTest, StartingTheSceneTwiceLeavesOneReminderInTheCurrentLanguage) {
    StartScene(Week("19:30"));
    // Changed between the two starts, so the text tells which start the remaining reminder came
    // from.
    Modules::indexLanguage = 7;
    now += minutes(5);
    StartScene(Week("19:30"));
    ASSERT_EQ(recorder->pending.size(), 1u);
    const auto& pending = recorder->pending.begin()->second;
    EXPECT_EQ(pending.id, 1);
    EXPECT_EQ(pending.content.text, AllLanguages::notifiContent[7]);
    // Five minutes later the delay is 300 s shorter, 379500 s, so the reminder still falls on
    // Sunday at 19:30.
    EXPECT_EQ(pending.due, now + seconds(379800 - 300));
}

TEST_F(ReminderTest, AOneShotReminderFiresOnceARepeatingOneAgainAfterItsDelay) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "repeating" : "one-shot");
        // Both passes share one fixture, so the clock goes back and the recorder is emptied;
        // otherwise the second pass would start days later with other delays.
        now = kWednesday10;
        recorder->pending.clear();
        recorder->calls.clear();
        StartScene(Week("19:30"), loop);
        ASSERT_EQ(recorder->pending.size(), 1u);
        EXPECT_EQ(recorder->pending.begin()->second.timing,
                  loop ? NotificationTiming::exact : NotificationTiming::inexact);
        // One second short of the delay; the next second shows that a reminder is due at its exact
        // time and not only after it.
        now += seconds(379799);
        EXPECT_TRUE(recorder->TakeDue().empty());
        now += seconds(1);
        EXPECT_EQ(recorder->TakeDue().size(), 1u);
        // One more full delay: the repeating reminder comes due again and stays pending, the
        // one-shot was removed when it was taken.
        now += seconds(379800);
        EXPECT_EQ(recorder->TakeDue().size(), loop ? 1u : 0u);
        EXPECT_EQ(recorder->pending.size(), loop ? 1u : 0u);
    }
}

TEST_F(ReminderTest, ATableWithoutTheNeededWeekdayOnlyCancels) {
    // Sunday and Monday not allowed, and no Tuesday to look at.
    Json week = Week("19:30", false, false);
    // Only entries 0 and 1 are left, so a search going on from Monday to Tuesday, index 2, runs
    // past the end of the table.
    const Json days = Json::array({week[0], week[1]});
    // Sets a valid reminder first, so that the cancel of the second start has something to remove.
    StartScene(Week("19:30"));
    ASSERT_EQ(recorder->pending.size(), 1u);
    recorder->calls.clear();
    const int errors = Log::ErrorCount();
    StartScene(days);
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(recorder->calls[0].kind, Call::cancel);
    EXPECT_TRUE(recorder->pending.empty()) << "no reminder until the next start";
    // Exactly one error: the short table is reported once, not for every day looked at.
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
}

TEST(ReminderTime, SecondsToTheTimeOfDayAreCountedFieldByField) {
    // Weekday, hour, minute, second: a Wednesday at 10:00:00.
    const LocalClockTime at10{3, 10, 0, 0};
    struct Case {
        const char* time;
        int seconds;
    };
    // Each field's difference counts on its own: 08:15:30 gives -2 h + 15 min + 30 s = -6270, and
    // 7:5:9 gives -10800 + 300 + 9 = -10491, so single digits are fine. Text without two or three
    // plain numbers counts as midnight, -36000. A negative result means earlier in the day than
    // now.
    for (const Case& c :
         {Case{"19:30", 34200}, Case{"08:15:30", -6270}, Case{"10:00:00", 0}, Case{"abc", -36000},
          Case{"", -36000}, Case{"19", -36000}, Case{"19:30:00:00", -36000}, Case{"19:x", -36000},
          Case{"-1:30", -36000}, Case{"7:5:9", -10491}}) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(CallNotifications::SecondsToTime(c.time, at10), c.seconds);
    }
}

TEST(ReminderTime, TheShippedSceneHasAWeekOfEntriesAndAllowsSomeDays) {
    std::optional<Json> scene = ReadJsonFile(std::string(TB_ASSETS_DIR) + "/scenes/MainGame.json");
    ASSERT_TRUE(scene);
    const Json* days = nullptr;
    for (const Json& root : (*scene)["objects"]) {
        if (!root.contains("components")) continue;
        for (const Json& component : root["components"]) {
            // Points into scene, which therefore has to stay alive until the last check. Only
            // components of root objects are looked at, not those of children.
            if (component.value("type", "") == "CallNotifications") days = &component["dayOfWeek"];
        }
    }
    ASSERT_NE(days, nullptr);
    ASSERT_EQ(days->size(), 7u);
    int allowed = 0;
    for (const Json& day : *days) allowed += day.value("alowRemind", false) ? 1 : 0;
    EXPECT_GT(allowed, 0);
}

}  // namespace
}  // namespace tb::testing
