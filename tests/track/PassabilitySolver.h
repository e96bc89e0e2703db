#pragma once
// A search for a way through one chunk: from a lane at the chunk's start, a run of lane changes,
// jumps and ducks (decided every few frames) that reaches the chunk's end on the ground without
// touching an obstacle. The hero is modelled by its tuned moves rather than simulated by physics:
// a box that slides between lanes, rises, holds and falls at fixed rates, shrinks while ducking,
// stands on whatever top it reaches from above and climbs ramps.

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace tb {
class GameObject;
}

namespace tb::testing {

// The moves the hero is tuned to (a lane change in about 0.25 s, a jump of about 0.9 s from
// take-off to landing that clears a jump-over barrier, a duck of about 0.7 s), and its box.
struct HeroMoves {
    float laneWidth = 5;
    float laneChangeSeconds = 0.25f;
    float jumpHeight = 5;
    float riseSeconds = 0.35f;
    float holdSeconds = 0.2f;
    float fallSpeed = 15;  // units per second, also off the end of a roof
    float duckSeconds = 0.7f;
    float duckHeight = 1.3f;
    float height = 3;
    float halfWidth = 0.6f;
    float halfDepth = 0.5f;
    float stepUp = 0.3f;    // a top this far above the feet is stepped onto (the box's lowest tenth)
    float rampStep = 0.5f;  // a ramp counts a contact this far above the feet as from below
};

// A solid as the chunk lays it out, in the chunk's own coordinates.
struct Solid {
    Vec3 min, max;
    bool ramp = false;  // rising from min.y at min.z to max.y at max.z
    float speed = 0;    // along z, units per second; negative drives towards the hero
    float length = 0;   // along z, for when a driving obstacle sets off
    std::string name;
};

struct Way {
    bool found = false;
    float furthest = 0;  // z the best attempt reached, for the message
    std::string blockedBy;
};

class PassabilitySolver {
public:
    PassabilitySolver(std::vector<Solid> solids, float chunkLength, HeroMoves moves = {});

    // The chunk's shown solids: every enabled collider that is not a trigger, after the chunk has
    // been re-armed, with the driving speed its obstacle component gives (none until obstacles can
    // drive). speedGame is the run speed factor.
    static std::vector<Solid> Collect(GameObject& chunk, float speedGame);

    // Entering in lane -1, 0 or 1 at `speed` units per second.
    Way Find(int lane, float speed) const;

private:
    float Support(float x, float z, float feet, float t, float speed) const;
    const Solid* Hit(float x, float z, float feet, float top, float t, float speed) const;
    float Offset(const Solid& s, float t, float speed) const;

    std::vector<Solid> solids_;
    float length_;
    HeroMoves moves_;
};

}  // namespace tb::testing
