#include "platform/physics/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletAabb.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace tb {

namespace {

class OverlapFilter : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const BulletWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return world_.MayTouch(static_cast<const ObjectTag*>(o0->getUserPointer()),
                               static_cast<const ObjectTag*>(o1->getUserPointer()));
    }

private:
    const BulletWorld& world_;
};

// The broadphase sees a dynamic body's compound as one object; its children's layers are checked
// here, pair by pair. Shapes of queries carry no proxy and always pass.
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* c0 = static_cast<const ColliderProxy*>(s0->getUserPointer());
    auto* c1 = static_cast<const ColliderProxy*>(s1->getUserPointer());
    if (!c0 || !c1) return true;
    return c0->world->matrix().Collide(c0->layer, c1->layer);
}

// The step updates the broadphase boxes of the objects that are awake, except those the sync has
// already set for where the objects are now.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
            if (object->getUserIndex3() == kAabbFresh) {
                object->setUserIndex3(0);
                continue;
            }
            updateSingleAabb(object);
        }
    }
};

}  // namespace

bool BodyProxy::dynamic() const { return !rigidbody->isKinematic(); }

BulletWorld::BulletWorld(Engine& engine, const PhysicsSettings& settings)
    : engine_(engine), settings_(settings), matrix_(settings.Matrix(engine.layers())) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    if (settings_.stockBroadphase) {
        broadphase_ = std::make_unique<btDbvtBroadphase>();
    } else {
        auto classes = std::make_unique<ClassBroadphase>(
            [this](const btCollisionObject& object) {
                const auto* tag = static_cast<const ObjectTag*>(object.getUserPointer());
                return ClassBroadphase::Kind{PairClass(tag), PairOwner(tag)};
            },
            [this](int a, int b) { return PairClassesMayTouch(a, b); });
        classBroadphase_ = classes.get();
        broadphase_ = std::move(classes);
    }
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<SteppedWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                            configuration_.get());
    filter_ = std::make_unique<OverlapFilter>(*this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    // Objects that did not move keep their boxes; the sync updates the ones it moves.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBullet(settings_.gravity));
    gCompoundChildShapePairCallback = ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = ChildShapesMayTouch;
}

BulletWorld::~BulletWorld() {
    // Colliders and bodies normally leave before the world does; cut any that did not.
    for (auto& c : colliders_) {
        if (c->object) world_->removeCollisionObject(c->object.get());
        c->collider->proxy_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->rigidbody->proxy_ = nullptr;
    }
    colliders_.clear();
    bodies_.clear();
    world_.reset();
}

// ---------------------------------------------------------------------------------------------
// Colliders and bodies coming and going.

void BulletWorld::Add(Collider& collider) {
    if (collider.proxy_) return;
    auto p = std::make_unique<ColliderProxy>();
    p->world = this;
    p->collider = &collider;
    p->id = nextId_++;
    p->slot = colliders_.size();
    p->tag.collider = p.get();
    WorldPose(*collider.gameObject(), &p->ancestry);
    collider.proxy_ = p.get();
    colliders_.push_back(std::move(p));
    dirty_ = true;
}

void BulletWorld::Remove(Collider& collider) {
    ColliderProxy* p = collider.proxy_;
    if (!p) return;
    WakePartnersOf(*p);
    Unplace(*p);
    collider.proxy_ = nullptr;
    uint32_t id = p->id;
    size_t slot = p->slot;
    if (slot != colliders_.size() - 1) {
        std::swap(colliders_[slot], colliders_.back());
        colliders_[slot]->slot = slot;
    }
    colliders_.pop_back();
    dirty_ = true;
    tracker_.EndPairsOf(id);
    tracker_.Deliver();
}

void BulletWorld::Add(Rigidbody& rigidbody) {
    if (rigidbody.proxy_) return;
    auto b = std::make_unique<BodyProxy>();
    b->world = this;
    b->rigidbody = &rigidbody;
    b->id = nextId_++;
    b->slot = bodies_.size();
    b->tag.body = b.get();
    Pose pose = WorldPose(*rigidbody.gameObject());
    b->lastWritten = b->previous = b->current = pose;
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr, &b->empty, btVector3(1, 1, 1));
    info.m_friction = settings_.friction;
    info.m_restitution = settings_.restitution;
    info.m_linearSleepingThreshold = settings_.sleepLinearSpeed;
    info.m_angularSleepingThreshold = settings_.sleepAngularSpeed * kDegToRad;
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(&b->tag);
    b->body->setWorldTransform(ToBullet(pose.position, pose.rotation));
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
    rigidbody.proxy_ = b.get();
    bodies_.push_back(std::move(b));
    ApplyBodyMode(*rigidbody.proxy_);
    // Colliders below may belong to this body now rather than to one further up, or none.
    for (Collider* c : rigidbody.gameObject()->GetComponentsInChildren<Collider>(true)) {
        if (c->proxy_) c->proxy_->attachmentDirty = true;
    }
    dirty_ = true;
}

void BulletWorld::Remove(Rigidbody& rigidbody) {
    BodyProxy* b = rigidbody.proxy_;
    if (!b) return;
    for (auto& c : colliders_) {
        if (c->body != b) continue;
        Unplace(*c);
        c->body = nullptr;
        c->attachmentDirty = true;
    }
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    rigidbody.proxy_ = nullptr;
    size_t slot = b->slot;
    if (slot != bodies_.size() - 1) {
        std::swap(bodies_[slot], bodies_.back());
        bodies_[slot]->slot = slot;
    }
    bodies_.pop_back();
    dirty_ = true;
}

void BulletWorld::BodyModeChanged(BodyProxy& b, bool kinematicChanged) {
    ApplyBodyMode(b);
    if (!kinematicChanged) return;
    if (!b.dynamic() && b.inWorld) {
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    // Velocities set after this call, in the same frame, still count.
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    // The colliders move between the compound and objects of their own.
    b.structureDirty = true;
    dirty_ = true;
}

void BulletWorld::ApplyBodyMode(BodyProxy& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    if (rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world_->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setAngularFactor(rb.freezeRotation() ? 0.0f : 1.0f);
    if (rb.freezeRotation()) body.setAngularVelocity(btVector3(0, 0, 0));
    btVector3 inertia = btVector3(1, 1, 1) * rb.mass();
    if (b.compound && !b.solids.empty()) b.compound->calculateLocalInertia(rb.mass(), inertia);
    body.setMassProps(rb.mass(), inertia);
    body.updateInertiaTensor();
}

void BulletWorld::TeleportToTransform(BodyProxy& b) {
    Pose pose = WorldPose(*b.rigidbody->gameObject());
    b.lastWritten = b.previous = b.current = pose;
    btTransform t = ToBullet(pose.position, pose.rotation);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    if (b.inWorld) {
        world_->updateSingleAabb(b.body.get());
        b.body->activate(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Where each collider lives on the Bullet side.

void BulletWorld::ResolveAttachment(ColliderProxy& c) {
    BodyProxy* found = nullptr;
    for (const GameObject* o = c.collider->gameObject(); o; o = o->parent()) {
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->proxy_) {
            found = rb->proxy_;
            break;
        }
    }
    if (found != c.body) {
        Unplace(c);
        c.body = found;
    }
    c.attachmentDirty = false;
}

void BulletWorld::WakePartnersOf(const ColliderProxy& c) {
    tracker_.ForEachPartner(c.id, [](Collider& partner) {
        ColliderProxy* p = partner.proxy_;
        if (p && p->body && p->body->inWorld) p->body->body->activate(true);
    });
}

void BulletWorld::Unplace(ColliderProxy& c) {
    if (c.placement == ColliderProxy::Placement::own) {
        world_->removeCollisionObject(c.object.get());
        c.object.reset();
        awake_.erase(std::remove(awake_.begin(), awake_.end(), &c), awake_.end());
        c.awake = false;
    } else if (c.placement == ColliderProxy::Placement::compound && c.body) {
        BodyProxy& b = *c.body;
        // The compound must not keep the shape about to be freed, even until the next rebuild.
        if (b.compound) b.compound->removeChildShape(c.shape.get());
        b.solids.erase(std::remove(b.solids.begin(), b.solids.end(), &c), b.solids.end());
        b.structureDirty = true;
    }
    c.shape.reset();
    c.placement = ColliderProxy::Placement::none;
    dirty_ = true;
}

void BulletWorld::PlaceCollider(ColliderProxy& c, ColliderProxy::Placement placement) {
    if (placement == ColliderProxy::Placement::none) return;
    c.shape = MakeBulletShape(c.built, c.builtScale);
    if (!c.shape) return;
    c.shape->setUserPointer(&c);
    c.placement = placement;
    if (placement == ColliderProxy::Placement::compound) {
        c.body->solids.push_back(&c);
        c.body->structureDirty = true;
        return;
    }
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setUserPointer(&c.tag);
    c.object->setFriction(settings_.friction);
    c.object->setRestitution(settings_.restitution);
    c.centerOffset = CenterOffset(c.pose, c.built.center);
    c.object->setWorldTransform(ToBullet(c.pose.position + c.centerOffset, c.pose.rotation));
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
    c.aabbKnown = AabbExtent(*c.shape, c.object->getWorldTransform().getBasis(), c.aabbExtent);
    world_->addCollisionObject(c.object.get());
    // New in the world: awake for one step, so that bodies it lands in notice it.
    c.object->forceActivationState(ACTIVE_TAG);
    c.movedSinceStep = true;
    if (!c.awake) {
        c.awake = true;
        awake_.push_back(&c);
    }
}

void BulletWorld::RebuildBody(BodyProxy& b) {
    b.structureDirty = false;
    std::sort(b.solids.begin(), b.solids.end(),
              [](const ColliderProxy* x, const ColliderProxy* y) { return x->id < y->id; });
    const GameObject& bodyObject = *b.rigidbody->gameObject();
    Vec3 bodyScale = WorldPose(bodyObject).scale;
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (ColliderProxy* c : b.solids) {
        Pose rel = RelativePose(*c->collider->gameObject(), bodyObject);
        c->childTransform = ToBullet(
            Vec3::Scale(bodyScale, rel.position) + rel.rotation * Vec3::Scale(c->pose.scale, c->built.center),
            rel.rotation);
        compound->addChildShape(c->childTransform, c->shape.get());
    }
    bool wasInWorld = b.inWorld;
    if (wasInWorld) world_->removeRigidBody(b.body.get());
    b.body->setCollisionShape(b.solids.empty() ? static_cast<btCollisionShape*>(&b.empty) : compound.get());
    b.compound = std::move(compound);
    ApplyBodyMode(b);
    if (wasInWorld) world_->addRigidBody(b.body.get());
}

bool BulletWorld::MayTouch(const ObjectTag* a, const ObjectTag* b) const {
    if (!a || !b) return true;  // a query's probe
    const BodyProxy* ba = a->body ? a->body : a->collider->body;
    const BodyProxy* bb = b->body ? b->body : b->collider->body;
    if (ba && ba == bb) return false;
    if ((a->body && a->body->solids.empty()) || (b->body && b->body->solids.empty())) return false;
    bool trigger = (a->collider && a->collider->trigger) || (b->collider && b->collider->trigger);
    if (trigger) {
        if (!ba && !bb) return false;  // a trigger needs a body on one side
    } else if (!a->body && !b->body) {
        return false;  // a contact needs a dynamic body on one side
    }
    if (a->collider && b->collider) return matrix_.Collide(a->collider->layer, b->collider->layer);
    return true;  // a compound's children are checked one by one
}

// The broadphase's classes: 0 for what may pair with anything (a dynamic body's compound, an
// object without a tag, a layer out of range), else one class per layer, trigger flag and body
// attachment of a collider of its own. What decides the class changes only with a new proxy: a new
// placement, or a refresh after a layer change.
int BulletWorld::PairClass(const ObjectTag* tag) const {
    if (!tag || tag->body || !tag->collider) return 0;
    const ColliderProxy& c = *tag->collider;
    if (c.layer < 0 || c.layer >= 32) return 0;
    return 1 + c.layer * 4 + (c.trigger ? 2 : 0) + (c.body ? 1 : 0);
}

// Colliders of one body never touch each other.
const void* BulletWorld::PairOwner(const ObjectTag* tag) const {
    if (!tag) return nullptr;
    return tag->body ? tag->body : tag->collider ? tag->collider->body : nullptr;
}

// MayTouch over whole classes: whether any two of their objects could pass it.
bool BulletWorld::PairClassesMayTouch(int a, int b) const {
    if (a == 0 || b == 0) return true;
    --a;
    --b;
    const bool trigger = (a & 2) || (b & 2);
    const bool body = (a & 1) || (b & 1);
    if (!trigger || !body) return false;  // no dynamic body in either class; a trigger needs a body
    return matrix_.Collide(a / 4, b / 4);
}

void BulletWorld::SetLayerCollision(int a, int b, bool collide) {
    matrix_.SetCollide(a, b, collide);
    if (classBroadphase_) classBroadphase_->ForgetClassRules();
    // Pairs already found were filtered with the old matrix.
    for (auto& c : colliders_) {
        if (c->object) world_->refreshBroadphaseProxy(c->object.get());
    }
    for (auto& body : bodies_) {
        if (body->inWorld) world_->refreshBroadphaseProxy(body->body.get());
    }
}

Vec3 BulletWorld::gravity() const { return FromBullet(world_->getGravity()); }

void BulletWorld::SetGravity(Vec3 gravity) {
    world_->setGravity(ToBullet(gravity));
    for (auto& b : bodies_) {
        if (b->rigidbody->useGravity()) {
            b->body->setGravity(ToBullet(gravity));
            if (b->inWorld) b->body->activate(true);
        }
    }
}

}  // namespace tb
