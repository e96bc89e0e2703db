// Ray casts and overlap tests of BulletWorld.

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace tb {

namespace {

// The range check comes first because shifting a 32-bit int by a negative count or by 32 and more
// is undefined. Mask 5 (binary 101) admits layers 0 and 2; layer -1 or 40 fails under any mask.
bool InMask(int layerMask, int layer) { return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0; }

// The cast is unchecked, so a user pointer set on a collision object must be an ObjectTag or null.
const ObjectTag* TagOf(const btCollisionObject* o) {
    return static_cast<const ObjectTag*>(o->getUserPointer());
}

// Filters in two stages: needsCollision drops whole objects before the exact test, and
// addSingleResult settles what depends on the child that was struck.
class NearestSolidRay : public btCollisionWorld::RayResultCallback {
public:
    NearestSolidRay(int mask, const Rigidbody* ignore) : mask_(mask), ignore_(ignore) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // Dropping untagged objects here lets addSingleResult use the tag without a null check.
        if (!tag) return false;
        // A body's colliders may lie on different layers, so the mask waits until the struck child
        // is known. Triggers need no check on this path: SyncCollider keeps them out of compounds.
        if (tag->body) return !ignore_ || tag->body->rigidbody != ignore_;
        const ColliderProxy* c = tag->collider;
        if (c->trigger || !InMask(mask_, c->layer)) return false;
        // A collider with an object of its own can still belong to a rigidbody, so ignoring that
        // body has to cover it too.
        return !ignore_ || !c->body || c->body->rigidbody != ignore_;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ObjectTag* tag = TagOf(r.m_collisionObject);
        const ColliderProxy* c = tag->collider;
        if (!c && r.m_localShapeInfo) {
            // A child of a dynamic body's compound: the child's index comes as the triangle index.
            auto* compound = static_cast<const btCompoundShape*>(r.m_collisionObject->getCollisionShape());
            int i = r.m_localShapeInfo->m_triangleIndex;
            if (i >= 0 && i < compound->getNumChildShapes()) {
                c = static_cast<const ColliderProxy*>(compound->getChildShape(i)->getUserPointer());
            }
        }
        // On equal fractions the first hit reported stays. Returning the unchanged fraction leaves
        // the ray's limit as it was.
        if (!c || !InMask(mask_, c->layer) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    const ColliderProxy* hit = nullptr;
    // Set together with hit, so it has meaning only when hit is not null.
    btVector3 normal;

private:
    int mask_;
    const Rigidbody* ignore_;
};

// Collects distinct colliders that touch the probe, triggers included, unlike the ray above.
class TouchingColliders : public btCollisionWorld::ContactResultCallback {
public:
    TouchingColliders(const btCollisionObject& probe, int mask) : probe_(probe), mask_(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!tag) return false;
        return tag->body || InMask(mask_, tag->collider->layer);
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet may pass the probe on either side, so the other object is found by comparing
        // addresses.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == &probe_ ? w1 : w0;
        // The wrapper of a compound's child carries the child's shape.
        auto* c = static_cast<const ColliderProxy*>(other->getCollisionShape()->getUserPointer());
        // One collider can report several contact points, hence the search before adding.
        if (c && InMask(mask_, c->layer) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }

    std::vector<const ColliderProxy*> found;

private:
    const btCollisionObject& probe_;
    int mask_;
};

}  // namespace

// The hit is reset first, so a false return leaves it at its defaults. With bringIn false, pending
// changes are not synced and the ray meets colliders where the last sync put them.
bool BulletWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                          const Rigidbody* ignore, bool bringIn) {
    hit = RaycastHit{};
    if (dirty_ && bringIn) Sync(true);
    float length = direction.Length();
    // Written as negated comparisons so that NaN fails as well as zero and negative values.
    if (!(length > 1e-12f) || !(maxDistance > 0)) return false;
    Vec3 dir = direction / length;
    float reach = maxDistance;
    if (!std::isfinite(reach)) {
        // Unlimited: as far as the farthest collider, no farther, so hit points stay precise.
        if (colliders_.empty()) return false;
        btVector3 lo, hi;
        broadphase_->getBroadphaseAabb(lo, hi);
        float far = 0;
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick a side per axis: i = 5 (binary 101) takes hi.x, lo.y
            // and hi.z.
            btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
            far = std::max(far, static_cast<float>((corner - ToBullet(origin)).length()));
        }
        // The extra unit carries the ray past the farthest corner: a corner at offset (3, 4, 0) is
        // 5 away, so the reach is 6.
        reach = far + 1;
    }
    btVector3 from = ToBullet(origin), to = ToBullet(origin + dir * reach);
    NearestSolidRay callback(layerMask, ignore);
    world_->rayTest(from, to, callback);
    if (!callback.hit) return false;
    float fraction = static_cast<float>(callback.m_closestHitFraction);
    hit.collider = callback.hit->collider;
    hit.rigidbody = callback.hit->body ? callback.hit->body->rigidbody : nullptr;
    // The fraction is of the ray's whole length: 0.25 of a reach of 40 gives a distance of 10.
    hit.distance = fraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBullet(callback.normal).Normalized();
    return true;
}

std::vector<Collider*> BulletWorld::OverlapSphere(Vec3 center, float radius, int layerMask) {
    if (dirty_) Sync(true);
    std::vector<Collider*> out;
    // Negative and NaN radii find nothing, while zero goes on as a point test.
    if (!(radius >= 0)) return out;
    // A point test still needs a little volume.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is a local object that is never added to the world; it and the sphere must outlive
    // the contactTest call, which uses both by pointer.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBullet(center, Quat{}));
    TouchingColliders callback(probe, layerMask);
    world_->contactTest(&probe, callback);
    // Contacts come in Bullet's order; sorting by id makes the result independent of it.
    std::sort(callback.found.begin(), callback.found.end(),
              [](const ColliderProxy* x, const ColliderProxy* y) { return x->id < y->id; });
    out.reserve(callback.found.size());
    for (const ColliderProxy* c : callback.found) out.push_back(c->collider);
    return out;
}

}  // namespace tb
