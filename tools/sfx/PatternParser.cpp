/*
 * Reads a pattern token by token into timed notes, keeping a step counter that bar lines do not
 * advance. Holds lengthen notes already stored, so the parser remembers how many the latest
 * sounding step added. Bar lengths are checked at each bar line and again at the end.
 */
#include "tools/sfx/PatternParser.h"

#include <sstream>

#include "tools/sfx/Pitch.h"

namespace tb::sfx {

namespace {

constexpr double kNormal = 0.8;
constexpr double kAccent = 1.0;
constexpr double kSoft = 0.5;

// Splits a chord at '+' and gives each note its own velocity, so "C4!+E4?" yields 1.0 and 0.5 at
// the same step. Notes before a bad one stay in `out`, so a failed pattern holds partial results.
bool ParseNoteToken(const std::string& token, int step, std::vector<NoteEvent>& out, std::string& error) {
    std::stringstream parts(token);
    std::string part;
    while (std::getline(parts, part, '+')) {
        double velocity = kNormal;
        if (!part.empty() && (part.back() == '!' || part.back() == '?')) {
            velocity = part.back() == '!' ? kAccent : kSoft;
            part.pop_back();
        }
        const auto frequency = NoteFrequency(part);
        if (!frequency) {
            error = "unknown step '" + token + "'";
            return false;
        }
        out.push_back(NoteEvent{step, 1, *frequency, velocity});
    }
    return true;
}

}  // namespace

// `stepsPerBar` must not be zero, since the step count is taken modulo it.
bool ParsePattern(const std::string& text, int stepsPerBar, Pattern& out, std::string& error) {
    out = Pattern{};
    std::stringstream tokens(text);
    std::string token;
    int step = 0;
    int barStart = 0;
    size_t lastNotes = 0;  // notes that the most recent sounding step started
    bool sounding = false;
    while (tokens >> token) {
        if (token == "|") {
            // A leading or doubled bar line fails too, as it closes a bar of 0 steps.
            if (step - barStart != stepsPerBar) {
                error = "bar ending at step " + std::to_string(step) + " has " +
                        std::to_string(step - barStart) + " steps instead of " + std::to_string(stepsPerBar);
                return false;
            }
            barStart = step;
            continue;
        }
        if (token == ".") {
            sounding = false;
        } else if (token == "-") {
            // A rest ends the sound, so ". -" is refused, but a bar line does not, so notes can be
            // held across bars.
            if (!sounding) {
                error = "'-' at step " + std::to_string(step) + " holds no note";
                return false;
            }
            // The latest step's notes are the last `lastNotes` entries. After "C4+E4 - -" both
            // notes are 3 steps long.
            for (size_t i = out.notes.size() - lastNotes; i < out.notes.size(); ++i) ++out.notes[i].steps;
        } else if (token == "x" || token == "X") {
            // Frequency 0 marks a hit at the instrument's own pitch.
            out.notes.push_back(NoteEvent{step, 1, 0.0, token == "X" ? kAccent : kNormal});
            lastNotes = 1;
            sounding = true;
        } else {
            const size_t before = out.notes.size();
            if (!ParseNoteToken(token, step, out.notes, error)) return false;
            lastNotes = out.notes.size() - before;
            sounding = true;
        }
        ++step;
    }
    if (step == 0 || step % stepsPerBar != 0) {
        error = "pattern has " + std::to_string(step) + " steps, not a whole number of " +
                std::to_string(stepsPerBar) + "-step bars";
        return false;
    }
    // Catches a missing last bar line that the total cannot reveal: with 16-step bars, one bar, a
    // line and then 32 steps. Patterns without bar lines, or ending in one, pass.
    if (barStart != 0 && barStart != step && step - barStart != stepsPerBar) {
        error = "last bar has " + std::to_string(step - barStart) + " steps instead of " +
                std::to_string(stepsPerBar);
        return false;
    }
    out.steps = step;
    return true;
}

}  // namespace tb::sfx
