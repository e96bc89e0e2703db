// One physics step of BulletWorld: sync, step, write-back, contacts.

#include <algorithm>

#include "platform/physics/BulletAabb.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace tb {

namespace {

// The comparison is exact, with no tolerance. That works for lastWritten because it holds values
// read back from the transform, not the ones handed to it.
bool SamePlace(const Pose& a, const Pose& b) { return a.position == b.position && a.rotation == b.rotation; }

// q and -q are the same rotation, so a negative dot product flips b to blend along the shorter
// way. The blend shortens the quaternion, hence the normalizing at the end.
Quat Nlerp(Quat a, Quat b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float s = dot < 0 ? -1.0f : 1.0f;
    Quat q{a.x + (b.x * s - a.x) * t, a.y + (b.y * s - a.y) * t, a.z + (b.z * s - a.z) * t,
           a.w + (b.w * s - a.w) * t};
    return q.Normalized();
}

}  // namespace

void BulletWorld::Step(float dt) {
    Sync(false);
    world_->stepSimulation(dt, 0);
    WriteBack();
    SleepResting();
    GatherContacts();
    tracker_.Update(contacts_);
    tracker_.Deliver();
}

void BulletWorld::Sync(bool forQuery) {
    dirty_ = false;
    // Placing a collider never adds or removes one, so the list holds still here.
    // The track's colliders all move at every step, and each one's data lies in several places:
    // ask for them ahead, the proxy first and what it points at once it has arrived.
    const size_t n = colliders_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 8 < n) {
            const char* ahead = reinterpret_cast<const char*>(colliders_[i + 8].get());
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
            __builtin_prefetch(ahead + 128);
        }
        if (i + 4 < n) {
            const ColliderProxy& soon = *colliders_[i + 4];
            __builtin_prefetch(soon.collider);
            if (const char* object = reinterpret_cast<const char*>(soon.object.get())) {
                __builtin_prefetch(object + 64);
                __builtin_prefetch(object + 128);
                __builtin_prefetch(object + 192);
            }
        }
        if (i + 2 < n) {
            const ColliderProxy& next = *colliders_[i + 2];
            const GameObject* owner = next.collider->gameObject();
            const char* transform = reinterpret_cast<const char*>(&owner->transform());
            __builtin_prefetch(owner);
            __builtin_prefetch(transform);
            __builtin_prefetch(transform + 64);
            if (next.object) __builtin_prefetch(next.object->getBroadphaseHandle());
        }
        SyncCollider(*colliders_[i], forQuery);
    }
    for (auto& b : bodies_) SyncBody(*b, forQuery);
}

void BulletWorld::SyncCollider(ColliderProxy& c, bool forQuery) {
    const Collider& collider = *c.collider;
    const GameObject& object = *collider.gameObject();
    // Most colliders of a scene stand still: their pose is worked out again only when a transform
    // on their chain was written. Most of the others only slide with their chunk.
    const ChainWalk walk = WalkChain(object);
    const Transform& own = object.transform();
    const bool poseKnown = c.poseKnown && walk.version == c.poseVersion && walk.ancestry == c.ancestry;
    // Only the parents moved, none of them turns or scales, and neither did they last time: the
    // world rotation and scale are the object's own, as they were.
    const bool sameTurn = c.poseKnown && walk.plain && c.plainWalk && own.version() == c.ownVersion &&
                          walk.ancestry == c.ancestry;
    const Pose pose = [&] {
        if (poseKnown) return c.pose;
        if (sameTurn) return Pose{walk.position, c.pose.rotation, c.pose.scale};
        if (!walk.plain) return WorldPose(object);
        return Pose{walk.position, own.localRotation(), own.localScale()};
    }();
    c.poseVersion = walk.version;
    c.ownVersion = own.version();
    c.plainWalk = walk.plain;
    c.poseKnown = true;
    if (walk.ancestry != c.ancestry) {
        c.ancestry = walk.ancestry;
        c.attachmentDirty = true;
    }
    if (c.attachmentDirty) ResolveAttachment(c);

    // The shape is asked of the collider at every step: its fields may be written at any time.
    const bool sameShape = collider.KeepsShape(c.built, scratch_);
    const ColliderShape& shape = sameShape ? c.built : scratch_;
    using Placement = ColliderProxy::Placement;
    Placement wanted = Placement::own;
    if (shape.kind == ColliderShape::Kind::convex && shape.points.empty())
        wanted = Placement::none;
    else if (c.body && !collider.isTrigger && c.body->dynamic())
        wanted = Placement::compound;

    // The scale was checked against the built one when c.pose took it.
    const bool rescaled = !sameTurn && pose.scale != c.builtScale;
    if (wanted != c.placement || !sameShape || rescaled || collider.isTrigger != c.trigger) {
        WakePartnersOf(c);
        Unplace(c);
        if (!sameShape) c.built = scratch_;
        c.builtScale = pose.scale;
        c.trigger = collider.isTrigger;
        c.layer = object.layer;
        c.pose = pose;
        PlaceCollider(c, wanted);
        return;
    }
    if (object.layer != c.layer) {
        c.layer = object.layer;
        // The broadphase filtered this collider's pairs with its old layer.
        if (c.object)
            world_->refreshBroadphaseProxy(c.object.get());
        else if (c.placement == Placement::compound && c.body->inWorld)
            world_->refreshBroadphaseProxy(c.body->body.get());
    }
    if (sameTurn ? pose.position == c.pose.position : pose == c.pose) return;
    const bool turned = !sameTurn && !(pose.rotation == c.pose.rotation);
    c.pose = pose;
    if (!c.object) return;  // compound children follow their body
    if (turned) {
        c.centerOffset = CenterOffset(pose, c.built.center);
        const btTransform t = ToBullet(pose.position + c.centerOffset, pose.rotation);
        c.aabbKnown = AabbExtent(*c.shape, t.getBasis(), c.aabbExtent);
        c.object->setWorldTransform(t);
        c.object->setInterpolationWorldTransform(t);
    } else {
        // Only slid, as the track's colliders do every step: Bullet's rotation matrix and the
        // centre's offset are what they were, and need not be worked out again.
        const btVector3 origin = ToBullet(pose.position + c.centerOffset);
        c.object->getWorldTransform().setOrigin(origin);
        c.object->getInterpolationWorldTransform().setOrigin(origin);
    }
    c.object->forceActivationState(ACTIVE_TAG);
    UpdateAabb(c, forQuery);
    c.movedSinceStep = true;
    if (!c.awake) {
        c.awake = true;
        awake_.push_back(&c);
    }
}

void BulletWorld::UpdateAabb(ColliderProxy& c, bool forQuery) {
    btVector3 lo, hi;
    const bool set =
        c.aabbKnown && BroadphaseAabb(c.object->getWorldTransform().getOrigin(), c.aabbExtent, lo, hi);
    if (set) {
        if (classBroadphase_)
            classBroadphase_->Move(c.object->getBroadphaseHandle(), lo, hi);
        else
            broadphase_->setAabb(c.object->getBroadphaseHandle(), lo, hi, dispatcher_.get());
    } else if (forQuery) {
        world_->updateSingleAabb(c.object.get());
    }
    // Only the step that follows this sync may skip the box, as nothing comes between them. After
    // a query's sync a layer change could still refresh the proxy, whose new box Bullet makes
    // without the contact threshold, so the step must work it out as it always does.
    c.object->setUserIndex3(set && !forQuery ? kAabbFresh : 0);
}

void BulletWorld::SyncBody(BodyProxy& b, bool forQuery) {
    if (!b.dynamic()) return;
    if (b.structureDirty) RebuildBody(b);
    const GameObject& object = *b.rigidbody->gameObject();
    Pose pose = WorldPose(object);
    if (!b.inWorld) {
        // Into the simulation where the transform is.
        b.body->setWorldTransform(ToBullet(pose.position, pose.rotation));
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        world_->addRigidBody(b.body.get());
        b.body->activate(true);
        b.inWorld = true;
        b.lastWritten = b.previous = b.current = pose;
    }
    bool moved = false;
    if (!SamePlace(pose, b.lastWritten)) {
        // Moved in code since the simulation last wrote it: a teleport.
        btTransform t = ToBullet(pose.position, pose.rotation);
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        b.lastWritten = b.previous = b.current = pose;
        moved = true;
    }
    if (b.compound) {
        bool reshaped = false;
        for (ColliderProxy* c : b.solids) {
            Pose rel = RelativePose(*c->collider->gameObject(), object);
            btTransform t = ToBullet(Vec3::Scale(pose.scale, rel.position) +
                                         rel.rotation * Vec3::Scale(c->pose.scale, c->built.center),
                                     rel.rotation);
            if (t == c->childTransform) continue;
            c->childTransform = t;
            for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
                if (b.compound->getChildShape(i) == c->shape.get())
                    b.compound->updateChildTransform(i, t, false);
            }
            reshaped = true;
        }
        if (reshaped) b.compound->recalculateLocalAabb();
        moved = moved || reshaped;
    }
    if (moved) {
        b.body->activate(true);
        if (forQuery) world_->updateSingleAabb(b.body.get());
    }
    b.velocityBeforeStep = FromBullet(b.body->getLinearVelocity());
}

void BulletWorld::WriteBack() {
    for (auto& bp : bodies_) {
        BodyProxy& b = *bp;
        if (!b.inWorld) continue;
        const btTransform& t = b.body->getWorldTransform();
        // Bullet's transform carries no scale, so the known one is kept.
        Pose now{FromBullet(t.getOrigin()), FromBullet(t.getRotation()), b.current.scale};
        // Shifts the last result to previous before current changes, which gives Interpolate the
        // two ends of its blend.
        b.previous = b.current;
        if (b.rigidbody->freezeRotation()) {
            // Keep the rotation exactly as the transform has it; Bullet's round trip through a
            // matrix would drift it in the last bits.
            now.rotation = b.lastWritten.rotation;
            b.body->getWorldTransform().setRotation(ToBullet(now.rotation));
        }
        if (SamePlace(now, b.current)) continue;
        b.current = now;
        Transform& transform = b.rigidbody->gameObject()->transform();
        transform.SetPosition(now.position);
        // Compared with lastWritten, not with the previous step, because Interpolate may have left
        // a blended rotation in the transform.
        if (now.rotation != b.lastWritten.rotation) transform.SetRotation(now.rotation);
        // Setting a world pose and reading it back can differ by rounding. Storing what the
        // transform reports keeps the exact comparison in SyncBody from seeing a teleport.
        Pose read = WorldPose(*b.rigidbody->gameObject());
        b.lastWritten.position = read.position;
        b.lastWritten.rotation = read.rotation;
    }
}

// Shows a pose between the last two steps: x going from 2 to 4 with alpha 0.25 gives 2.5. Just the
// transform is changed; the Bullet body stays at its simulated pose.
void BulletWorld::Interpolate(float alpha) {
    for (auto& bp : bodies_) {
        BodyProxy& b = *bp;
        if (!b.inWorld || !b.rigidbody->interpolate() || SamePlace(b.previous, b.current)) continue;
        GameObject& object = *b.rigidbody->gameObject();
        // Moved in code since: the next step teleports it, so leave the transform alone.
        if (!SamePlace(WorldPose(object), b.lastWritten)) continue;
        Transform& transform = object.transform();
        transform.SetPosition(Vec3::Lerp(b.previous.position, b.current.position, alpha));
        if (!(b.previous.rotation == b.current.rotation)) {
            transform.SetRotation(Nlerp(b.previous.rotation, b.current.rotation, alpha));
        }
        Pose read = WorldPose(object);
        b.lastWritten.position = read.position;
        b.lastWritten.rotation = read.rotation;
    }
}

// A collider moved before step 1 is kept by that step, which clears its flag; if it has not moved
// by step 2, it goes to sleep. The kept entries are packed to the front of awake_ in place.
void BulletWorld::SleepResting() {
    // Colliders that stood still through a whole step stop waking what they touch.
    size_t w = 0;
    for (ColliderProxy* c : awake_) {
        if (c->movedSinceStep) {
            c->movedSinceStep = false;
            awake_[w++] = c;
        } else {
            c->object->forceActivationState(ISLAND_SLEEPING);
            c->awake = false;
        }
    }
    awake_.resize(w);
}

ColliderProxy* BulletWorld::ColliderOf(const btCollisionObject* object,
                                       const btCollisionShape* childShape) const {
    auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    return childShape ? static_cast<ColliderProxy*>(childShape->getUserPointer()) : nullptr;
}

void BulletWorld::GatherContacts() {
    // Entries past `used` keep their storage for later steps.
    size_t used = 0;
    contactIndex_.clear();
    auto childShape = [](const btCollisionObject* o, int i) -> const btCollisionShape* {
        const btCollisionShape* s = o->getCollisionShape();
        if (!s->isCompound()) return nullptr;
        auto* compound = static_cast<const btCompoundShape*>(s);
        return i >= 0 && i < compound->getNumChildShapes() ? compound->getChildShape(i) : nullptr;
    };
    auto velocity = [](const ColliderProxy* c) {
        return c->body && c->body->inWorld ? c->body->velocityBeforeStep : Vec3{};
    };
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = manifold->getContactPoint(j);
            ColliderProxy* c0 = ColliderOf(o0, childShape(o0, pt.m_index0));
            ColliderProxy* c1 = ColliderOf(o1, childShape(o1, pt.m_index1));
            if (!c0 || !c1 || c0 == c1) continue;
            uint64_t key = PairKey(c0->id, c1->id);
            bool zeroIsA = c0->id < c1->id;
            auto [it, added] = contactIndex_.try_emplace(key, used);
            if (added) {
                if (used == contacts_.size()) contacts_.emplace_back();
                PairContact& pc = contacts_[used++];
                pc.contacts.clear();
                pc.key = key;
                ColliderProxy* a = zeroIsA ? c0 : c1;
                ColliderProxy* b = zeroIsA ? c1 : c0;
                pc.a = a->collider;
                pc.b = b->collider;
                pc.bodyA = a->body ? a->body->rigidbody : nullptr;
                pc.bodyB = b->body ? b->body->rigidbody : nullptr;
                pc.trigger = a->trigger || b->trigger;
                pc.relativeVelocity = velocity(a) - velocity(b);
            }
            PairContact& pc = contacts_[it->second];
            if (pc.trigger) continue;
            // Where the surfaces are after the step, from the points' places on each object.
            Vec3 onA = FromBullet(o0->getWorldTransform() * pt.m_localPointA);
            Vec3 onB = FromBullet(o1->getWorldTransform() * pt.m_localPointB);
            Vec3 normalOnB = FromBullet(pt.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = (onA + onB) * 0.5f;
            cp.normal = zeroIsA ? normalOnB : -normalOnB;
            cp.separation = static_cast<float>(pt.getDistance());
            cp.thisCollider = pc.a;
            cp.otherCollider = pc.b;
            pc.contacts.push_back(cp);
        }
    }
    contacts_.resize(used);
}

}  // namespace tb
