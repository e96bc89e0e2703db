#pragma once
// What lies ahead in each of the three lanes, as a player reads it off the screen, and how it is
// read:
//  - The ground, through the physics layer's ray casts on the terrain layer: a ray straight down
//    in each lane just ahead of the hero gives the height of the ground the lane runs on; from the
//    end of the piece it hit the next ray goes down, and so on over the distance looked ahead.
//    Where one finds no ground within gapDepth (or a platform that gives way under the hero), a
//    ray forward just below the surface finds where the ground resumes: that stretch is a gap,
//    jumped when short, a wall when long. A piece found once is followed through its collider as
//    its chunk moves, so on an ordinary road a ray is cast only as a new chunk's ground comes
//    into view; over a gap, two a look.
//  - The obstacles, from the chunks' own data: each obstacle's collider box and what it is to the
//    hero (BarrierInformation), judged against the surface the hero would run on in that lane, so
//    a ramp lifts the lane onto the roofs behind it and the lane comes down to the ground read by
//    the rays where a roof ends. Their boxes are sorted by the time until they arrive.
//  - Whether something stands beside the hero right now (an obstacle or a gap), and the coins and
//    power-ups worth running into, from the chunks' items.
//
// Each chunk's obstacles and items are gathered once (chunks are pooled and keep their children),
// so a look costs a pass over a few hundred boxes and a handful of rays, not a search of the scene.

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
    float nearZ = 0;  // the end that comes first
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
    int lane = 0;       // the lane it is in or moving to
    float groundY = 0;  // the height of the surface it last ran on
    float laneWidth = 5;
    bool flying = false;  // elevated items count while it flies
};

class TrackReader {
public:
    explicit TrackReader(const AutopilotSettings& settings) : settings_(settings) {}

    // `chunks`: the chunks on the track (TerrainController::listShowTerrain); `speed`: units a
    // second at which the track comes at the hero.
    void Read(const std::vector<Handle<GameObject>>& chunks, const HeroPlace& hero, float speed,
              TrackView& out);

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
    // A piece of ground a ray found: its collider's world box and whether it gives way underfoot.
    struct Surface {
        Vec3 lo, hi;
        bool dropping;
        uintptr_t id;
    };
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
    // The ground found by earlier looks, where it stands now (chunks move, and are recycled).
    void RecallGround();
    // The ground under (x, z): a piece found before, where it stands now, or a ray down from `fromY` at most
    // `depth` long. False where there is none.
    bool GroundAt(float x, float z, float fromY, float depth, Surface& out);
    // The lane's ground ahead as far as the hero looks, its gaps added to `out`; returns the
    // height of the ground just ahead of the hero (`fallback` when there is none there).
    float ReadGround(int lane, const HeroPlace& hero, float speed, float fallback, LaneView& out);

    const AutopilotSettings& settings_;
    std::unordered_map<const GameObject*, ChunkCache> cache_;
    std::array<std::vector<Box>, 3> boxes_;
    // Ground pieces the rays have found; a piece is seen again through its collider, without a ray.
    struct KnownGround {
        Handle<Collider> collider;
        bool dropping;
    };
    std::vector<KnownGround> known_;
    std::vector<Surface> surfaces_;  // where the known pieces stand at this look
    int terrainMask_ = 0;
    bool maskRead_ = false;
    // Each lane's ground at the last look that found one, for when a look finds none (over a gap).
    std::array<float, 3> laneGround_{};
    std::array<bool, 3> laneGroundKnown_{};
};

}  // namespace tb
