/*
 * Turns the command line into an Options value or a single error message. ParseOptions walks argv
 * once from left to right: the value lambda fetches an option's argument, and ParseWhole or
 * ParseDecimal checks the numeric ones against limits given by the caller. Rules that concern two
 * options are checked after the walk, so the order in which they were typed does not matter. The
 * first fault ends the parse, and a data folder that was not given is filled in last from
 * DefaultPrefsDir.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace tb {

namespace {

// Numbers on the command line are plain decimals: no sign, no hexadecimal, no exponent, no
// infinity, nothing after the digits. strtod and strtoll took "0x10", "inf", "1e309" and "" and
// turned them into values nobody typed.
bool ParseWhole(std::string_view text, long long max, long long& out) {
    // from_chars would accept a minus sign, so the first character has to be a digit. This also
    // refuses "+5", a leading space and the empty text, whose front() must not be read.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    long long n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n, 10);
    // Each test stops a different input: ec reports a number too large for long long, the end
    // pointer catches "12x", which stops at the x, and max is the caller's own inclusive limit. On
    // failure out keeps its old value.
    if (ec != std::errc() || end != text.data() + text.size() || n < 0 || n > max) return false;
    out = n;
    return true;
}

bool ParseDecimal(std::string_view text, double max, double& out) {
    // A leading point is allowed, so ".5" is read as 0.5, while "inf", "nan" and signed numbers
    // are refused by their first character.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) return false;
    double d = 0;
    // The fixed format knows no exponent: "1e3" is read as 1 and stops at the e, which the end
    // check below then refuses. A lone "." has no digits and comes back with an error code.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d) || d < 0 || d > max)
        return false;
    out = d;
    return true;
}

}  // namespace

// The pieces join into one string literal, so the pointer stays valid for the whole run and the
// caller frees nothing. No code ties this text to ParseOptions: a new option, limit or default has
// to be changed in both places.
const char* UsageText() {
    return "Usage: trundlebolt [options]\n"
           "\n"
           "Trundlebolt: run, dodge, collect, and race one opponent online.\n"
           "\n"
           "Options:\n"
           "  --headless          run without a window, in frames of exactly 1/60 s, as fast as possible\n"
           "  --realtime          with --headless, frames keep to the clock (60 a second), for races\n"
           "                      against another player through a room server\n"
           "  --prefs DIR         where saved data lives (default: $XDG_DATA_HOME/trundlebolt)\n"
           "  --assets DIR        where scenes, templates and texts are read from\n"
           "  --log FILE          the engine log (default: DIR/trundlebolt.log under --prefs)\n"
           "  --seed N            seed of the random generator, for repeatable runs\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --frames N          stop after N frames\n"
           "  --script FILE       play an automation script (docs/automation.md)\n"
           "  --dump-state FILE   write the state dump to FILE at exit\n"
           "  --screenshot FILE   write a PNG of the last frame to FILE at exit (with --headless it is\n"
           "                      drawn offscreen; SDL_VIDEODRIVER=offscreen does the same for a window)\n"
           "  --scene NAME        start in this scene instead of \"Splash\" (test benches: "
           "test/LanguagePicker)\n"
           "  --autoplay          the autopilot plays: it starts runs, does the tutorial, dodges, collects,\n"
           "                      answers the save-me offer and goes back to the menu after each run,\n"
           "                      all through touches, keys and buttons (docs/automation.md)\n"
           "  --autoplay-skill X  the autopilot's skill from 0 to 1 (default 0.8): lower reacts later,\n"
           "                      overlooks obstacles and picks wrong moves more often\n"
           "  --autoplay-runs N   stop once the autopilot has played N runs\n"
           "  --autoplay-online   the autopilot races online instead of running alone: it opens the\n"
           "                      find-opponent dialog, races whoever it is paired with through the room\n"
           "                      server (TRUNDLEBOLT_ROOMS) and books the result with its OK button\n"
           "  --record FILE       write a replay of the session to FILE: the seed, the saved data, every\n"
           "                      input event at its frame and a checkpoint every second; frames are\n"
           "                      exactly 1/60 s, in the window too\n"
           "  --replay FILE       play a replay back, in the window or headless, on a copy of its saved\n"
           "                      data and with no live input; stops at the first checkpoint that differs\n"
           "                      (exit code 3, naming the frame and what differs)\n"
           "  --replay-to-script OUT\n"
           "                      with --replay: write the replay's input as an automation script to OUT\n"
           "                      and exit\n"
           "  --trace-state FILE  write the state a replay checks, every frame, a line each, to FILE; on\n"
           "                      both sides of a replay that differs, the first lines that differ say\n"
           "                      where and in what\n"
           "  --trace-frames A-B  with --trace-state: only frames A to B (counted from 0)\n"
           "  --show-reminder ID  show pending reminder ID of the --prefs folder as a desktop notification\n"
           "                      and exit (what the user timer that a closed game leaves behind runs)\n"
           "  --videos DIR        where run videos go (default: the XDG videos folder, Trundlebolt); with\n"
           "                      --headless, recording is on only with this option (drawn offscreen)\n"
           "  --stats             show draw calls, triangles and frame times (median and 95th percentile\n"
           "                      of the last 600 frames) over the game, and log the time from launch to\n"
           "                      the interactive menu\n"
           "  --help              show this text\n"
           "\n"
           "Without --seconds or --frames, a headless run ends at the script's quit command, one second\n"
           "after its last command, or after 60 seconds without a script; with --autoplay, once the\n"
           "autopilot has played --autoplay-runs runs, or after 600 seconds without that. A windowed run\n"
           "ends when the window is closed, the script quits, the settings' quit button is pressed, or the\n"
           "autopilot's runs are played.\n"
           "\n"
           "Reminders: a windowed game shows its reminder as a desktop notification when it falls due and,\n"
           "on closing, hands it to a systemd user timer (systemd-run --user); without one it shows at the\n"
           "next start. A headless run keeps its reminder in the --prefs folder only.\n"
           "\n"
           "Installed, the game reads its assets from ../share/games/trundlebolt beside its executable,\n"
           "and a windowed game starts the local score and room servers (package trundlebolt-server) in\n"
           "the background when none answers on their addresses, as `make play` does.\n"
           "\n"
           "Environment:\n"
           "  TRUNDLEBOLT_ASSETS             the assets folder when --assets is not given\n"
           "  TRUNDLEBOLT_ROOMS              the room server of the online race, host:port (default\n"
           "                                 127.0.0.1:5055)\n"
           "  TRUNDLEBOLT_LOCATION           fixed device coordinates \"latitude,longitude\" in decimal\n"
           "                                 degrees (\"52.52,13.405\"); unset, the location service is off\n"
           "  TRUNDLEBOLT_GEOCODING_ADDRESS  the reverse-geocoding service that turns the location into a\n"
           "                                 country (default https://maps.googleapis.com)\n"
           "  TRUNDLEBOLT_GEOCODING_KEY      the geocoding service's access key (never written to the log)\n"
           "  TRUNDLEBOLT_SCORES_ADDRESS     the score server (\"http://127.0.0.1:8765\") in place of the "
           "one\n"
           "                                 of assets/settings/Deployment.json\n"
           "  TRUNDLEBOLT_SOCIAL_ADDRESS     the social service (\"http://127.0.0.1:8766\") in place of the\n"
           "                                 one of assets/settings/Deployment.json\n"
           "  TRUNDLEBOLT_SOCIAL_APP_ID      the application id the social service knows this build by\n"
           "  TRUNDLEBOLT_SOCIAL_CLIENT_TOKEN  its client token (never written to the log)\n";
}

// Tries XDG_DATA_HOME, then HOME, then a folder relative to the working directory. A variable that
// is set but empty counts as unset. With XDG_DATA_HOME=/data the result is /data/trundlebolt; with
// only HOME=/home/u it is /home/u/.local/share/trundlebolt. The result is never empty.
std::string DefaultPrefsDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/trundlebolt";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/trundlebolt";
    return ".trundlebolt";
}

// Every path that returns nothing has set error first. A repeated option overwrites the earlier
// one, so "--frames 10 --frames 20" stops after 20 frames, and a flag once given cannot be taken
// back.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Fetches the argument after the current option and moves i onto it, so that the loop's
        // own ++i lands on the next option. On failure neither i nor out changes. An empty
        // argument is passed on: the number parsers refuse it, while an empty --prefs ends up as
        // the default folder.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            // "--prefs --headless" is a forgotten value, not a folder named "--headless"; a path
            // that really starts with "--" can be given as "./--name".
            std::string_view next = argv[i + 1];
            // Only a double dash is refused here. A value such as "-5" gets through and is left to
            // the number parsers, which reject the sign.
            if (next.size() >= 2 && next.substr(0, 2) == "--") {
                error = std::string(a) + " needs a value, not the option '" + std::string(next) + "'";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Holds the raw text of options that are checked before they are stored; file, folder and
        // scene options write straight into their field, and nothing here tests whether those
        // exist.
        std::string v;
        // Names are compared whole, so "--seed=5" is not split at the equals sign and ends as an
        // unknown option.
        if (a == "--realtime")
            o.realtime = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--stats")
            o.stats = true;
        else if (a == "--autoplay-online")
            o.autoplayOnline = true;
        else if (a == "--autoplay-skill") {
            if (!value(v)) return std::nullopt;
            double s = 0;
            // Both ends are allowed: "0" and "1" pass, "1.01" does not. Leaving the option out
            // keeps the field empty, which is different from a skill of 0.
            if (!ParseDecimal(v, 1, s)) {
                error = "--autoplay-skill needs a number from 0 to 1, not '" + v + "'";
                return std::nullopt;
            }
            o.autoplaySkill = static_cast<float>(s);
        } else if (a == "--autoplay-runs") {
            if (!value(v)) return std::nullopt;
            long long n = 0;
            // ParseWhole accepts 0, but 0 in autoplayRuns stands for no limit, so a typed 0 has to
            // be refused here.
            if (!ParseWhole(v, 1000000, n) || n < 1) {
                error = "--autoplay-runs needs a whole number of runs, not '" + v + "'";
                return std::nullopt;
            }
            o.autoplayRuns = static_cast<int>(n);
        } else if (a == "--show-reminder") {
            if (!value(v)) return std::nullopt;
            long long n = 0;
            // Id 0 is accepted, which is why showReminder is an optional and not a number with a
            // special value. The limit of 1000000 also keeps the cast to int exact.
            if (!ParseWhole(v, 1000000, n)) {
                error = "--show-reminder needs a reminder id, not '" + v + "'";
                return std::nullopt;
            }
            o.showReminder = static_cast<int>(n);
        } else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--prefs") {
            if (!value(o.prefsDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (a == "--log") {
            if (!value(o.logFile)) return std::nullopt;
        } else if (a == "--videos") {
            if (!value(o.videosDir)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return std::nullopt;
        } else if (a == "--dump-state") {
            if (!value(o.dumpStateFile)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.recordFile)) return std::nullopt;
        } else if (a == "--replay") {
            if (!value(o.replayFile)) return std::nullopt;
        } else if (a == "--replay-to-script") {
            if (!value(o.replayToScriptFile)) return std::nullopt;
        } else if (a == "--trace-state") {
            if (!value(o.traceStateFile)) return std::nullopt;
        } else if (a == "--trace-frames") {
            if (!value(v)) return std::nullopt;
            // Splits at the first dash: "10-20" becomes 10 and 20, and "7-7" selects a single
            // frame. A further dash stays in the second part, where ParseWhole refuses it, so
            // "10--20" and "10-20-30" both fail, as does "-5" with its empty first part.
            const size_t dash = v.find('-');
            long long from = 0, to = 0;
            // The missing dash has to be tested first, because npos + 1 wraps to 0 and would make
            // the whole text pass as the last frame.
            if (dash == std::string::npos ||
                !ParseWhole(std::string_view(v).substr(0, dash), INT32_MAX, from) ||
                !ParseWhole(std::string_view(v).substr(dash + 1), INT32_MAX, to) || to < from) {
                error = "--trace-frames needs the first and last frame as A-B, not '" + v + "'";
                return std::nullopt;
            }
            // Both numbers are at most INT32_MAX, so a typed range can never equal the default
            // traceTo of INT64_MAX. The check after the loop depends on that.
            o.traceFrom = from;
            o.traceTo = to;
        } else if (a == "--scene") {
            if (!value(o.firstScene)) return std::nullopt;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            double s = 0;
            if (!ParseDecimal(v, kMaxSeconds, s)) {
                // The limit is a double; without the cast to an integer the message would show it
                // with six decimals, as 10000000.000000.
                error = "--seconds needs a number of seconds from 0 to " +
                        std::to_string(int64_t(kMaxSeconds)) + ", not '" + v + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            long long n = 0;
            // At 60 frames a second, 600000000 frames last 10000000 seconds, which is exactly
            // kMaxSeconds. The two limits describe the same length of run and should be changed
            // together.
            if (!ParseWhole(v, kMaxFrames, n)) {
                error = "--frames needs a whole number from 0 to " + std::to_string(kMaxFrames) + ", not '" +
                        v + "'";
                return std::nullopt;
            }
            // The field is an optional, so "--frames 0" is a limit of zero frames and not the same
            // as giving no limit.
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            long long n = 0;
            // The limit is the largest uint32_t, so the cast below loses nothing: 4294967296 is
            // refused instead of wrapping round to 0.
            if (!ParseWhole(v, std::numeric_limits<uint32_t>::max(), n)) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = static_cast<uint32_t>(n);
            // Tells a typed "--seed 0" from no seed at all, since both leave seed at 0. The replay
            // check below reads it.
            o.seedGiven = true;
        } else {
            // Plain words without dashes end here too, as the program takes no positional
            // arguments.
            error = "unknown option '" + std::string(a) + "' (see --help)";
            return std::nullopt;
        }
    }
    // Waits for the end of the loop so that --autoplay may come after --autoplay-online. It also
    // lets the replay check below test autoplay alone, because the online flag cannot be set
    // without it from here on.
    if (o.autoplayOnline && !o.autoplay) {
        error = "--autoplay-online is how the autopilot plays; it needs --autoplay";
        return std::nullopt;
    }
    // A replay is its own input and its own start: nothing else may play or seed it.
    if (!o.replayFile.empty()) {
        // Only the first clash in this order is named: with --replay, --script and --seed
        // together, the message speaks of --script.
        const char* clash = o.autoplay              ? "--autoplay"
                            : !o.scriptFile.empty() ? "--script"
                            : !o.recordFile.empty() ? "--record"
                            : o.seedGiven           ? "--seed"
                                                    : nullptr;
        if (clash) {
            error =
                std::string("--replay plays the recorded input and seed; it cannot be used with ") + clash;
            return std::nullopt;
        }
    } else if (!o.replayToScriptFile.empty()) {
        error = "--replay-to-script needs --replay FILE, the replay to turn into a script";
        return std::nullopt;
    }
    // There is no flag for --trace-frames, so a range that differs from the defaults shows that it
    // was given. Even "0-0" is noticed, because its last frame is 0 and not INT64_MAX.
    if (o.traceStateFile.empty() && (o.traceFrom != 0 || o.traceTo != INT64_MAX)) {
        error = "--trace-frames says which frames --trace-state FILE writes; it needs --trace-state";
        return std::nullopt;
    }
    // From here on prefsDir is never empty in a returned Options.
    if (o.prefsDir.empty()) o.prefsDir = DefaultPrefsDir();
    return o;
}

}  // namespace tb
