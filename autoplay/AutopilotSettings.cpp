/*
 * Builds the bot's settings from a JSON file, starting from the defaults and replacing only the
 * values that pass their checks. Load deals with the file as a whole and FromJson goes through the
 * entries, where the type of each field picks the Read overload that checks it. An absent entry is
 * silently left at its default, while a bad one is logged and costs only itself, so a faulty file
 * never stops the bot.
 */
#include "autoplay/AutopilotSettings.h"

#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"

namespace tb {
namespace {

// Null means not set: no such group, a group that is not an object, or no such key. A key holding
// JSON null is found, and then fails the type check of its reader. The pointer leads into data and
// is valid only while that lives unchanged.
const Json* Member(const Json& data, const char* group, const char* key) {
    if (!data.is_object()) return nullptr;
    auto g = data.find(group);
    if (g == data.end() || !g->is_object()) return nullptr;
    auto v = g->find(key);
    return v == g->end() ? nullptr : &*v;
}

void Bad(const char* group, const char* key, const char* what) {
    Log::Error(std::string("Autopilot settings: ") + group + "." + key + " must be " + what +
               "; the default is kept");
}

// A finite number within [lo, hi].
void Read(const Json& data, const char* group, const char* key, float& out, float lo, float hi) {
    const Json* v = Member(data, group, key);
    if (!v) return;
    // The range is checked on the double, before narrowing to float. For thinkSeconds, limited to
    // 0 to 1, a value of 0.5 is taken and 1.5 is refused.
    if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < lo ||
        v->get<double>() > hi) {
        Bad(group, key, "a number in range");
        return;
    }
    out = v->get<float>();
}

void Read(const Json& data, const char* group, const char* key, int& out, int lo, int hi) {
    const Json* v = Member(data, group, key);
    if (!v) return;
    // A number written with a fraction, even 2.0, is not an integer here. Comparing as long long
    // before the conversion means that 5000000000 is refused instead of being cut down to some
    // other int.
    if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
        Bad(group, key, "a whole number in range");
        return;
    }
    out = v->get<int>();
}

// Only real JSON booleans count; 0, 1 and "true" are refused.
void Read(const Json& data, const char* group, const char* key, bool& out) {
    const Json* v = Member(data, group, key);
    if (!v) return;
    if (!v->is_boolean()) {
        Bad(group, key, "true or false");
        return;
    }
    out = v->get<bool>();
}

void Read(const Json& data, const char* group, const char* key, std::vector<std::string>& out) {
    const Json* v = Member(data, group, key);
    if (!v) return;
    // Names are gathered apart from out, so a list that fails halfway leaves the default whole.
    std::vector<std::string> names;
    if (v->is_array()) {
        for (const Json& e : *v) {
            if (!e.is_string() || e.get<std::string>().empty()) {
                // One bad entry rejects the entire list. Clearing it leads to the same error as an
                // empty list or a value that is no array.
                names.clear();
                break;
            }
            names.push_back(e.get<std::string>());
        }
    }
    if (names.empty()) {
        Bad(group, key, "a list of button names");
        return;
    }
    out = std::move(names);
}

void Read(const Json& data, const char* group, const char* key, std::vector<Vec2>& out) {
    const Json* v = Member(data, group, key);
    if (!v) return;
    std::vector<Vec2> points;
    // An empty list is refused, so a points list read from the file has at least one entry.
    bool ok = v->is_array() && !v->empty();
    if (ok) {
        for (const Json& p : *v) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                ok = false;
                break;
            }
            const float x = p[0].get<float>(), y = p[1].get<float>();
            // The edges belong to the screen: [480, 800] is accepted and [481, 0] is not. Written
            // as a negated whole, the test also refuses NaN, for which every comparison is false.
            if (!(x >= 0 && x <= 480 && y >= 0 && y <= 800)) {
                ok = false;
                break;
            }
            points.push_back({x, y});
        }
    }
    if (!ok) {
        Bad(group, key, "a list of [x, y] points on the 480 x 800 screen");
        return;
    }
    out = std::move(points);
}

}  // namespace

// The limits stand beside each key, so a new setting needs its field with a default and one line
// here. If d is not an object, every lookup finds nothing and the plain defaults come back.
AutopilotSettings AutopilotSettings::FromJson(const Json& d) {
    AutopilotSettings s;
    Read(d, "reading", "lookAheadSeconds", s.lookAheadSeconds, 0.1f, 10);
    Read(d, "reading", "laneHalfWidth", s.laneHalfWidth, 0.1f, 5);
    Read(d, "reading", "duckAbove", s.duckAbove, 0, 10);
    Read(d, "reading", "overheadAbove", s.overheadAbove, 0, 20);
    Read(d, "reading", "jumpTop", s.jumpTop, 0, 10);
    Read(d, "reading", "roofTop", s.roofTop, 0, 20);
    Read(d, "reading", "roofMinLength", s.roofMinLength, 0, 100);
    Read(d, "reading", "walkableStep", s.walkableStep, 0, 5);
    Read(d, "reading", "gapDepth", s.gapDepth, 0.1f, 50);
    Read(d, "reading", "gapJumpLength", s.gapJumpLength, 0, 100);
    Read(d, "timing", "thinkSeconds", s.thinkSeconds, 0, 1);
    Read(d, "timing", "jumpLead", s.jumpLead, 0, 5);
    Read(d, "timing", "roofJumpLead", s.roofJumpLead, 0, 5);
    Read(d, "timing", "duckLead", s.duckLead, 0, 5);
    Read(d, "timing", "dodgeLead", s.dodgeLead, 0, 10);
    Read(d, "timing", "dodgeMargin", s.dodgeMargin, 0, 10);
    Read(d, "timing", "laneChangeSeconds", s.laneChangeSeconds, 0, 5);
    Read(d, "timing", "laneClearAfter", s.laneClearAfter, 0, 5);
    Read(d, "timing", "besideBehind", s.besideBehind, 0, 50);
    Read(d, "timing", "besideAhead", s.besideAhead, 0, 50);
    Read(d, "timing", "collectSeconds", s.collectSeconds, 0, 10);
    Read(d, "skill", "default", s.defaultSkill, 0, 1);
    Read(d, "skill", "lateReaction", s.lateReaction, 0, 5);
    Read(d, "skill", "missChance", s.missChance, 0, 1);
    Read(d, "skill", "wrongChance", s.wrongChance, 0, 1);
    Read(d, "menus", "menuDelay", s.menuDelay, 0, 60);
    Read(d, "menus", "dialogDelay", s.dialogDelay, 0, 60);
    Read(d, "menus", "tutorialStepDelay", s.tutorialStepDelay, 0, 60);
    Read(d, "menus", "revivalsPerRun", s.revivalsPerRun, 0, 30);
    Read(d, "menus", "hoverboardAtStart", s.hoverboardAtStart);
    Read(d, "menus", "keepBoards", s.keepBoards, 0, 1000000);
    Read(d, "menus", "scoreBoosterAtStart", s.scoreBoosterAtStart);
    Read(d, "menus", "headStartAtStart", s.headStartAtStart);
    Read(d, "menus", "returnButtons", s.returnButtons);
    Read(d, "menus", "dismissButtons", s.dismissButtons);
    Read(d, "gestures", "startPoints", s.startPoints);
    Read(d, "gestures", "swipePixels", s.swipePixels, 60, 400);
    return s;
}

AutopilotSettings AutopilotSettings::Load(const std::string& path) {
    // With the error code, exists() does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        Log::Error(
            "Autopilot settings: " + (path.empty() ? std::string("no settings file") : path + " is missing") +
            "; the defaults are used");
        return {};
    }
    std::optional<Json> data = ReadJsonFile(path);
    // Covers both a file that gave no data and one whose root is something else, such as an array.
    // Without this test such a root would yield the defaults with no message.
    if (!data || !data->is_object()) {
        Log::Error("Autopilot settings: " + path + " is not a JSON object; the defaults are used");
        return {};
    }
    return FromJson(*data);
}

}  // namespace tb
