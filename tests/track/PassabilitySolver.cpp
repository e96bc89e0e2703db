/*
 * Collect turns a chunk's colliders into Solids relative to the chunk, and Find searches them for
 * a sequence of moves that gets the hero out at the far end. Find keeps a set of hero states that
 * all stand at the same z, lets them branch on every third tick, moves each one and drops those
 * that are lost or duplicated. For each state it asks Support for the floor under the feet and
 * then Hit for a collision at the new place. Both shift driving solids through Offset, so floor
 * and obstacle agree at any instant. Driving speeds are fixed when Collect runs, so another
 * speedGame needs another Collect.
 */
#include "tests/track/PassabilitySolver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WedgeCollider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "state/Modules.h"

namespace tb::testing {
namespace {

constexpr float kTick = 1.0f / 60.0f;
constexpr int kDecideEvery = 3;  // ticks between two decisions: a swipe every 0.05 s at most
// Lies below any height, so the first floor Support finds replaces it; Find compares against it to
// see that there is no floor.
constexpr float kNone = -std::numeric_limits<float>::infinity();

enum class Mode : uint8_t { run, rise, hold, fall, duck };

struct State {
    int8_t from = 0, to = 0;  // lanes; equal when no lane change runs
    int8_t progress = 0;      // ticks into the lane change
    Mode mode = Mode::run;
    int16_t ticks = 0;  // ticks into the mode
    float y = 0;        // feet

    // Packs the state into separate bit ranges so that equal states can be merged. Height is
    // rounded to steps of 0.02, and the 100000 added keeps it positive down to y -2000. z and time
    // are left out because the key is only compared among states of one tick, which share both.
    uint64_t Key() const {
        const auto yq = static_cast<uint64_t>(static_cast<int64_t>(std::lround(y * 50.0f)) + 100000);
        return (static_cast<uint64_t>(from + 1)) | (static_cast<uint64_t>(to + 1) << 2) |
               (static_cast<uint64_t>(progress) << 4) | (static_cast<uint64_t>(mode) << 12) |
               (static_cast<uint64_t>(ticks) << 16) | (yq << 32);
    }
};

// Rounds to the nearest tick, so 0.25 s gives 15. The minimum of 1 matters because Find divides by
// the lane and rise counts.
int Ticks(float seconds) { return std::max(1, static_cast<int>(std::lround(seconds / kTick))); }

// The driving speed an obstacle's component gives it, per physics step times the run speed.
float DrivingSpeed(const GameObject& object, float speedGame, float& length) {
    // The collider may sit below the object that drives, so the parents are searched upwards and
    // the nearest BarrierController decides. length keeps the caller's value unless that component
    // has a lengthBarrier field. A speedMove of -0.2 at speedGame 1 gives -10 units per second.
    for (const GameObject* o = &object; o; o = o->parent()) {
        const Component* c = o->GetComponent("BarrierController");
        if (!c) continue;
        const FieldInfo* speed = c->type().FindField("speedMove");
        const FieldInfo* len = c->type().FindField("lengthBarrier");
        if (len) length = len->write(*c).get<float>();
        return speed ? speed->write(*c).get<float>() * speedGame / 0.02f : 0;
    }
    return 0;
}

}  // namespace

PassabilitySolver::PassabilitySolver(std::vector<Solid> solids, float chunkLength, HeroMoves moves)
    : solids_(std::move(solids)), length_(chunkLength), moves_(moves) {}

std::vector<Solid> PassabilitySolver::Collect(GameObject& chunk, float speedGame) {
    std::vector<Solid> out;
    for (Collider* c : chunk.GetComponentsInChildren<Collider>()) {
        if (c->isTrigger || !c->enabled()) continue;
        const Bounds b = c->bounds();
        Solid s;
        s.min = b.min() - chunk.transform().position();
        s.max = b.max() - chunk.transform().position();
        s.ramp = dynamic_cast<WedgeCollider*>(c) != nullptr;
        // Set before DrivingSpeed is called, which may overwrite it with the obstacle's whole
        // length.
        s.length = s.max.z - s.min.z;
        s.speed = DrivingSpeed(*c->gameObject(), speedGame, s.length);
        s.name = c->gameObject()->Path();
        out.push_back(s);
    }
    return out;
}

float PassabilitySolver::Offset(const Solid& s, float t, float speed) const {
    if (s.speed == 0) return 0;
    // It sets off once its near end is rangeRunObj ahead of the hero.
    const float centre = 0.5f * (s.min.z + s.max.z);
    // The time at which the hero, at -length_/2 + speed * t, is rangeRunObj short of the near end.
    // With a near end at 80, a range of 100, a chunk of 50 and speed 30 it is (80 - 100 + 25) /
    // 30, about 0.17 s. A negative result means the obstacle was already moving when the hero
    // entered, so it has an offset at t 0.
    const float start = (centre - 0.5f * s.length - Modules::rangeRunObj + 0.5f * length_) / speed;
    return s.speed * std::max(0.0f, t - start);
}

// Returns the highest top under the hero's box that is no more than the step allowance above the
// feet, or kNone. Higher tops are left for Hit to judge. A ramp's height is taken under the hero's
// centre: one rising 6 over 16 units is 3 high halfway.
float PassabilitySolver::Support(float x, float z, float feet, float t, float speed) const {
    float best = kNone;
    for (const Solid& s : solids_) {
        const float dz = Offset(s, t, speed);
        if (x + moves_.halfWidth <= s.min.x || x - moves_.halfWidth >= s.max.x) continue;
        if (z + moves_.halfDepth <= s.min.z + dz || z - moves_.halfDepth >= s.max.z + dz) continue;
        float top = s.max.y;
        float allowance = moves_.stepUp;
        if (s.ramp) {
            const float along = std::clamp((z - s.min.z - dz) / (s.max.z - s.min.z), 0.0f, 1.0f);
            top = s.min.y + (s.max.y - s.min.y) * along;
            allowance = moves_.rampStep;
        }
        if (top <= feet + allowance) best = std::max(best, top);
    }
    return best;
}

const Solid* PassabilitySolver::Hit(float x, float z, float feet, float top, float t, float speed) const {
    // Shrinks the overlap so that merely touching a side or passing just beneath an underside is
    // no hit.
    constexpr float kSkin = 0.02f;
    for (const Solid& s : solids_) {
        const float dz = Offset(s, t, speed);
        if (x + moves_.halfWidth <= s.min.x + kSkin || x - moves_.halfWidth >= s.max.x - kSkin) continue;
        if (z + moves_.halfDepth <= s.min.z + dz + kSkin || z - moves_.halfDepth >= s.max.z + dz - kSkin)
            continue;
        if (top <= s.min.y + kSkin) continue;
        float surface = s.max.y;
        float allowance = moves_.stepUp;
        if (s.ramp) {
            // Ramps count a low contact as from below, so running up one never trips.
            const float front = std::min(z + moves_.halfDepth - s.min.z - dz, s.max.z - s.min.z);
            // Measured at the hero's front edge, which meets the slope first, and therefore a
            // little higher than the height Support gives.
            surface = s.min.y + (s.max.y - s.min.y) * std::clamp(front / (s.max.z - s.min.z), 0.0f, 1.0f);
            allowance = moves_.rampStep;
        }
        // Feet within the allowance below the surface pass, matching what Support lets the hero
        // step onto. With feet at 0, a fence top at 2 is a hit; from 1.7 upwards it is cleared.
        if (feet < surface - allowance) return &s;
    }
    return nullptr;
}

Way PassabilitySolver::Find(int lane, float speed) const {
    const int laneTicks = Ticks(moves_.laneChangeSeconds);
    const int riseTicks = Ticks(moves_.riseSeconds);
    const int holdTicks = Ticks(moves_.holdSeconds);
    const int duckTicks = Ticks(moves_.duckSeconds);
    const float rise = moves_.jumpHeight / static_cast<float>(riseTicks);

    Way way;
    way.furthest = -0.5f * length_;
    State start;
    start.from = start.to = static_cast<int8_t>(lane);
    std::vector<State> states{start};
    for (int tick = 0; !states.empty(); ++tick) {
        const float t = static_cast<float>(tick + 1) * kTick;
        const float z = -0.5f * length_ + speed * t;
        std::vector<State> choices;
        for (const State& s : states) {
            // Carrying on unchanged is always a choice. Lane changes may also start in the air,
            // but not while another one is running.
            choices.push_back(s);
            if (tick % kDecideEvery != 0) continue;
            const bool grounded = s.mode == Mode::run || s.mode == Mode::duck;
            for (int side : {-1, 1}) {
                if (s.from != s.to || s.from + side < -1 || s.from + side > 1) continue;
                State c = s;
                c.to = static_cast<int8_t>(s.from + side);
                c.progress = 0;
                if (c.mode == Mode::duck) c.mode = Mode::run, c.ticks = 0;  // a lane change ends a duck
                choices.push_back(c);
            }
            if (grounded) {
                State jump = s;
                jump.mode = Mode::rise;
                jump.ticks = 0;
                choices.push_back(jump);
            }
            if (s.mode == Mode::run) {
                State duck = s;
                duck.mode = Mode::duck;
                duck.ticks = 0;
                choices.push_back(duck);
            }
        }
        std::unordered_set<uint64_t> seen;
        std::vector<State> next;
        for (State s : choices) {
            if (s.from != s.to && ++s.progress >= laneTicks) {
                s.from = s.to;
                s.progress = 0;
            }
            const float fromX = moves_.laneWidth * static_cast<float>(s.from);
            const float toX = moves_.laneWidth * static_cast<float>(s.to);
            const float x =
                fromX + (toX - fromX) * static_cast<float>(s.progress) / static_cast<float>(laneTicks);
            ++s.ticks;
            switch (s.mode) {
                case Mode::rise:
                    s.y += rise;
                    if (s.ticks >= riseTicks) s.mode = Mode::hold, s.ticks = 0;
                    break;
                case Mode::hold:
                    if (s.ticks >= holdTicks) s.mode = Mode::fall, s.ticks = 0;
                    break;
                case Mode::fall: {
                    const float below = Support(x, z, s.y, t, speed);
                    s.y -= moves_.fallSpeed * kTick;
                    // Support was asked with the feet before this tick's drop of 0.25, so a top
                    // passed during the drop is still found and the feet are set on it.
                    if (below != kNone && s.y <= below) s.y = below, s.mode = Mode::run, s.ticks = 0;
                    break;
                }
                case Mode::run:
                case Mode::duck: {
                    if (s.mode == Mode::duck && s.ticks >= duckTicks) s.mode = Mode::run, s.ticks = 0;
                    const float below = Support(x, z, s.y, t, speed);
                    // Small drops are followed, as when running down a slight step; a larger one
                    // starts a fall and also ends a duck.
                    if (below == kNone || below < s.y - 0.05f)
                        s.mode = Mode::fall, s.ticks = 0;
                    else
                        s.y = below;
                    break;
                }
            }
            const float top = s.y + (s.mode == Mode::duck ? moves_.duckHeight : moves_.height);
            if (const Solid* hit = Hit(x, z, s.y, top, t, speed)) {
                // z grows with each tick, so this ends up naming a state lost on the last tick
                // that lost one. It can hold a name even when a way is found.
                if (z >= way.furthest) way.furthest = z, way.blockedBy = hit->name;
                continue;
            }
            if (s.y < -2) {
                if (z >= way.furthest) way.furthest = z, way.blockedBy = "a fall off the track";
                continue;
            }
            if (z >= 0.5f * length_ && s.y <= 0.3f) {
                way.found = true;
                way.furthest = z;
                return way;
            }
            // Ends branches that stay high, which keeps the search finite for a positive speed.
            if (z >= 0.5f * length_ + 40) continue;  // still up on something past the end
            if (seen.insert(s.Key()).second) next.push_back(s);
        }
        states.swap(next);
    }
    return way;
}

}  // namespace tb::testing
