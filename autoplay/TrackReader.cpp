#include "autoplay/TrackReader.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"
#include "run/BarrierController.h"
#include "run/BarrierInformation.h"
#include "run/BonusRoadDown.h"
#include "run/ItemInformation.h"
#include "state/Modules.h"

namespace tb {
namespace {

float ItemValue(TypeItems kind) {
    switch (kind) {
        case TypeItems::coin: return 1;
        case TypeItems::missions:
        case TypeItems::challenge: return 2;
        case TypeItems::key: return 4;
        case TypeItems::nextGate:
        case TypeItems::boxBonus:
        case TypeItems::startTunner:
        case TypeItems::endTunner: return 0;
        default: return 6;  // power-ups and flights
    }
}

bool Blocks(ThreatKind k) { return k == ThreatKind::block || k == ThreatKind::roof || k == ThreatKind::slow; }

// Where the next ray goes past the end of a piece of ground, and how many rays one lane may cost
// in one look (an ordinary road needs two or three, a bonus road with gaps a few more).
constexpr float kPastEnd = 0.05f;
constexpr int kRaysPerLane = 12;
// Ground found by a ray is remembered until this far behind the hero; a bonus road with a piece
// per lane keeps a few dozen in view.
constexpr float kForgetBehind = 60;
constexpr size_t kKnownMost = 128;
// How far below the surface a ray forward looks for the face where the ground resumes (the decks
// are a unit thick).
constexpr float kBelowSurface = 0.3f;

}  // namespace

float LaneView::FirstBlockTime() const {
    for (const Threat& t : threats) {
        if (Blocks(t.kind)) return t.timeTo;
    }
    return kNever;
}

const TrackReader::ChunkCache& TrackReader::CacheFor(GameObject& chunk) {
    auto it = cache_.find(&chunk);
    if (it != cache_.end() && it->second.chunk.Get() == &chunk) return it->second;
    ChunkCache c;
    c.chunk = &chunk;
    for (BarrierInformation* info : chunk.GetComponentsInChildren<BarrierInformation>(true)) {
        GameObject* object = info->gameObject();
        Collider* collider = object ? object->GetComponent<Collider>() : nullptr;
        if (!collider || collider->isTrigger) continue;
        ObstacleRef ref;
        ref.collider = collider;
        ref.info = info;
        GameObject* parent = info->parentBarrier.Get();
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
    if (speed <= 0.01f) speed = 0.01f;
    for (const Handle<GameObject>& handle : chunks) {
        GameObject* chunk = handle.Get();
        if (!chunk || !chunk->activeInHierarchy()) continue;
        Gather(CacheFor(*chunk), hero, speed, out);
        out.valid = true;
    }
    for (auto& list : boxes_) {
        std::sort(list.begin(), list.end(), [](const Box& a, const Box& b) { return a.lo.z < b.lo.z; });
    }
    if (!out.valid) return;
    // On a roof, the ground is where the roof stands: the lanes off it, and the lane beyond it. The
    // rays read it; this guess stands in where they find no ground under the hero.
    float ground = hero.groundY;
    if (hero.lane >= -1 && hero.lane <= 1) {
        for (const Box& box : boxes_[static_cast<size_t>(hero.lane + 1)]) {
            if (box.lo.z <= 0.5f && box.hi.z > 0 && std::fabs(box.hi.y - hero.groundY) <= settings_.walkableStep) {
                ground = std::min(ground, box.lo.y);
            }
        }
    }
    if (!maskRead_ && Engine::HasCurrent()) {
        terrainMask_ = LayerMask::Named(Engine::Current().layers(), {"KZP-Terrain"}).value;
        maskRead_ = true;
    }
    // The ground found by earlier looks, where it stands now (chunks move, and are recycled).
    surfaces_.clear();
    std::erase_if(known_, [this](const KnownGround& k) {
        const Collider* c = k.collider.Get();
        if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy()) return true;
        const Bounds b = c->bounds();
        if (b.max().z < -kForgetBehind) return true;
        surfaces_.push_back({b.min(), b.max(), k.dropping, reinterpret_cast<uintptr_t>(c)});
        return false;
    });
    // The hero's lane first: the wide pieces it finds serve the lanes beside it without a ray.
    const int first = std::clamp(hero.lane, -1, 1);
    for (int lane : {first, first == 0 ? -1 : 0, first == 1 ? -1 : 1}) {
        const float laneGround = ReadGround(lane, hero, speed, ground, out.lane(lane));
        Judge(lane, hero, speed, laneGround, out.lane(lane));
    }
}

bool TrackReader::GroundAt(float x, float z, float fromY, float depth, Surface& out) {
    for (const Surface& s : surfaces_) {
        if (x >= s.lo.x && x <= s.hi.x && z >= s.lo.z && z < s.hi.z && s.hi.y <= fromY && s.hi.y >= fromY - depth) {
            out = s;
            return true;
        }
    }
    RaycastHit hit;
    if (!Physics::Raycast(Vec3{x, fromY, z}, Vec3{0, -1, 0}, depth, terrainMask_, hit) || !hit.collider) return false;
    const Bounds b = hit.collider->bounds();
    const GameObject* object = hit.collider->gameObject();
    out = {b.min(), b.max(), object && object->GetComponent<BonusRoadDown>(), reinterpret_cast<uintptr_t>(hit.collider)};
    surfaces_.push_back(out);
    // A platform that has dropped below the depth looked at is hit again lower down; it is known.
    const bool isKnown = std::any_of(known_.begin(), known_.end(),
                                     [&](const KnownGround& k) { return k.collider.Get() == hit.collider; });
    if (!isKnown) {
        if (known_.size() >= kKnownMost) known_.clear();
        known_.push_back({hit.collider, out.dropping});
    }
    return true;
}

float TrackReader::ReadGround(int lane, const HeroPlace& hero, float speed, float fallback, LaneView& out) {
    const AutopilotSettings& s = settings_;
    const bool ownLane = lane == hero.lane;
    const float x = static_cast<float>(lane) * hero.laneWidth;
    const float ahead = speed * s.lookAheadSeconds;
    float& remembered = laneGround_[static_cast<size_t>(lane + 1)];
    const bool known = laneGroundKnown_[static_cast<size_t>(lane + 1)];
    float base = known ? remembered : fallback;
    // Above the highest the ground could be, whatever the hero stands on.
    const float top = std::max(hero.groundY, base) + 3;

    auto addGap = [&](float nearZ, float farZ, uintptr_t id) {
        const ThreatKind kind = farZ - nearZ <= s.gapJumpLength ? ThreatKind::jump : ThreatKind::block;
        if (nearZ <= 0.5f) {
            // Under the hero: in its own lane it is already over it; beside it, a lane change
            // would step into it.
            if (!ownLane && farZ > -s.besideBehind) out.besideBlocked = true;
            return;
        }
        if (!ownLane && nearZ < s.besideAhead && Blocks(kind)) out.besideBlocked = true;
        Threat t;
        t.kind = kind;
        t.nearZ = nearZ;
        t.farZ = farZ;
        t.timeTo = nearZ / speed;
        t.id = id;
        if (t.timeTo <= s.lookAheadSeconds) out.threats.push_back(t);
    };

    float here = fallback;
    bool foundHere = false;
    bool inGap = false;
    float gapStart = 0;
    uintptr_t gapId = 0;
    uintptr_t lastPiece = 0;
    float z = 0.5f;
    Surface piece{};
    for (int rays = 0; z < ahead && rays < kRaysPerLane; ++rays) {
        const bool first = rays == 0;
        if (GroundAt(x, z, top, top - base + s.gapDepth, piece)) {
            if (!piece.dropping) {
                if (first) {
                    here = piece.hi.y;
                    foundHere = true;
                }
                if (inGap) addGap(gapStart, piece.lo.z, gapId);
                inGap = false;
                base = piece.hi.y;
                lastPiece = piece.id;
            } else if (!inGap) {
                // A platform that gives way underfoot is a gap a player sees coming.
                inGap = true;
                gapStart = first ? -LaneView::kNever : std::min(z, piece.lo.z);
                gapId = piece.id;
            }
            z = std::max(piece.hi.z, z) + kPastEnd;
            continue;
        }
        if (!inGap) {
            inGap = true;
            gapStart = first ? -LaneView::kNever : z - kPastEnd;
            // One id per lane for the gap after a piece, even one that spans all three lanes.
            gapId = lastPiece + static_cast<uintptr_t>(lane + 2);
        }
        // Where the ground resumes: the near face of the next piece, looked for far enough past the
        // distance read to tell a short gap from a long one. Open to the end of the track built
        // so far, it is not known to be a gap.
        RaycastHit hit;
        const float reach = ahead - z + s.gapJumpLength + 1;
        if (!Physics::Raycast(Vec3{x, base - kBelowSurface, z}, Vec3{0, 0, 1}, reach, terrainMask_, hit)) {
            inGap = false;
            break;
        }
        ++rays;
        z = std::max(hit.point.z, z) + kPastEnd;
    }
    if (inGap && z >= ahead) addGap(gapStart, z, gapId);
    if (foundHere) {
        remembered = here;
        laneGroundKnown_[static_cast<size_t>(lane + 1)] = true;
        return here;
    }
    return known ? remembered : fallback;
}

void TrackReader::Gather(const ChunkCache& chunk, const HeroPlace& hero, float speed, TrackView& out) {
    const float ahead = speed * settings_.lookAheadSeconds + 30;  // movers close in faster
    const float behind = -std::max(settings_.besideBehind, 2.0f) - 25;  // roofs the hero is on
    const float half = settings_.laneHalfWidth;
    const float stepSeconds = Time::fixedDeltaTime() > 0 ? Time::fixedDeltaTime() : 0.02f;
    for (const ObstacleRef& ref : chunk.obstacles) {
        Collider* collider = ref.collider.Get();
        const BarrierInformation* info = ref.info.Get();
        if (!collider || !info || !collider->enabled() || !collider->gameObject()->activeInHierarchy()) continue;
        if (info->isWallLeft || info->isWallRight) continue;
        const Bounds b = collider->bounds();
        const Vec3 lo = b.min(), hi = b.max();
        if (hi.z < behind || lo.z > ahead) continue;
        float own = 0;
        if (const BarrierController* mover = ref.mover.Get(); mover && mover->startNow && mover->speedMove < 0) {
            own = -mover->speedMove * Modules::speedGame / stepSeconds;
        }
        for (int lane = -1; lane <= 1; ++lane) {
            const float centre = static_cast<float>(lane) * hero.laneWidth;
            if (lo.x < centre + half && hi.x > centre - half) {
                boxes_[static_cast<size_t>(lane + 1)].push_back({lo, hi, info, own, reinterpret_cast<uintptr_t>(collider)});
            }
        }
    }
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
        if (lane < -1 || lane > 1 || std::fabs(laneF - static_cast<float>(lane)) * hero.laneWidth > 1.5f) continue;
        // Nearer items count more: they are the ones still worth changing lanes for.
        out.lane(lane).collectValue += ItemValue(info->typeItem) * (1.0f - 0.5f * p.z / std::max(collectAhead, 1.0f));
    }
}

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
        if (level > ground + s.walkableStep && lo.z > chainEnd + 1.5f) level = ground;  // off the end of a roof
        if (box.info->typeBarrier == TypeBarrier::neverFall) {
            // A ramp: the lane climbs onto whatever stands at its top.
            level = std::max(level, hi.y);
            chainEnd = std::max(chainEnd, hi.z);
            continue;
        }
        if (hi.y <= level + s.walkableStep) {
            if (hi.y >= level - s.walkableStep) chainEnd = std::max(chainEnd, hi.z);
            continue;
        }
        const float bottom = lo.y - level, top = hi.y - level, length = hi.z - lo.z;
        if (bottom >= s.overheadAbove) continue;
        ThreatKind kind;
        if (box.info->typeBarrier == TypeBarrier::slowSpeed) kind = ThreatKind::slow;
        else if (bottom >= s.duckAbove) kind = ThreatKind::duck;
        else if (top <= s.jumpTop) kind = ThreatKind::jump;
        else if (top <= s.roofTop && length >= s.roofMinLength) kind = ThreatKind::roof;
        else kind = ThreatKind::block;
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
        if (!ownLane && lo.z < s.besideAhead && Blocks(kind)) out.besideBlocked = true;
        Threat t;
        t.kind = kind;
        t.nearZ = lo.z;
        t.farZ = hi.z;
        t.timeTo = lo.z / (speed + box.ownSpeed);
        t.id = box.id;
        if (t.timeTo <= s.lookAheadSeconds) out.threats.push_back(t);
        if (kind == ThreatKind::roof) {
            // Once on top, the lane runs along the roof.
            level = hi.y;
            chainEnd = hi.z;
        }
    }
    std::sort(out.threats.begin(), out.threats.end(), [](const Threat& a, const Threat& b) { return a.timeTo < b.timeTo; });
}

}  // namespace tb
