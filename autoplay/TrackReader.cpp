/*
 * Turns the chunks on the track into a per-lane picture of what reaches the hero, who stays at z =
 * 0 while the track comes towards him. Each look sorts the colliders of the active chunks into
 * per-lane box lists, adds up item worth, reads each lane's ground, and then judges the boxes
 * against the surface the hero would run on there. The box lists are scratch state refilled at
 * every look, while the chunk cache and the ground memory carry over between looks. Gathering has
 * to finish for all chunks before judging starts, because a roof may continue from one chunk into
 * the next.
 */
#include "autoplay/TrackReader.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/time/Time.h"
#include "run/BarrierController.h"
#include "run/BarrierInformation.h"
#include "run/ItemInformation.h"
#include "state/Modules.h"

namespace tb {
namespace {

// Relative worth, not score. Zero also keeps an item out of the chunk cache, so gates and tunnel
// markers cost nothing in later looks.
float ItemValue(TypeItems kind) {
    switch (kind) {
        case TypeItems::coin:
            return 1;
        case TypeItems::missions:
        case TypeItems::challenge:
            return 2;
        case TypeItems::key:
            return 4;
        case TypeItems::nextGate:
        case TypeItems::boxBonus:
        case TypeItems::startTunner:
        case TypeItems::endTunner:
            return 0;
        default:
            return 6;  // power-ups and flights
    }
}

bool Blocks(ThreatKind k) { return k == ThreatKind::block || k == ThreatKind::roof || k == ThreatKind::slow; }

}  // namespace

// Relies on the threats being sorted by arrival, as Judge leaves them: the first match is then the
// earliest.
float LaneView::FirstBlockTime() const {
    for (const Threat& t : threats) {
        if (Blocks(t.kind)) return t.timeTo;
    }
    return kNever;
}

const TrackReader::ChunkCache& TrackReader::CacheFor(GameObject& chunk) {
    auto it = cache_.find(&chunk);
    // The address alone is not enough, since a later object could occupy it; the handle must still
    // lead to this very chunk. Otherwise the entry is rebuilt and overwritten below.
    if (it != cache_.end() && it->second.chunk.Get() == &chunk) return it->second;
    ChunkCache c;
    c.chunk = &chunk;
    for (BarrierInformation* info : chunk.GetComponentsInChildren<BarrierInformation>(true)) {
        GameObject* object = info->gameObject();
        Collider* collider = object ? object->GetComponent<Collider>() : nullptr;
        // Decided once per cached chunk, unlike the enabled and active states, which Gather tests
        // at every look.
        if (!collider || collider->isTrigger) continue;
        ObstacleRef ref;
        ref.collider = collider;
        ref.info = info;
        GameObject* parent = info->parentBarrier.Get();
        // The parent barrier's controller takes precedence; the search up the hierarchy runs only
        // when that gives none.
        BarrierController* mover = parent ? parent->GetComponent<BarrierController>() : nullptr;
        if (!mover) mover = object->GetComponentInParent<BarrierController>();
        ref.mover = mover;
        c.obstacles.push_back(std::move(ref));
    }
    for (ItemInformation* info : chunk.GetComponentsInChildren<ItemInformation>(true)) {
        if (ItemValue(info->typeItem) > 0) c.items.push_back({info});
    }
    return cache_[&chunk] = std::move(c);
}

void TrackReader::Read(const std::vector<Handle<GameObject>>& chunks, const HeroPlace& hero, float speed,
                       TrackView& out) {
    for (LaneView& lane : out.lanes) {
        lane.threats.clear();
        lane.besideBlocked = false;
        lane.collectValue = 0;
    }
    for (auto& list : boxes_) list.clear();
    out.valid = false;
    // Arrival times divide by this speed, so a standing track must not make it zero.
    if (speed <= 0.01f) speed = 0.01f;
    for (const Handle<GameObject>& handle : chunks) {
        GameObject* chunk = handle.Get();
        if (!chunk || !chunk->activeInHierarchy()) continue;
        Gather(CacheFor(*chunk), hero, speed, out);
        out.valid = true;
    }
    for (auto& list : boxes_) {
        // Judge carries the surface height from one box to the next, so it has to meet them from
        // near to far.
        std::sort(list.begin(), list.end(), [](const Box& a, const Box& b) { return a.lo.z < b.lo.z; });
    }
    if (!out.valid) return;
    // On a roof, the ground is where the roof stands: the lanes off it, and the lane beyond it. The
    // rays read it; this guess stands in where they find no ground under the hero.
    float ground = hero.groundY;
    if (hero.lane >= -1 && hero.lane <= 1) {
        for (const Box& box : boxes_[static_cast<size_t>(hero.lane + 1)]) {
            // For a hero on a roof at height 4 whose box spans 0 to 4, the guess becomes 0. Taking
            // the minimum means it can only lower the ground, never raise it.
            if (box.lo.z <= 0.5f && box.hi.z > 0 &&
                std::fabs(box.hi.y - hero.groundY) <= settings_.walkableStep) {
                ground = std::min(ground, box.lo.y);
            }
        }
    }
    // Retried at each look until an engine exists, then kept for good.
    if (!maskRead_ && Engine::HasCurrent()) {
        terrainMask_ = LayerMask::Named(Engine::Current().layers(), {"KZP-Terrain"}).value;
        maskRead_ = true;
    }
    // Must come before any ReadGround call, which looks among the recalled pieces before casting a
    // ray.
    RecallGround();
    // The hero's lane first: the wide pieces it finds serve the lanes beside it without a ray.
    const int first = std::clamp(hero.lane, -1, 1);
    // Gives the orders 0, -1, 1 or 1, 0, -1 or -1, 0, 1.
    for (int lane : {first, first == 0 ? -1 : 0, first == 1 ? -1 : 1}) {
        // Gaps enter the lane's threats here, ahead of the obstacles; the sort at the end of Judge
        // merges the two.
        const float laneGround = ReadGround(lane, hero, speed, ground, out.lane(lane));
        Judge(lane, hero, speed, laneGround, out.lane(lane));
    }
}

void TrackReader::Gather(const ChunkCache& chunk, const HeroPlace& hero, float speed, TrackView& out) {
    const float ahead = speed * settings_.lookAheadSeconds + 30;        // movers close in faster
    const float behind = -std::max(settings_.besideBehind, 2.0f) - 25;  // roofs the hero is on
    const float half = settings_.laneHalfWidth;
    const float stepSeconds = Time::fixedDeltaTime() > 0 ? Time::fixedDeltaTime() : 0.02f;
    for (const ObstacleRef& ref : chunk.obstacles) {
        Collider* collider = ref.collider.Get();
        const BarrierInformation* info = ref.info.Get();
        if (!collider || !info || !collider->enabled() || !collider->gameObject()->activeInHierarchy())
            continue;
        if (info->isWallLeft || info->isWallRight) continue;
        const Bounds b = collider->bounds();
        const Vec3 lo = b.min(), hi = b.max();
        if (hi.z < behind || lo.z > ahead) continue;
        float own = 0;
        if (const BarrierController* mover = ref.mover.Get();
            mover && mover->startNow && mover->speedMove < 0) {
            // Turns movement per physics step into units a second: speedMove -0.1 at speedGame 2
            // with a 0.02 s step gives 10.
            own = -mover->speedMove * Modules::speedGame / stepSeconds;
        }
        for (int lane = -1; lane <= 1; ++lane) {
            const float centre = static_cast<float>(lane) * hero.laneWidth;
            // A wide box goes into every lane it overlaps. With lanes 5 apart and a half width of
            // 1, a box from x = -5 to 0 lands in lanes -1 and 0.
            if (lo.x < centre + half && hi.x > centre - half) {
                boxes_[static_cast<size_t>(lane + 1)].push_back(
                    {lo, hi, info, own, reinterpret_cast<uintptr_t>(collider)});
            }
        }
    }
    // An item's worth fades linearly over this distance, from full at the hero to half at the far
    // end: a coin halfway counts 0.75.
    const float collectAhead = speed * settings_.collectSeconds;
    for (const ItemRef& ref : chunk.items) {
        const ItemInformation* info = ref.info.Get();
        if (!info) continue;
        const GameObject* object = info->gameObject();
        if (!object || !object->activeInHierarchy()) continue;
        if (info->heightItem != hero.flying) continue;
        if (info->typeItem == TypeItems::coin && !ItemInformation::CoinShown(*object)) continue;
        const Vec3 p = object->transform().position();
        if (p.z <= 0.5f || p.z > collectAhead) continue;
        if (!hero.flying && std::fabs(p.y - hero.groundY) > 3.5f) continue;
        const float laneF = p.x / hero.laneWidth;
        const int lane = static_cast<int>(std::lround(laneF));
        // With lanes 5 wide, an item at x = 4 rounds to lane 1 and is 1 unit off its centre, so it
        // counts; at x = 3 it is 2 units off and is dropped.
        if (lane < -1 || lane > 1 || std::fabs(laneF - static_cast<float>(lane)) * hero.laneWidth > 1.5f)
            continue;
        // Nearer items count more: they are the ones still worth changing lanes for.
        out.lane(lane).collectValue +=
            ItemValue(info->typeItem) * (1.0f - 0.5f * p.z / std::max(collectAhead, 1.0f));
    }
}

// Walks the lane's boxes from near to far, keeping `level`, the height the hero would run at, and
// `chainEnd`, how far that raised surface reaches. Each box is classed by its height relative to
// `level`, so the same box can be a wall from the ground and a floor from a roof.
void TrackReader::Judge(int lane, const HeroPlace& hero, float speed, float ground, LaneView& out) {
    const auto& boxes = boxes_[static_cast<size_t>(lane + 1)];
    const AutopilotSettings& s = settings_;
    const bool ownLane = lane == hero.lane;
    // The surface of the lane: the ground, or a roof at the hero's height it could run along.
    float level = ground;
    float chainEnd = -LaneView::kNever;
    for (const Box& box : boxes) {
        const Vec3 lo = box.lo, hi = box.hi;
        if (lo.z <= 0.5f && hi.z > 0 && std::fabs(hi.y - hero.groundY) <= s.walkableStep) {
            level = hi.y;
            chainEnd = std::max(chainEnd, hi.z);
        }
    }

    for (const Box& box : boxes) {
        const Vec3 lo = box.lo, hi = box.hi;
        if (hi.z <= 0) continue;  // passed
        // Roofs up to 1.5 units apart count as one continuous surface; a wider break brings the
        // lane back to the ground before this box is judged.
        if (level > ground + s.walkableStep && lo.z > chainEnd + 1.5f)
            level = ground;  // off the end of a roof
        if (box.info->typeBarrier == TypeBarrier::neverFall) {
            // A ramp: the lane climbs onto whatever stands at its top.
            level = std::max(level, hi.y);
            chainEnd = std::max(chainEnd, hi.z);
            continue;
        }
        // Low enough to step on or lying below, so no threat. Only a top flush with the current
        // surface extends it; a low box beside a high roof must not.
        if (hi.y <= level + s.walkableStep) {
            if (hi.y >= level - s.walkableStep) chainEnd = std::max(chainEnd, hi.z);
            continue;
        }
        // From a roof at 4, a box spanning 5 to 6 has bottom 1 and top 2. The slow type is tested
        // before any size, and clearance underneath before height, so a tall board with room below
        // is a duck, not a block.
        const float bottom = lo.y - level, top = hi.y - level, length = hi.z - lo.z;
        if (bottom >= s.overheadAbove) continue;
        ThreatKind kind;
        if (box.info->typeBarrier == TypeBarrier::slowSpeed)
            kind = ThreatKind::slow;
        else if (bottom >= s.duckAbove)
            kind = ThreatKind::duck;
        else if (top <= s.jumpTop)
            kind = ThreatKind::jump;
        else if (top <= s.roofTop && length >= s.roofMinLength)
            kind = ThreatKind::roof;
        else
            kind = ThreatKind::block;
        const bool overlapsHero = lo.z <= 0.5f;
        if (overlapsHero) {
            // In its own lane the hero is already passing it (under a board, over a fence); beside it,
            // a lane change would run into its side.
            if (!ownLane && lo.z < s.besideAhead && hi.z > -s.besideBehind &&
                (kind == ThreatKind::block || kind == ThreatKind::roof || kind == ThreatKind::slow)) {
                out.besideBlocked = true;
            }
            continue;
        }
        // Fences and boards are left out: the hero can still jump or duck them after changing
        // lanes.
        if (!ownLane && lo.z < s.besideAhead && Blocks(kind)) out.besideBlocked = true;
        Threat t;
        t.kind = kind;
        t.nearZ = lo.z;
        t.farZ = hi.z;
        // A mover's own speed adds to the track's: 30 units away at 10 plus 5 arrives in 2
        // seconds.
        t.timeTo = lo.z / (speed + box.ownSpeed);
        t.id = box.id;
        // A roof too late to be listed still raises the level below, so the boxes behind it are
        // judged from its top.
        if (t.timeTo <= s.lookAheadSeconds) out.threats.push_back(t);
        if (kind == ThreatKind::roof) {
            // Once on top, the lane runs along the roof.
            level = hi.y;
            chainEnd = hi.z;
        }
    }
    // Distance order is not arrival order: a fast mover can overtake a nearer fixed box, and the
    // gaps were added first.
    std::sort(out.threats.begin(), out.threats.end(),
              [](const Threat& a, const Threat& b) { return a.timeTo < b.timeTo; });
}

}  // namespace tb
