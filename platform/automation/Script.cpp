/*
 * Turns script text into a time-sorted list of checked commands, or into one error naming the
 * source and line. Each line is split into words, looked up in a table of verbs and tested against
 * its entry, and the first bad line ends the parse. The player indexes arguments and numbers
 * without looking again, so the checks here keep those accesses in range.
 */
#include "platform/automation/Script.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/input/Input.h"

namespace tb {
namespace {

// The whole word must be a number: stof alone would read "1.5s" as 1.5, so the characters used are
// compared with the length. It throws on other text or a value out of range, and it accepts "inf"
// and "nan", which isfinite turns away.
bool ParseNumber(const std::string& text, float& out) {
    try {
        size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Number of arguments and whether they are all numbers, per verb.
struct VerbRule {
    const char* verb;
    int args;
    bool numeric;
    const char* usage;
};
// A verb added here also needs a branch in ScriptPlayer::Run, which silently passes over verbs it
// does not know.
constexpr VerbRule kVerbs[] = {
    {"tap", 2, true, "tap X Y"},
    {"drag", 5, true, "drag X1 Y1 X2 Y2 SECONDS"},
    {"swipe", 1, false, "swipe left|right|up|down"},
    {"click", 1, false, "click NAME"},
    {"key", 1, false, "key NAME"},
    {"dump", 1, false, "dump FILE"},
    {"screenshot", 1, false, "screenshot FILE"},
    {"quit", 0, false, "quit"},
};

}  // namespace

std::optional<Script> ParseScript(const std::string& text, const std::string& source, std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string lineText;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = source + ":" + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, lineText)) {
        ++lineNo;
        if (!lineText.empty() && lineText.back() == '\r') lineText.pop_back();
        std::istringstream words(lineText);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // A '#' opens a comment only at the start of the first word; in "at 1 quit # done" it
        // counts as an argument and the line is refused.
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] != "at") return fail("expected 'at T COMMAND', got '" + w[0] + "'");
        if (w.size() < 3) return fail("expected 'at T COMMAND'");
        ScriptCommand cmd;
        cmd.line = lineNo;
        float t = 0;
        if (!ParseNumber(w[1], t) || t < 0) return fail("bad time '" + w[1] + "' (seconds, 0 or more)");
        cmd.at = t;
        cmd.verb = w[2];
        cmd.args.assign(w.begin() + 3, w.end());
        const VerbRule* rule = nullptr;
        for (const auto& r : kVerbs) {
            if (cmd.verb == r.verb) rule = &r;
        }
        if (!rule) return fail("unknown command '" + cmd.verb + "'");
        // click and dump/screenshot names may not contain spaces; the rest are exact.
        if (static_cast<int>(cmd.args.size()) != rule->args) {
            return fail(std::string("expected '") + rule->usage + "'");
        }
        if (rule->numeric) {
            for (const auto& a : cmd.args) {
                float v = 0;
                if (!ParseNumber(a, v)) return fail("bad number '" + a + "' in '" + rule->usage + "'");
                cmd.numbers.push_back(v);
            }
            // Index 4 exists because the count check above already demanded five arguments.
            if (cmd.verb == "drag" && cmd.numbers[4] < 0) return fail("drag time must be 0 or more");
        }
        if (cmd.verb == "swipe") {
            const std::string& d = cmd.args[0];
            if (d != "left" && d != "right" && d != "up" && d != "down") {
                return fail("swipe direction must be left, right, up or down, not '" + d + "'");
            }
        }
        if (cmd.verb == "key" && KeyFromName(cmd.args[0]) == Key::none) {
            return fail("unknown key '" + cmd.args[0] +
                        "' (back, left, right, up, down, space, enter or a letter)");
        }
        script.commands.push_back(std::move(cmd));
    }
    // The player stops at the first command not yet due, so order by time is required. "at 2
    // quit", "at 1 key left", "at 1 key right" become left, right, quit.
    std::stable_sort(script.commands.begin(), script.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
    return script;
}

std::optional<Script> ReadScriptFile(const std::string& path, std::string& error) {
    // A folder opens as a stream that reads nothing, which would play as an empty script.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": not a script file (" +
                (std::filesystem::is_directory(path, ec) ? "a folder" : "missing") + ")";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open script";
        return std::nullopt;
    }
    std::stringstream buffer;
    // An empty file leaves the buffer empty, which parses to a script with no commands and no
    // error.
    buffer << in.rdbuf();
    return ParseScript(buffer.str(), path, error);
}

}  // namespace tb
