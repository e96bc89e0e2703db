/*
 * Finds overlapping bounding boxes for Bullet by keeping them in one list per class, sorted along
 * a shared axis, and sweeping only the class pairs that the mayPair_ callback allows. proxies_
 * owns the boxes while classes_ holds plain pointers, and a proxy records its place in both as
 * slot and inClass. Each sweep merges the pairs it found with those of the previous one, so the
 * pair cache hears only of changes. Ray and box queries search the same sorted lists; adding or
 * removing a proxy clears sorted_, and the next query or sweep sorts again.
 */
#include "platform/physics/ClassBroadphase.h"

#include <algorithm>

namespace tb {
namespace {

// The comparisons are inclusive, so boxes that merely touch count as overlapping.
bool Overlap(const btBroadphaseProxy& x, const btBroadphaseProxy& y) {
    return x.m_aabbMin.x() <= y.m_aabbMax.x() && y.m_aabbMin.x() <= x.m_aabbMax.x() &&
           x.m_aabbMin.y() <= y.m_aabbMax.y() && y.m_aabbMin.y() <= x.m_aabbMax.y() &&
           x.m_aabbMin.z() <= y.m_aabbMax.z() && y.m_aabbMin.z() <= x.m_aabbMax.z();
}

}  // namespace

ClassBroadphase::ClassBroadphase(Classify classify, MayPair mayPair)
    : classify_(std::move(classify)),
      mayPair_(std::move(mayPair)),
      cache_(std::make_unique<btHashedOverlappingPairCache>()) {}

ClassBroadphase::~ClassBroadphase() = default;

// A rule of -1 means not asked yet. Pairs already in the cache stay until the next
// calculateOverlappingPairs, which asks the rules anew.
void ClassBroadphase::ForgetClassRules() { std::fill(rules_.begin(), rules_.end(), int8_t{-1}); }

// Answers are stored for both orders of the classes, so mayPair_ must be symmetric: after Rule(1,
// 3) has asked, Rule(3, 1) returns the same answer without a call.
bool ClassBroadphase::Rule(int a, int b) {
    const size_t n = classes_.size();
    int8_t& rule = rules_[static_cast<size_t>(a) * n + static_cast<size_t>(b)];
    if (rule < 0) {
        rule = mayPair_(a, b) ? 1 : 0;
        rules_[static_cast<size_t>(b) * n + static_cast<size_t>(a)] = rule;
    }
    return rule != 0;
}

btBroadphaseProxy* ClassBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int collisionFilterGroup,
                                                int collisionFilterMask, btDispatcher* /*dispatcher*/) {
    auto proxy = std::make_unique<Proxy>();
    proxy->m_clientObject = userPtr;
    proxy->m_collisionFilterGroup = collisionFilterGroup;
    proxy->m_collisionFilterMask = collisionFilterMask;
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    (void)shapeType;
    Kind kind;
    if (const auto* object = static_cast<const btCollisionObject*>(userPtr)) kind = classify_(*object);
    // A negative class is put into class 0, since the class serves as an index into classes_.
    proxy->cls = std::max(kind.cls, 0);
    proxy->owner = kind.owner;
    proxy->m_uniqueId = nextId_++;

    const auto cls = static_cast<size_t>(proxy->cls);
    if (cls >= classes_.size()) {
        // New classes: the rule table grows and is asked again, which is rare and cheap.
        classes_.resize(cls + 1);
        // Old answers cannot be carried over as they lie, because the index depends on the class
        // count: the rule for (1, 0) sits at 2 with two classes and at 4 with four.
        rules_.assign(classes_.size() * classes_.size(), int8_t{-1});
    }
    proxy->inClass = classes_[cls].size();
    classes_[cls].push_back(proxy.get());
    proxy->slot = proxies_.size();
    proxies_.push_back(std::move(proxy));
    sorted_ = false;
    // The vector holds pointers, so this address stays valid while proxies_ grows or is reordered,
    // until destroyProxy.
    return proxies_.back().get();
}

void ClassBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<Proxy*>(absProxy);
    cache_->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    // Without this, the next sweep's merge would hand the cache pointers to a freed proxy. Erasing
    // keeps the remaining pairs in order, which that merge relies on.
    std::erase_if(pairs_, [proxy](const Pair& p) { return p.a == proxy || p.b == proxy; });

    auto& members = classes_[static_cast<size_t>(proxy->cls)];
    // The last member fills the gap and learns its new index. This takes constant time but breaks
    // the sorted order, hence sorted_ = false below.
    members[proxy->inClass] = members.back();
    members[proxy->inClass]->inClass = proxy->inClass;
    members.pop_back();

    const size_t slot = proxy->slot;
    // The same exchange in the owning list; slot must be corrected before a later removal uses it.
    // If the proxy is already last, both exchanges leave it in place.
    std::swap(proxies_[slot], proxies_.back());
    proxies_[slot]->slot = slot;
    proxies_.pop_back();  // frees the proxy
    sorted_ = false;
}

void ClassBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

// Sorts on the axis the last sweep chose, so a query between sweeps does not change axis_.
void ClassBroadphase::SortForQuery() {
    if (sorted_) return;
    reach_.assign(classes_.size(), 0);
    for (size_t c = 0; c < classes_.size(); ++c) SortClass(classes_[c], axis_, reach_[c]);
    sorted_ = true;
}

// Fills queried_ with the boxes whose extent on the sort axis meets [lo, hi]; callers still test
// the other axes. The lists are sorted by where boxes start, so the search begins early enough for
// the class's longest box: with lo = 10 and a reach of 4 it starts just below 6.
void ClassBroadphase::Gather(btScalar lo, btScalar hi) {
    SortForQuery();
    queried_.clear();
    const int axis = axis_;
    for (size_t c = 0; c < classes_.size(); ++c) {
        const auto& members = classes_[c];
        // A box that reaches lo starts at most its length before it; the margin keeps rounding in
        // that subtraction from dropping one.
        const btScalar from = lo - reach_[c] - (btScalar(1) + btFabs(lo)) * btScalar(1e-5);
        auto it = std::lower_bound(members.begin(), members.end(), from,
                                   [axis](const Proxy* p, btScalar v) { return p->m_aabbMin[axis] < v; });
        for (; it != members.end() && (*it)->m_aabbMin[axis] <= hi; ++it) {
            // Starting early also admits short boxes that end before lo, which are dropped here.
            if ((*it)->m_aabbMax[axis] >= lo) queried_.push_back(*it);
        }
    }
    // Slot order makes the order of callbacks independent of the sort axis and of the classes.
    std::sort(queried_.begin(), queried_.end(),
              [](const Proxy* x, const Proxy* y) { return x->slot < y->slot; });
}

void ClassBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
    // The boxes grow by the swept shape's extent, as in Bullet's own broadphases.
    Gather(std::min(rayFrom[axis_], rayTo[axis_]) + aabbMin[axis_],
           std::max(rayFrom[axis_], rayTo[axis_]) + aabbMax[axis_]);
    for (Proxy* proxy : queried_) {
        // Growing the box by the swept shape's extent lets the shape be tested as a plain ray. The
        // bounds are crossed on purpose: the shape's upper side meets the box's lower side first.
        const btVector3 bounds[2] = {proxy->m_aabbMin - aabbMax, proxy->m_aabbMax - aabbMin};
        btScalar lambda = 0;
        if (btRayAabb2(rayFrom, rayCallback.m_rayDirectionInverse, rayCallback.m_signs, bounds, lambda, 0,
                       rayCallback.m_lambda_max)) {
            rayCallback.process(proxy);
        }
    }
}

void ClassBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    // A bare proxy on the stack carries the box so that Overlap can be reused; it is never
    // registered.
    btBroadphaseProxy probe;
    probe.m_aabbMin = aabbMin;
    probe.m_aabbMax = aabbMax;
    Gather(aabbMin[axis_], aabbMax[axis_]);
    for (Proxy* proxy : queried_) {
        if (Overlap(probe, *proxy)) callback.process(proxy);
    }
}

// Picks the axis along which the box centres spread widest, as that leaves the fewest chance
// overlaps to check. Spreads of 5, 2 and 40 give axis 2; with no proxies the result is axis 0.
int ClassBroadphase::SpreadAxis() const {
    btVector3 lo(0, 0, 0), hi(0, 0, 0);
    bool first = true;
    for (const auto& proxy : proxies_) {
        const btVector3 centre = (proxy->m_aabbMin + proxy->m_aabbMax) * btScalar(0.5);
        if (first) lo = hi = centre;
        lo.setMin(centre);
        hi.setMax(centre);
        first = false;
    }
    return (hi - lo).maxAxis();
}

// Sorts by lower bound, then renews what depends on the order: each member's inClass, which
// destroyProxy uses, and the class's longest extent, which Gather uses.
void ClassBroadphase::SortClass(std::vector<Proxy*>& members, int axis, btScalar& reach) {
    // Insertion sort: the order of the last step is almost always still right.
    for (size_t i = 1; i < members.size(); ++i) {
        Proxy* p = members[i];
        const btScalar key = p->m_aabbMin[axis];
        size_t j = i;
        // The strict comparison keeps boxes with equal starts in their previous order.
        for (; j > 0 && members[j - 1]->m_aabbMin[axis] > key; --j) members[j] = members[j - 1];
        members[j] = p;
    }
    reach = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        members[i]->inClass = i;
        reach = std::max(reach, members[i]->m_aabbMax[axis] - members[i]->m_aabbMin[axis]);
    }
}

void ClassBroadphase::SweepWithin(const std::vector<Proxy*>& members, int axis) {
    for (size_t i = 0; i < members.size(); ++i) {
        const btScalar end = members[i]->m_aabbMax[axis];
        // Later members start no earlier, so the first one that starts past the end finishes the
        // scan. Looking only forward yields each pair once.
        for (size_t j = i + 1; j < members.size() && members[j]->m_aabbMin[axis] <= end; ++j)
            Candidate(members[i], members[j]);
    }
}

void ClassBroadphase::SweepBetween(const std::vector<Proxy*>& as, const std::vector<Proxy*>& bs, int axis) {
    // Whichever box starts first meets every box of the other list that starts before it ends.
    size_t i = 0, j = 0;
    while (i < as.size() && j < bs.size()) {
        // On equal starts the box of the first list goes first and is then passed over, so no pair
        // comes up twice. With as = [0, 5], [6, 8] and bs = [0, 7], the first step pairs [0, 5]
        // with [0, 7], and the second pairs [0, 7] with [6, 8].
        if (as[i]->m_aabbMin[axis] <= bs[j]->m_aabbMin[axis]) {
            const btScalar end = as[i]->m_aabbMax[axis];
            for (size_t k = j; k < bs.size() && bs[k]->m_aabbMin[axis] <= end; ++k) Candidate(as[i], bs[k]);
            ++i;
        } else {
            const btScalar end = bs[j]->m_aabbMax[axis];
            for (size_t k = i; k < as.size() && as[k]->m_aabbMin[axis] <= end; ++k) Candidate(as[k], bs[j]);
            ++j;
        }
    }
}

void ClassBroadphase::Candidate(Proxy* x, Proxy* y) {
    // Boxes with the same non-null owner never pair; a null owner excludes nothing.
    if (x->owner && x->owner == y->owner) return;
    if (!Overlap(*x, *y)) return;
    // The lower id goes first, so a pair has one form and can be matched with the previous
    // sweep's.
    if (x->m_uniqueId > y->m_uniqueId) std::swap(x, y);
    found_.push_back({x, y});
}

void ClassBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    found_.clear();
    const int axis = SpreadAxis();
    // Kept for later queries, which must search along the axis the lists are sorted on.
    axis_ = axis;
    reach_.assign(classes_.size(), 0);
    for (size_t c = 0; c < classes_.size(); ++c) SortClass(classes_[c], axis, reach_[c]);
    sorted_ = true;
    const int n = static_cast<int>(classes_.size());
    for (int a = 0; a < n; ++a) {
        const auto& as = classes_[static_cast<size_t>(a)];
        if (as.empty()) continue;
        if (Rule(a, a)) SweepWithin(as, axis);
        // Starting at a + 1 visits each pair of different classes once.
        for (int b = a + 1; b < n; ++b) {
            const auto& bs = classes_[static_cast<size_t>(b)];
            if (!bs.empty() && Rule(a, b)) SweepBetween(as, bs, axis);
        }
    }
    // In the order of the objects' ids, so that the cache (and the narrowphase after it) sees new
    // pairs in the same order, run after run.
    std::sort(found_.begin(), found_.end());

    kept_.clear();
    auto last = pairs_.begin();
    for (const Pair& p : found_) {
        // Both lists are in the same order, so one pass suffices. With old pairs 1-2, 1-5, 3-4 and
        // found 1-5, 2-6, 3-4, it removes 1-2, keeps 1-5, offers 2-6 and keeps 3-4.
        for (; last != pairs_.end() && *last < p; ++last)
            cache_->removeOverlappingPair(last->a, last->b, dispatcher);
        if (last != pairs_.end() && *last == p) {
            kept_.push_back(p);
            ++last;
        } else if (cache_->addOverlappingPair(p.a, p.b)) {
            kept_.push_back(p);
        }
        // A pair the filter refused is offered again while the boxes overlap: what the filter
        // looks at may change without the objects leaving.
    }
    // Old pairs that sort after the last one found have also ceased to overlap or be allowed.
    for (; last != pairs_.end(); ++last) cache_->removeOverlappingPair(last->a, last->b, dispatcher);
    std::swap(pairs_, kept_);
}

void ClassBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    // With no proxies there is no first box to start from, so the result is a zero-size box at the
    // origin.
    if (proxies_.empty()) {
        aabbMin = aabbMax = btVector3(0, 0, 0);
        return;
    }
    aabbMin = proxies_.front()->m_aabbMin;
    aabbMax = proxies_.front()->m_aabbMax;
    for (const auto& proxy : proxies_) {
        aabbMin.setMin(proxy->m_aabbMin);
        aabbMax.setMax(proxy->m_aabbMax);
    }
}

}  // namespace tb
