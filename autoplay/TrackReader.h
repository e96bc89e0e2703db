#pragma once
// What lies ahead in each of the three lanes, as a player reads it off the screen: the obstacles of
// the chunks on the track (their boxes and what they are to the hero), sorted by the time until
// they arrive, whether something stands beside the hero right now, and the coins and power-ups
// worth running into. Heights are judged against the surface the hero would run on in that lane,
// so a ramp lifts the lane onto the roofs behind it.
//
// Each chunk's obstacles and items are gathered once (chunks are pooled and keep their children),
// so a look costs a pass over a few hundred boxes, not a search of the scene.

#include <array>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "autoplay/AutopilotSettings.h"
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace tb {

class BarrierController;
class BarrierInformation;
class Collider;
class ItemInformation;

enum class ThreatKind { jump, duck, roof, block, slow };

struct Threat {
    ThreatKind kind = ThreatKind::block;
    float nearZ = 0;   // the end that comes first
    float farZ = 0;
    float timeTo = 0;  // seconds until the near end reaches the hero
    uintptr_t id = 0;  // the same obstacle keeps its id while it is on screen
};

struct LaneView {
    std::vector<Threat> threats;  // ahead, nearest first
    bool besideBlocked = false;   // something the hero would bump into stands beside it now
    float collectValue = 0;       // coins and power-ups ahead within the collecting window
    static constexpr float kNever = std::numeric_limits<float>::infinity();
    // The first obstacle that only a lane change passes (or a roof), kNever when none.
    float FirstBlockTime() const;
};

struct TrackView {
    std::array<LaneView, 3> lanes;  // index lane + 1
    bool valid = false;
    LaneView& lane(int index) { return lanes[static_cast<size_t>(index + 1)]; }
    const LaneView& lane(int index) const { return lanes[static_cast<size_t>(index + 1)]; }
};

// The hero as the reader needs it.
struct HeroPlace {
    Vec3 position;
    int lane = 0;           // the lane it is in or moving to
    float groundY = 0;      // the height of the surface it last ran on
    float laneWidth = 5;
    bool flying = false;    // elevated items count while it flies
};

class TrackReader {
public:
    explicit TrackReader(const AutopilotSettings& settings) : settings_(settings) {}

    // `chunks`: the chunks on the track (TerrainController::listShowTerrain); `speed`: units a
    // second at which the track comes at the hero.
    void Read(const std::vector<Handle<GameObject>>& chunks, const HeroPlace& hero, float speed, TrackView& out);

    struct ObstacleRef {
        Handle<Collider> collider;
        Handle<BarrierInformation> info;
        Handle<BarrierController> mover;  // its own driving, if any
    };
    struct ItemRef {
        Handle<ItemInformation> info;
    };
    struct ChunkCache {
        Handle<GameObject> chunk;
        std::vector<ObstacleRef> obstacles;
        std::vector<ItemRef> items;
    };

private:
    // A collider's world box (the physics layer's bounds, kept as corners here so that this header
    // stays clear of the renderer's own bounds type).
    struct Box {
        Vec3 lo, hi;
        const BarrierInformation* info;
        float ownSpeed;
        uintptr_t id;
    };
    const ChunkCache& CacheFor(GameObject& chunk);
    void Gather(const ChunkCache& chunk, const HeroPlace& hero, float speed, TrackView& out);
    void Judge(int lane, const HeroPlace& hero, float speed, float ground, LaneView& out);

    const AutopilotSettings& settings_;
    std::unordered_map<const GameObject*, ChunkCache> cache_;
    std::array<std::vector<Box>, 3> boxes_;
};

}  // namespace tb
