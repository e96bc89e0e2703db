#pragma once
// Private to platform/physics: the Bullet side of one PhysicsWorld. Include only from .cpp files
// in this folder.
//
// Every collider has its own Bullet collision object (flagged kinematic, so that Bullet wakes
// bodies it moves against), except the solid colliders of a dynamic body: those are the children
// of that body's compound shape. A collision object's user pointer is its ObjectTag; every
// shape's user pointer is its ColliderProxy, which is how contacts and ray hits on compound
// children find their collider.

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/BulletMath.h"
#include "platform/physics/ClassBroadphase.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSettings.h"

namespace tb {

class BulletWorld;
class Collider;
class Engine;
class Rigidbody;
struct BodyProxy;
struct ColliderProxy;

// On a collider's own object (its third user index): the sync set the broadphase box for where
// the object is now, and the step need not work it out again.
constexpr int kAabbFresh = 1;

struct ObjectTag {
    ColliderProxy* collider = nullptr;  // an object of its own
    BodyProxy* body = nullptr;          // a dynamic body's compound
};

// The fields the sync reads for every collider at every step come first, in three cache lines.
struct alignas(64) ColliderProxy {
    enum class Placement { none, own, compound };

    Collider* collider = nullptr;
    BodyProxy* body = nullptr;
    std::unique_ptr<btCollisionObject> object;  // Placement::own
    uintptr_t ancestry = 0;       // of the parents at the last sync; a change means re-parenting
    uint64_t poseVersion = 0;     // WalkChain's version at the last sync, when poseKnown
    uint64_t ownVersion = 0;      // the object's own transform's version then
    bool attachmentDirty = true;  // the body it belongs to must be looked up again
    bool plainWalk = false;       // no parent turned or scaled at the last sync
    bool poseKnown = false;       // `pose` is the world pose while the chain's version holds
    bool trigger = false;
    bool aabbKnown = false;
    bool movedSinceStep = false;
    bool awake = false;  // own object marked active, so Bullet wakes what it touches
    Placement placement = Placement::none;
    int layer = 0;

    // Placement::own: the half size of the object's broadphase box while its rotation holds, when
    // the shape has one about its origin (see BulletAabb.h).
    btVector3 aabbExtent;
    Pose pose;  // of the collider's object at the last sync
    // Placement::own: the shape's centre from the object's origin, in world axes, for `pose`.
    Vec3 centerOffset;
    // What the Bullet side was built from, with `placement`, `layer` and `trigger`.
    ColliderShape built;
    Vec3 builtScale{1, 1, 1};

    BulletWorld* world = nullptr;
    uint32_t id = 0;
    size_t slot = 0;  // in BulletWorld::colliders_
    ObjectTag tag;
    std::unique_ptr<btCollisionShape> shape;
    btTransform childTransform;  // Placement::compound: relative to the body
};

struct BodyProxy {
    BulletWorld* world = nullptr;
    Rigidbody* rigidbody = nullptr;
    uint32_t id = 0;
    size_t slot = 0;  // in BulletWorld::bodies_
    ObjectTag tag;

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderProxy*> solids;  // the compound's children, in this order
    bool structureDirty = true;
    bool inWorld = false;  // dynamic and added to Bullet

    Pose lastWritten;        // what the world last wrote to (or read from) the transform
    Pose previous, current;  // the last two stepped poses, for interpolation
    Vec3 velocityBeforeStep;

    bool dynamic() const;
};

class BulletWorld {
public:
    BulletWorld(Engine& engine, const PhysicsSettings& settings);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& rigidbody);
    void Remove(Rigidbody& rigidbody);
    // The body's kinematic, gravity, mass or rotation setting changed. A body that turns
    // kinematic or dynamic comes to rest.
    void BodyModeChanged(BodyProxy& body, bool kinematicChanged);
    // Teleports a dynamic body to its transform's pose now.
    void TeleportToTransform(BodyProxy& body);

    void Step(float dt);
    void Interpolate(float alpha);

    // bringIn false: the world as the last step left it, nothing added or moved since placed first.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                 const Rigidbody* ignore, bool bringIn = true);
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask);

    Vec3 gravity() const;
    void SetGravity(Vec3 gravity);
    const CollisionMatrix& matrix() const { return matrix_; }
    void SetLayerCollision(int a, int b, bool collide);

    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int touchingPairCount() const { return tracker_.pairCount(); }

    // Broadphase rule: may these two objects touch at all?
    bool MayTouch(const ObjectTag* a, const ObjectTag* b) const;

private:
    int PairClass(const ObjectTag* tag) const;
    const void* PairOwner(const ObjectTag* tag) const;
    bool PairClassesMayTouch(int a, int b) const;
    // Brings the Bullet side up to date with the components and transforms. Before a step it
    // leaves AABB updates to the step; before a query it updates them itself.
    void Sync(bool forQuery);
    void SyncCollider(ColliderProxy& c, bool forQuery);
    void SyncBody(BodyProxy& b, bool forQuery);
    // A moved collider's broadphase box: set here when its shape allows, else left to the step
    // (or, before a query, asked of Bullet now).
    void UpdateAabb(ColliderProxy& c, bool forQuery);
    void ResolveAttachment(ColliderProxy& c);
    void PlaceCollider(ColliderProxy& c, ColliderProxy::Placement placement);
    void Unplace(ColliderProxy& c);
    // Bodies resting against a collider that goes away would otherwise sleep on in mid-air.
    void WakePartnersOf(const ColliderProxy& c);
    void RebuildBody(BodyProxy& b);
    void ApplyBodyMode(BodyProxy& b);
    void WriteBack();
    void SleepResting();
    // Fills contacts_ with the pairs touching after the step.
    void GatherContacts();
    ColliderProxy* ColliderOf(const btCollisionObject* object, const btCollisionShape* childShape) const;

    Engine& engine_;
    PhysicsSettings settings_;
    CollisionMatrix matrix_;
    bool dirty_ = true;  // something was added, removed or changed since the last sync

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    ClassBroadphase* classBroadphase_ = nullptr;  // broadphase_, unless the settings ask for Bullet's
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::vector<ColliderProxy*> awake_;
    ContactTracker tracker_;
    // Kept between steps, with the storage of their entries, so that a step allocates nothing
    // once the world has settled.
    std::vector<PairContact> contacts_;
    std::unordered_map<uint64_t, size_t> contactIndex_;
    uint32_t nextId_ = 1;
    ColliderShape scratch_;
};

}  // namespace tb
