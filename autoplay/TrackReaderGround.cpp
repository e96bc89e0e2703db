// The ground part of the track reading: rays down (and forward over gaps) on the terrain layer.
#include <algorithm>

#include "autoplay/TrackReader.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "run/BonusRoadDown.h"

namespace tb {
namespace {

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

// The bot looks at the world as the last physics step left it. A ray that brought the world up to
// date would spare the game's next query that work, and that query (a magnet's search) would see
// the coins where the last sync left them rather than where they are: the bot would change the
// run, and a replay, which has no bot, would drift from its recording.
bool CastAsStepped(Vec3 from, Vec3 direction, float reach, int mask, RaycastHit& hit) {
    return Physics::RaycastAsStepped(from, direction, reach, mask, hit);
}

}  // namespace

void TrackReader::RecallGround() {
    surfaces_.clear();
    std::erase_if(known_, [this](const KnownGround& k) {
        const Collider* c = k.collider.Get();
        if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy()) return true;
        const Bounds b = c->bounds();
        if (b.max().z < -kForgetBehind) return true;
        surfaces_.push_back({b.min(), b.max(), k.dropping, reinterpret_cast<uintptr_t>(c)});
        return false;
    });
}

bool TrackReader::GroundAt(float x, float z, float fromY, float depth, Surface& out) {
    for (const Surface& s : surfaces_) {
        if (x >= s.lo.x && x <= s.hi.x && z >= s.lo.z && z < s.hi.z && s.hi.y <= fromY &&
            s.hi.y >= fromY - depth) {
            out = s;
            return true;
        }
    }
    RaycastHit hit;
    if (!CastAsStepped(Vec3{x, fromY, z}, Vec3{0, -1, 0}, depth, terrainMask_, hit) || !hit.collider)
        return false;
    const Bounds b = hit.collider->bounds();
    const GameObject* object = hit.collider->gameObject();
    out = {b.min(), b.max(), object && object->GetComponent<BonusRoadDown>(),
           reinterpret_cast<uintptr_t>(hit.collider)};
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
        if (!ownLane && nearZ < s.besideAhead && kind == ThreatKind::block) out.besideBlocked = true;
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
        if (!CastAsStepped(Vec3{x, base - kBelowSurface, z}, Vec3{0, 0, 1}, reach, terrainMask_, hit)) {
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

}  // namespace tb
