#pragma once
// A Bullet broadphase for a world where most objects can never touch each other.
//
// The track scrolls: every one of its colliders moves every step, and almost none of them can
// pair with another (two pieces of track have no dynamic body between them, a coin's trigger
// ignores the ground). A tree broadphase re-sorts every moved box and then finds, and hands to
// the pair filter, dozens of pairs per step only to have them refused. Here each object gets a
// class when it enters (from the world's `Classify`), the world says once which classes may pair
// at all (`MayPair`), and only objects of such classes are compared. Objects with the same owner
// (parts of one body, say) are never compared. Each class is kept sorted along the axis on which
// the objects spread most, so that a sweep finds the overlaps without comparing every pair of
// boxes; the order changes little from step to step. Moving an object only stores its box.
//
// Pairs go to the cache when the boxes overlap (the cache's filter still has the last word, as
// with any broadphase) and leave it as soon as they stop overlapping. Queries (rays, boxes) use
// the same order: in each class only the objects whose span on the sorted axis reaches the
// query's are tested, and they are handed on in the order the objects entered, as a scan of
// every object would hand them on.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tb {

class ClassBroadphase final : public btBroadphaseInterface {
public:
    // A collision object's class (0 or more, small) and owner (or null) as it enters the
    // broadphase.
    struct Kind {
        int cls = 0;
        const void* owner = nullptr;
    };
    using Classify = std::function<Kind(const btCollisionObject& object)>;
    // Whether objects of these classes can ever pair; asked once per pair of classes.
    using MayPair = std::function<bool(int a, int b)>;

    ClassBroadphase(Classify classify, MayPair mayPair);
    ~ClassBroadphase() override;
    ClassBroadphase(const ClassBroadphase&) = delete;
    ClassBroadphase& operator=(const ClassBroadphase&) = delete;

    // MayPair's answers changed: ask again. Pairs already in the cache stay until their boxes part
    // or the caller refreshes the objects.
    void ForgetClassRules();

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    // Here, so that the physics layer, which sets the boxes of moved objects itself, calls it
    // without a jump through the table.
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* /*dispatcher*/) override {
        if (proxy->m_aabbMin == aabbMin && proxy->m_aabbMax == aabbMax) return;
        proxy->m_aabbMin = aabbMin;
        proxy->m_aabbMax = aabbMax;
        sorted_ = false;
    }
    // setAabb for an object known to have moved.
    void Move(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax) {
        proxy->m_aabbMin = aabbMin;
        proxy->m_aabbMax = aabbMax;
        sorted_ = false;
    }
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return cache_.get(); }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return cache_.get(); }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

    size_t size() const { return proxies_.size(); }

private:
    struct Proxy : btBroadphaseProxy {
        int cls = 0;
        const void* owner = nullptr;
        size_t slot = 0;     // in proxies_
        size_t inClass = 0;  // in classes_[cls]
    };
    struct Pair {
        Proxy* a;  // the lower unique id first, as the cache orders them
        Proxy* b;
        bool operator<(const Pair& o) const {
            return a->m_uniqueId != o.a->m_uniqueId ? a->m_uniqueId < o.a->m_uniqueId
                                                    : b->m_uniqueId < o.b->m_uniqueId;
        }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };

    bool Rule(int a, int b);
    int SpreadAxis() const;
    void SortClass(std::vector<Proxy*>& members, int axis, btScalar& reach);
    void SweepWithin(const std::vector<Proxy*>& members, int axis);
    void SweepBetween(const std::vector<Proxy*>& as, const std::vector<Proxy*>& bs, int axis);
    void Candidate(Proxy* x, Proxy* y);
    // Sorts the classes again when a box changed since the last sort, for a query.
    void SortForQuery();
    // Every object whose box may reach [lo, hi] on the sorted axis, into queried_ in slot order.
    void Gather(btScalar lo, btScalar hi);

    Classify classify_;
    MayPair mayPair_;
    std::unique_ptr<btHashedOverlappingPairCache> cache_;
    std::vector<std::unique_ptr<Proxy>> proxies_;
    std::vector<std::vector<Proxy*>> classes_;
    std::vector<int8_t> rules_;  // classes_.size() squared: -1 not asked yet, else MayPair's answer
    std::vector<Pair> pairs_;    // overlapping and taken by the cache at the last calculation, sorted
    std::vector<Pair> found_;    // scratch for the next calculation
    std::vector<Pair> kept_;
    std::vector<btScalar> reach_;  // per class: its longest box along the sorted axis
    std::vector<Proxy*> queried_;  // scratch for a query
    int axis_ = 0;                 // the axis of the last sort
    bool sorted_ = false;          // no box changed since that sort
    int nextId_ = 1;
};

}  // namespace tb
