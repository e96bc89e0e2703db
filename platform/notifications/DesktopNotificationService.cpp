/*
 * Holds reminders in a map by id, mirrors that map to a JSON file and shows each one when it is
 * due. The constructor loads the file and stops the timers left by the last run; Poll then shows
 * what is due and reschedules or removes it, and Close tries to start one systemd timer per
 * pending reminder. A timer's process comes in through ShowFromFile, which works on the file
 * alone. The file is the link between runs: changes to the map are followed by Save, and the unit
 * names must be in it for the next start to stop those timers.
 */
#include "platform/notifications/DesktopNotificationService.h"

#include <fcntl.h>
#include <libnotify/notify.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

// Handed to posix_spawnp so that the child gets this process's environment; systemctl --user finds
// the user manager through variables in it.
extern char** environ;

namespace tb {
namespace {

constexpr const char* kLog = "Notifications: ";

int64_t Seconds(NotificationTime t) { return t.time_since_epoch().count(); }
NotificationTime FromSeconds(int64_t s) { return NotificationTime(std::chrono::seconds(s)); }

// Ten bytes hold '#', eight digits and the terminator: {255, 128, 0, 255} becomes "#FF8000FF".
std::string HexColour(const uint8_t (&c)[4]) {
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", c[0], c[1], c[2], c[3]);
    return text;
}

// Parses into `v` first, so text of another length or text that fails partway leaves `c` as it
// was. A fresh Reminder then keeps its default opaque white.
void ReadHexColour(const std::string& text, uint8_t (&c)[4]) {
    unsigned v[4];
    if (text.size() == 9 && std::sscanf(text.c_str(), "#%02X%02X%02X%02X", &v[0], &v[1], &v[2], &v[3]) == 4)
        for (int i = 0; i < 4; ++i) c[i] = static_cast<uint8_t>(v[i]);
}

// systemd's calendar form of a moment, in UTC so that the zone of the user manager does not matter.
std::string CalendarTime(NotificationTime t) {
    const std::time_t s = static_cast<std::time_t>(Seconds(t));
    std::tm utc{};
    gmtime_r(&s, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

// handedOn is left out on purpose of the format: TakeBackTimers works it out again from timerUnit
// after loading.
Json ToJson(const DesktopNotificationService::Reminder& r) {
    return Json{{"id", r.id},
                {"due", Seconds(r.due)},
                {"repeatSeconds", r.repeatSeconds},
                {"title", r.content.title},
                {"text", r.content.text},
                {"accent", HexColour(r.content.accent)},
                {"largeIcon", r.content.largeIcon},
                {"sound", r.content.sound},
                {"timerUnit", r.timerUnit},
                {"missed", r.missed}};
}

// Only the id and the due time are required; other absent fields get defaults. A negative repeat
// becomes 0, which makes the reminder one-shot.
std::optional<DesktopNotificationService::Reminder> FromJson(const Json& j) {
    if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer() || !j.contains("due") ||
        !j["due"].is_number_integer())
        return std::nullopt;
    DesktopNotificationService::Reminder r;
    r.id = j["id"].get<int>();
    r.due = FromSeconds(j["due"].get<int64_t>());
    r.repeatSeconds = std::max<int64_t>(j.value("repeatSeconds", int64_t{0}), 0);
    r.content.title = j.value("title", "");
    r.content.text = j.value("text", "");
    ReadHexColour(j.value("accent", ""), r.content.accent);
    r.content.largeIcon = j.value("largeIcon", "");
    r.content.sound = j.value("sound", true);
    r.timerUnit = j.value("timerUnit", "");
    r.missed = j.value("missed", false);
    return r;
}

// A file that does not exist gives an empty map without a log line, as on a first start. If two
// entries share an id, the later one wins.
std::map<int, DesktopNotificationService::Reminder> ReadFile(const std::string& path) {
    std::map<int, DesktopNotificationService::Reminder> out;
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return out;
    std::optional<Json> data = ReadJsonFile(path);
    if (!data || !data->is_object() || !(*data)["reminders"].is_array()) {
        Log::Error(std::string(kLog) + path + " is not a list of reminders; it is started afresh");
        return out;
    }
    for (const Json& entry : (*data)["reminders"]) {
        if (auto r = FromJson(entry))
            out[r->id] = *r;
        else
            Log::Error(std::string(kLog) + path + ": a reminder without a whole id and due time is dropped");
    }
    return out;
}

bool WriteFile(const std::string& path,
               const std::map<int, DesktopNotificationService::Reminder>& reminders) {
    // With no path the reminders live in memory only, and that counts as success.
    if (path.empty()) return true;
    Json list = Json::array();
    for (const auto& [id, r] : reminders) list.push_back(ToJson(r));
    // The list goes to a second file that is then renamed over the first, so a failed write leaves
    // the old list in place. The inner block closes the stream before the rename.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << Json{{"reminders", list}}.dump(2) << "\n";
        if (!out.flush()) {
            Log::Error(std::string(kLog) + "cannot write " + temporary + "; the reminders are not kept");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) Log::Error(std::string(kLog) + "cannot replace " + path + ": " + ec.message());
    return !ec;
}

// The next due time after `now` of a repeating reminder that is due.
NotificationTime NextAfter(NotificationTime due, int64_t repeat, NotificationTime now) {
    if (repeat <= 0 || due > now) return due;
    // Whole intervals gone by, plus one, so the result lies strictly after `now` and stays in step
    // with the first due time. With due 100, repeat 60 and now 250 this is 150 / 60 + 1 = 3,
    // giving 280; with due equal to now it is one step.
    const int64_t missed = (Seconds(now) - Seconds(due)) / repeat + 1;
    return due + std::chrono::seconds(missed * repeat);
}

}  // namespace

// The defaults must be in place before Load, which may already stop timers through `run` and show
// overdue reminders through `show`.
DesktopNotificationService::DesktopNotificationService(Options options) : options_(std::move(options)) {
    if (!options_.show) options_.show = ShowWithLibnotify;
    if (!options_.run) options_.run = RunProgram;
    Load();
}

DesktopNotificationService::~DesktopNotificationService() { Close(); }

NotificationTime DesktopNotificationService::Now() const {
    return options_.clock ? options_.clock()
                          : std::chrono::floor<std::chrono::seconds>(NotificationClock::now());
}

std::string DesktopNotificationService::TimerUnitName(int id) {
    return "trundlebolt-reminder-" + std::to_string(id);
}

// Timers are stopped before anything is judged due, so that from here on only this process shows
// the reminders. The closing Save removes the stopped units' names from the file.
void DesktopNotificationService::Load() {
    pending_ = ReadFile(options_.pendingFile);
    TakeBackTimers();
    // A reminder that fell due while the game was closed and had no timer to show it shows now.
    const NotificationTime now = Now();
    for (auto it = pending_.begin(); it != pending_.end();) {
        Reminder& r = it->second;
        if (r.due > now) {
            ++it;
            continue;
        }
        // A timer that ran has shown it already, unless it could not.
        if (!r.handedOn || r.missed) Show(r);
        // A repeating reminder moves on whether or not it was shown here. Several missed intervals
        // lead to one showing, not one for each.
        if (r.repeatSeconds > 0) {
            r.due = NextAfter(r.due, r.repeatSeconds, now);
            ++it;
        } else {
            it = pending_.erase(it);
        }
    }
    // Both flags describe the time the game was closed and have done their work by now. A `missed`
    // left set would be saved and make a later start show the reminder again.
    for (auto& [id, r] : pending_) r.handedOn = r.missed = false;
    Save();
}

void DesktopNotificationService::TakeBackTimers() {
    for (auto& [id, r] : pending_) {
        // Must come before StopTimer, which clears the unit name this is derived from.
        r.handedOn = !r.timerUnit.empty();
        StopTimer(r);
    }
}

void DesktopNotificationService::StopTimer(Reminder& r) {
    if (r.timerUnit.empty()) return;
    // The timer may have run out already; stopping a unit that is gone is not an error worth a line.
    options_.run({"systemctl", "--user", "--quiet", "stop", r.timerUnit + ".timer"});
    // A failed service can stay loaded under its name, and HandOn uses that same name again for
    // this id.
    options_.run({"systemctl", "--user", "--quiet", "reset-failed", r.timerUnit + ".service"});
    r.timerUnit.clear();
}

void DesktopNotificationService::Save() const { WriteFile(options_.pendingFile, pending_); }

void DesktopNotificationService::CancelNotification(int id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    // The unit name lives in the map entry, so the timer is stopped before the entry is erased. An
    // unknown id has returned above without touching the file.
    StopTimer(it->second);
    pending_.erase(it);
    Save();
}

void DesktopNotificationService::SendNotification(int id, int64_t delaySeconds,
                                                  const NotificationContent& content, NotificationTiming) {
    // A desktop has no inexact mode; the due second is kept.
    CancelNotification(id);
    // A delay of zero or less is due at once and shows at the next Poll.
    pending_[id] = Reminder{id, content, Now() + std::chrono::seconds(delaySeconds), 0, "", false, false};
    Save();
}

void DesktopNotificationService::SendRepeatingNotification(int id, int64_t delaySeconds,
                                                           int64_t repeatSeconds,
                                                           const NotificationContent& content) {
    CancelNotification(id);
    // A repeat below 1 is raised to 1, because 0 marks a one-shot, which Poll would remove after
    // its first showing.
    pending_[id] = Reminder{
        id,    content, Now() + std::chrono::seconds(delaySeconds), std::max<int64_t>(repeatSeconds, 1), "",
        false, false};
    Save();
}

void DesktopNotificationService::Poll() {
    if (pending_.empty()) return;
    // One reading of the clock serves the whole pass, so every reminder is judged against the same
    // moment.
    const NotificationTime now = Now();
    bool changed = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        Reminder& r = it->second;
        if (r.due > now) {
            ++it;
            continue;
        }
        Show(r);
        changed = true;
        if (r.repeatSeconds > 0) {
            // NextAfter skips past `now`, so a late Poll shows a repeating reminder once rather
            // than catching up on each interval.
            r.due = NextAfter(r.due, r.repeatSeconds, now);
            ++it;
        } else {
            // `r` refers into the erased entry and must not be used after this; erase returns the
            // next one to visit.
            it = pending_.erase(it);
        }
    }
    // This runs every frame, so the file is written only when something was shown.
    if (changed) Save();
}

// A failure goes to the log only; Poll and Load reschedule or remove the reminder either way.
void DesktopNotificationService::Show(const Reminder& r) {
    const std::string icon = options_.iconFile ? options_.iconFile(r.content.largeIcon) : "";
    if (!options_.show(r.content, icon))
        Log::Warning(std::string(kLog) + "reminder " + std::to_string(r.id) + " could not be shown");
}

bool DesktopNotificationService::HandOn(Reminder& r) {
    if (options_.showCommand.empty()) return false;
    // The name depends on the id alone, so one id cannot have two timers under different names.
    const std::string unit = TimerUnitName(r.id);
    std::vector<std::string> argv{"systemd-run",
                                  "--user",
                                  "--quiet",
                                  "--collect",
                                  "--unit=" + unit,
                                  "--description=Trundlebolt reminder",
                                  "--on-calendar=" + CalendarTime(r.due),
                                  "--timer-property=AccuracySec=1s"};
    if (r.repeatSeconds > 0) argv.push_back("--on-unit-active=" + std::to_string(r.repeatSeconds) + "s");
    // Ends systemd-run's own options, so that those of the show command are passed through to it.
    argv.push_back("--");
    argv.insert(argv.end(), options_.showCommand.begin(), options_.showCommand.end());
    argv.push_back("--show-reminder");
    argv.push_back(std::to_string(r.id));
    const int status = options_.run(argv);
    if (status != 0) return false;
    // Set only once systemd-run has succeeded. An empty name tells the next Load that no timer had
    // the reminder and that it must show an overdue one itself.
    r.timerUnit = unit;
    return true;
}

void DesktopNotificationService::Close() {
    if (closed_) return;
    closed_ = true;
    for (auto& [id, r] : pending_) {
        if (HandOn(r)) {
            Log::Info(std::string(kLog) + "reminder " + std::to_string(id) + " handed to the user timer " +
                      r.timerUnit + " for " + CalendarTime(r.due));
        } else if (!options_.showCommand.empty()) {
            Log::Info(std::string(kLog) + "no user systemd took reminder " + std::to_string(id) +
                      "; it shows at the next start once due");
        }
    }
    // Comes after the loop so that the file records the unit names HandOn has just set.
    Save();
}

int DesktopNotificationService::ShowFromFile(const std::string& pendingFile, int id,
                                             const std::function<std::string(const std::string&)>& iconFile) {
    // Reads the file directly instead of building a service, whose constructor would stop the
    // timers of all the reminders.
    std::map<int, Reminder> reminders = ReadFile(pendingFile);
    auto it = reminders.find(id);
    if (it == reminders.end()) {
        Log::Error(std::string(kLog) + pendingFile + " holds no reminder " + std::to_string(id));
        return 1;
    }
    const bool shown =
        ShowWithLibnotify(it->second.content, iconFile ? iconFile(it->second.content.largeIcon) : "");
    if (!shown) {
        // The due time stays in the past, so the next Load finds the reminder due and, through
        // this flag, shows it although a timer had it.
        it->second.missed = true;
    } else if (it->second.repeatSeconds > 0) {
        const NotificationTime now = std::chrono::floor<std::chrono::seconds>(NotificationClock::now());
        it->second.due = NextAfter(it->second.due, it->second.repeatSeconds, now);
    } else {
        // The timer ends with this run; the next start has nothing left to take back.
        reminders.erase(it);
    }
    WriteFile(pendingFile, reminders);
    return shown ? 0 : 1;
}

bool DesktopNotificationService::ShowWithLibnotify(const NotificationContent& content,
                                                   const std::string& iconFile) {
    // Runs at the first call only; its outcome holds for the rest of the process.
    static bool initialised = notify_init("Trundlebolt");
    // Shared by both kinds of failure, so a process logs at most one of these lines.
    static bool reported = false;
    if (!initialised) {
        if (!reported) Log::Error(std::string(kLog) + "libnotify could not start; reminders are not shown");
        reported = true;
        return false;
    }
    NotifyNotification* n = notify_notification_new(content.title.c_str(), content.text.c_str(),
                                                    iconFile.empty() ? nullptr : iconFile.c_str());
    if (content.sound) notify_notification_set_hint_string(n, "sound-name", "message-new-instant");
    notify_notification_set_hint_string(n, "desktop-entry", "trundlebolt");
    notify_notification_set_category(n, "im.received");
    GError* error = nullptr;
    const bool shown = notify_notification_show(n, &error);
    if (!shown) {
        // Common in tests and CI: no session bus, or no daemon on it.
        if (!reported)
            Log::Warning(std::string(kLog) + "the desktop's notification service did not answer (" +
                         (error && error->message ? error->message : "no reason given") +
                         "); reminders are not shown");
        reported = true;
    }
    // The error and the notification are both owned here and released whether or not it was shown.
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(n));
    return shown;
}

int DesktopNotificationService::RunProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    // These pointers lead into the strings of `argv`, which must stay unchanged until the spawn;
    // the null added below ends the list.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Their complaints (no user bus) are summed up by the caller in one line of the log.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    // systemd-run and systemctl answer at once, or fail at once without a user manager; one that
    // hangs is not waited for longer than this.
    for (int waited = 0; waited < 500; ++waited) {
        int status = 0;
        // Gives 0 while the child still runs, so 500 rounds of 10 ms block the caller for about 5
        // s at most. A child ended by a signal counts as -1.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    // SIGKILL cannot be ignored, so this wait ends soon; it collects the child, which would
    // otherwise stay a zombie.
    waitpid(pid, nullptr, 0);
    Log::Error(std::string(kLog) + argv[0] + " did not answer within 5 s and was stopped");
    return -1;
}

}  // namespace tb
