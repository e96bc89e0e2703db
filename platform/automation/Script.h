#pragma once
// The automation script of the headless runner (docs/automation.md): one command a line,
//     at T COMMAND ARGS...
// with T in seconds of unscaled game time. Blank lines and lines starting with '#' are skipped.

#include <optional>
#include <string>
#include <vector>

namespace tb {

struct ScriptCommand {
    double at = 0;
    std::string verb;  // tap, drag, swipe, click, key, dump, screenshot, quit
    std::vector<std::string> args;
    std::vector<float> numbers;  // the numeric arguments of tap and drag
    int line = 0;
};

struct Script {
    std::vector<ScriptCommand> commands;  // sorted by time; equal times keep their line order
};

// Parses script text; on the first bad line sets `error` to "<source>:<line>: <reason>".
std::optional<Script> ParseScript(const std::string& text, const std::string& source, std::string& error);
std::optional<Script> ReadScriptFile(const std::string& path, std::string& error);

}  // namespace tb
