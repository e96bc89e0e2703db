/*
 * Turns one look at the track into at most one move. Decide takes the first threat in the hero's
 * own lane that is not overlooked, compares its time with the lead for its kind, and lets Dodge
 * pick a lane where a lane change is the answer; with nothing close it falls through to Collect.
 * Both lane pickers ask LaneSafe and return a single step. Perceive remembers its draws by threat
 * id, so repeated looks agree about the same obstacle.
 */
#include "autoplay/Decider.h"

#include <algorithm>

namespace tb {

const char* MoveName(Move move) {
    switch (move) {
        case Move::none:
            return "none";
        case Move::left:
            return "left";
        case Move::right:
            return "right";
        case Move::jump:
            return "jump";
        case Move::duck:
            return "duck";
        case Move::hoverboard:
            return "hoverboard";
    }
    return "none";
}

// The settings are held by reference and must outlive the decider. Clamping skill keeps the
// weakness used in Perceive between 0 and 1.
Decider::Decider(const AutopilotSettings& settings, float skill, uint32_t seed)
    : settings_(settings), skill_(std::clamp(skill, 0.0f, 1.0f)), rng_(seed ^ 0x5eedb07u) {}

float Decider::Draw() { return rng_.Unit(); }

// The reference lasts until a later call clears the memory. Decide stops at the first threat it
// accepts, so no further call can invalidate the pointer it keeps.
const Decider::Impression& Decider::Perceive(const Threat& threat) {
    auto it = seen_.find(threat.id);
    if (it != seen_.end()) return it->second;
    // Obstacles come and go with their chunks; a bounded memory is enough for what is on screen.
    if (seen_.size() > 512) seen_.clear();
    const float weakness = 1.0f - skill_;
    Impression im;
    // Three draws are made in this fixed order for each new threat; reordering them changes what a
    // seed plays. At skill 0.8 with the default settings, weakness is 0.2: up to 0.06 s late, a 5%
    // chance to miss and 3% to answer wrongly.
    im.late = weakness * settings_.lateReaction * Draw();
    im.missed = Draw() < weakness * settings_.missChance;
    im.wrong = Draw() < weakness * settings_.wrongChance;
    if (im.missed) ++overlooked_;
    return seen_[threat.id] = im;
}

bool Decider::LaneSafe(const LaneView& lane, float dangerTime) const {
    if (lane.besideBlocked) return false;
    // The later of two limits counts. By default, danger in 0.9 s asks for 1.25 s of clear lane,
    // while danger in 0.2 s gives only 0.55, so the 0.75 s for changing and settling applies.
    const float needed =
        std::max(dangerTime + settings_.dodgeMargin, settings_.laneChangeSeconds + settings_.laneClearAfter);
    if (lane.FirstBlockTime() <= needed) return false;
    for (const Threat& t : lane.threats) {
        // Arriving just as a fence or a board does leaves no time to answer it.
        if (t.timeTo < settings_.laneChangeSeconds * 0.6f) return false;
    }
    return true;
}

// Gives only the first step towards the chosen lane, so a two-lane dodge needs another decision
// later. With no safe lane, best stays the hero's own and the result is Move::none.
Move Decider::Dodge(const HeroState& hero, const TrackView& view, float dangerTime) const {
    int best = hero.lane;
    float bestTime = -1;
    float bestValue = -1;
    for (int lane = -1; lane <= 1; ++lane) {
        if (lane == hero.lane) continue;
        const int step = lane < hero.lane ? -1 : 1;
        bool reachable = true;
        // Through the middle lane, which must be passable now and for the first change.
        for (int mid = hero.lane + step; mid != lane; mid += step) {
            const LaneView& m = view.lane(mid);
            if (m.besideBlocked || m.FirstBlockTime() <= settings_.laneChangeSeconds * 1.5f)
                reachable = false;
        }
        // A lane two steps away costs one more lane change, so it must stay clear that much
        // longer.
        const float far = lane == hero.lane + 2 * step ? settings_.laneChangeSeconds : 0;
        if (!reachable || !LaneSafe(view.lane(lane), dangerTime + far)) continue;
        const float t = view.lane(lane).FirstBlockTime();
        const float value = view.lane(lane).collectValue;
        // Nearer lanes first; among equals the longer clear run, then the richer one.
        const bool nearer = std::abs(lane - hero.lane) < std::abs(best - hero.lane) || best == hero.lane;
        // Distances tie only when the hero is in the middle. From lane 1 the loop meets -1 first,
        // and a safe lane 0 then replaces it as nearer.
        const bool same = std::abs(lane - hero.lane) == std::abs(best - hero.lane);
        if (nearer || (same && (t > bestTime || (t == bestTime && value > bestValue)))) {
            best = lane;
            bestTime = t;
            bestValue = value;
        }
    }
    return Toward(hero.lane, best);
}

Move Decider::Collect(const HeroState& hero, const TrackView& view) const {
    const LaneView& own = view.lane(hero.lane);
    int best = hero.lane;
    float bestValue = own.collectValue;
    for (int lane = hero.lane - 1; lane <= hero.lane + 1; lane += 2) {
        if (lane < -1 || lane > 1) continue;
        const LaneView& l = view.lane(lane);
        if (!LaneSafe(l, settings_.dodgeLead)) continue;
        // The margin keeps the hero from weaving for small gains: with 3 in its own lane, 4 does
        // not move it but 4.5 does.
        if (l.collectValue > bestValue + 1.0f) {
            best = lane;
            bestValue = l.collectValue;
        }
    }
    return Toward(hero.lane, best);
}

Move Decider::Decide(const HeroState& hero, const TrackView& view) {
    if (!view.valid || hero.riding || hero.steppingBack) return Move::none;
    const LaneView& own = view.lane(hero.lane);
    const Threat* threat = nullptr;
    const Impression* im = nullptr;
    for (const Threat& t : own.threats) {
        const Impression& seen = Perceive(t);
        // An overlooked threat is passed over on every look, and the next one in the list can be
        // answered instead.
        if (seen.missed) continue;
        threat = &t;
        im = &seen;
        break;
    }
    if (threat) {
        // A late reaction reaches each threshold im->late seconds after it should.
        const float lateBy = im->late;
        // With a lead of 0.34 s and a reaction 0.06 s late, this turns true once the threat is
        // 0.28 s away.
        auto reached = [&](float lead) { return threat->timeTo <= lead - lateBy; };
        switch (threat->kind) {
            case ThreatKind::jump:
                if (reached(settings_.jumpLead) && hero.grounded) {
                    if (!im->wrong) return Move::jump;
                    return hero.ducking ? Move::none : Move::duck;
                }
                break;
            case ThreatKind::duck:
                if (reached(settings_.duckLead) && !hero.ducking) return im->wrong ? Move::jump : Move::duck;
                break;
            case ThreatKind::roof:
            case ThreatKind::block:
            case ThreatKind::slow: {
                if (!reached(settings_.dodgeLead)) break;
                if (!hero.changingLane) {
                    Move dodge = Dodge(hero, view, threat->timeTo);
                    if (dodge != Move::none) {
                        // From the middle the wrong answer is the opposite side; from an edge lane
                        // it is a jump.
                        if (im->wrong)
                            return hero.lane == 0 ? (dodge == Move::left ? Move::right : Move::left)
                                                  : Move::jump;
                        return dodge;
                    }
                }
                // Reached when no dodge was found or a lane change is already under way. A roof
                // can still be jumped onto; the other kinds leave the hoverboard as the last
                // resort.
                if (threat->kind == ThreatKind::roof) {
                    if (reached(settings_.roofJumpLead) && hero.grounded) return Move::jump;
                    break;
                }
                if (hero.canBoard && !hero.onBoard && reached(settings_.jumpLead)) return Move::hoverboard;
                break;
            }
        }
        // Something is coming; drifting for coins waits until it is answered.
        if (reached(settings_.dodgeLead)) return Move::none;
    }
    if (hero.changingLane || !hero.grounded) return Move::none;
    return Collect(hero, view);
}

}  // namespace tb
