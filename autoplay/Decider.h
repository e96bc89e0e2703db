#pragma once
// The autopilot's choice at each look at the track: which swipe (or the hoverboard) answers what
// lies ahead. It dodges what only a lane change passes, jumps low obstacles and onto roofs, rolls
// under boards, and otherwise drifts into the lane with the most coins and power-ups while that
// lane is safe.
//
// Skill acts per obstacle, drawn once when the bot first sees it: how late it reacts, whether it
// overlooks the obstacle, and whether it picks the wrong answer. Every draw comes from the bot's
// own seeded generator, so one seed always plays the same way.

#include <cstdint>
#include <unordered_map>

#include "autoplay/AutopilotSettings.h"
#include "autoplay/TrackReader.h"
#include "platform/core/Pcg32.h"

namespace tb {

enum class Move { none, left, right, jump, duck, hoverboard };
const char* MoveName(Move move);

// The hero as a player sees it.
struct HeroState {
    int lane = 0;  // the lane it is in or moving to
    bool changingLane = false;
    bool grounded = true;  // on a surface, not rising or falling
    bool ducking = false;
    bool steppingBack = false;
    bool riding = false;    // a vehicle or a balloon: obstacles pass below
    bool onBoard = false;   // the hoverboard is active
    bool canBoard = false;  // a hoverboard could be taken now
};

class Decider {
public:
    Decider(const AutopilotSettings& settings, float skill, uint32_t seed);

    Move Decide(const HeroState& hero, const TrackView& view);
    float skill() const { return skill_; }
    int overlooked() const { return overlooked_; }

private:
    // Uniform in [0, 1), from the bot's own generator.
    float Draw();

    struct Impression {
        float late = 0;       // seconds the reaction comes late
        bool missed = false;  // never seen
        bool wrong = false;   // answered with the wrong move
    };
    const Impression& Perceive(const Threat& threat);
    // The adjacent (or, through a clear middle, farther) lane to dodge into, as a move; none.
    Move Dodge(const HeroState& hero, const TrackView& view, float dangerTime) const;
    bool LaneSafe(const LaneView& lane, float dangerTime) const;
    Move Collect(const HeroState& hero, const TrackView& view) const;
    static Move Toward(int from, int to) {
        return to < from ? Move::left : to > from ? Move::right : Move::none;
    }

    const AutopilotSettings& settings_;
    float skill_;
    Pcg32 rng_;
    std::unordered_map<uintptr_t, Impression> seen_;
    int overlooked_ = 0;
};

}  // namespace tb
