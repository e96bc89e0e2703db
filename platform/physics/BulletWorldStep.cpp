// One physics step of BulletWorld: sync, step, write-back, contacts.

#include <algorithm>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace tb {

namespace {

btTransform ColliderTransform(const Pose& pose, Vec3 center) {
    return ToBullet(pose.position + pose.rotation * Vec3::Scale(pose.scale, center), pose.rotation);
}

bool SamePlace(const Pose& a, const Pose& b) { return a.position == b.position && a.rotation == b.rotation; }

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
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i], forQuery);
    for (auto& b : bodies_) SyncBody(*b, forQuery);
}

void BulletWorld::SyncCollider(ColliderProxy& c, bool forQuery) {
    const Collider& collider = *c.collider;
    const GameObject& object = *collider.gameObject();
    uintptr_t ancestry = 0;
    // Most colliders of a scene stand still: their pose is worked out again only when a transform
    // on their chain was written.
    const uint64_t version = ChainVersion(object, ancestry);
    const bool poseKnown = c.poseKnown && version == c.poseVersion && ancestry == c.ancestry;
    const Pose pose = poseKnown ? c.pose : WorldPose(object);
    c.poseVersion = version;
    c.poseKnown = true;
    if (ancestry != c.ancestry) {
        c.ancestry = ancestry;
        c.attachmentDirty = true;
    }
    if (c.attachmentDirty) ResolveAttachment(c);

    // Every field reset, so that the comparison below sees only this collider's values; the
    // points keep their storage.
    scratch_.points.clear();
    scratch_ = ColliderShape{ColliderShape::Kind::box, {}, {1, 1, 1}, 0.5f, 2, 1, std::move(scratch_.points)};
    collider.FillShape(scratch_);
    using Placement = ColliderProxy::Placement;
    Placement wanted = Placement::own;
    if (scratch_.kind == ColliderShape::Kind::convex && scratch_.points.empty())
        wanted = Placement::none;
    else if (c.body && c.body->dynamic() && !collider.isTrigger)
        wanted = Placement::compound;

    if (wanted != c.placement || scratch_ != c.built || pose.scale != c.builtScale ||
        collider.isTrigger != c.trigger) {
        WakePartnersOf(c);
        Unplace(c);
        c.built = scratch_;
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
    if (pose == c.pose) return;
    c.pose = pose;
    if (!c.object) return;  // compound children follow their body
    btTransform t = ColliderTransform(pose, c.built.center);
    c.object->setWorldTransform(t);
    c.object->setInterpolationWorldTransform(t);
    c.object->forceActivationState(ACTIVE_TAG);
    if (forQuery) world_->updateSingleAabb(c.object.get());
    c.movedSinceStep = true;
    if (!c.awake) {
        c.awake = true;
        awake_.push_back(&c);
    }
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
        Pose now{FromBullet(t.getOrigin()), FromBullet(t.getRotation()), b.current.scale};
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
        if (now.rotation != b.lastWritten.rotation) transform.SetRotation(now.rotation);
        Pose read = WorldPose(*b.rigidbody->gameObject());
        b.lastWritten.position = read.position;
        b.lastWritten.rotation = read.rotation;
    }
}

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
