// The physics layer's broadphase against the plain answer, checked box against box: after each
// calculation the cache holds exactly the pairs that overlap, whose classes may pair, whose owners
// differ and that the filter takes. Boxes drift as the track does, jitter, come and go, and once
// spread along another axis.

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/Pcg32.h"
#include "platform/physics/ClassBroadphase.h"

namespace tb::testing {
namespace {

// Classes run from 0 to 3; Add draws them at random and Rule says which of them pair.
constexpr int kClasses = 4;
int owners[3];  // what a box's owner index points at

// The test's own record of a box. The object is on the heap so that its address, which the proxy
// holds, survives the vector growing or shifting. The corners are a second copy that Expected
// trusts, so they must change together with the proxy's.
struct Box {
    std::unique_ptr<btCollisionObject> object;
    btBroadphaseProxy* proxy = nullptr;
    btVector3 lo, hi;
};

// Refuses pairs whose ids add up to a multiple of 7, as a layer rule would refuse some.
struct SomeRefused : btOverlapFilterCallback {
    // Ids 3 and 4 add up to 7 and are refused; 3 and 5 add up to 8 and pass.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return (a->m_uniqueId + b->m_uniqueId) % 7 != 0;
    }
};

// Keeps the same boxes twice, in the broadphase and in a plain list, so that a brute-force answer
// can be compared with the pair cache.
class ClassBroadphaseTest : public ::testing::Test {
protected:
    ClassBroadphaseTest()
        : broadphase(
              [](const btCollisionObject& o) {
                  // The object carries its class in the first user index and its owner in the
                  // second; a negative owner becomes a null pointer.
                  const int owner = o.getUserIndex2();
                  return ClassBroadphase::Kind{o.getUserIndex(), owner >= 0 ? &owners[owner] : nullptr};
              },
              [this](int a, int b) { return Rule(a, b); }) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    // Sorting the two classes makes the rule symmetric: (3, 2) is looked up as (2, 3) and pairs,
    // while 2 with 2 and 1 with 3 do not.
    bool Rule(int a, int b) const {
        if (a > b) std::swap(a, b);
        if (a == 0) return true;                  // pairs with anything
        if (a == 1 && b == 1) return oneWithOne;  // switched on halfway
        return (a == 1 && b == 2) || (a == 2 && b == 3) || (a == 3 && b == 3);
    }

    // Takes the centre and half the size. Both user indices are set before the proxy is created,
    // so the object is complete when the broadphase first gets it.
    void Add(btVector3 centre, btVector3 half) {
        Box box;
        box.object = std::make_unique<btCollisionObject>();
        box.object->setUserIndex(static_cast<int>(rng.Below(static_cast<uint32_t>(kClasses))));
        box.object->setUserIndex2(static_cast<int>(rng.Below(4)) - 1);  // -1: no owner
        box.lo = centre - half;
        box.hi = centre + half;
        box.proxy =
            broadphase.createProxy(box.lo, box.hi, BOX_SHAPE_PROXYTYPE, box.object.get(), 1, -1, nullptr);
        boxes.push_back(std::move(box));
    }
    void Remove(size_t i) {
        // The proxy goes first because it points to the object, which the erase below frees.
        broadphase.destroyProxy(boxes[i].proxy, nullptr);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Shifts the recorded corners and passes the same values on, which keeps both copies equal to
    // the bit.
    void Move(Box& box, btVector3 by) {
        box.lo += by;
        box.hi += by;
        broadphase.setAabb(box.proxy, box.lo, box.hi, nullptr);
    }
    float Uniform(float lo, float hi) { return rng.Range(lo, hi); }
    btVector3 Somewhere(float alongX, float alongZ) {
        return {Uniform(-alongX, alongX), Uniform(-1, 1), Uniform(-alongZ, alongZ)};
    }
    // These are half sizes, so a box can be up to 12 long in z but at most 3 in x and y.
    btVector3 SomeSize() { return {Uniform(0.2f, 1.5f), Uniform(0.2f, 1.5f), Uniform(0.2f, 6.0f)}; }

    using Ids = std::set<std::pair<int, int>>;
    // Puts the smaller id first, so a pair is the same set entry whichever way round it is stored.
    static std::pair<int, int> Ordered(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
        return std::minmax(a->m_uniqueId, b->m_uniqueId);
    }
    Ids Expected() const {
        Ids ids;
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box &x = boxes[i], &y = boxes[j];
                const int ox = x.object->getUserIndex2(), oy = y.object->getUserIndex2();
                // Only a real owner rules a pair out: two boxes that both have -1 may still pair.
                if (ox >= 0 && ox == oy) continue;
                if (!Rule(x.object->getUserIndex(), y.object->getUserIndex())) continue;
                // Bullet's test counts boxes that just touch as overlapping.
                if (!TestAabbAgainstAabb2(x.lo, x.hi, y.lo, y.hi)) continue;
                if (!filter.needBroadphaseCollision(x.proxy, y.proxy)) continue;
                ids.insert(Ordered(x.proxy, y.proxy));
            }
        }
        return ids;
    }
    Ids InCache() {
        Ids ids;
        btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) ids.insert(Ordered(pairs[i].m_pProxy0, pairs[i].m_pProxy1));
        return ids;
    }

    Pcg32 rng{11};
    SomeRefused filter;
    bool oneWithOne = false;
    // Declared after the generator, the filter and the flag, so it is built after them and
    // destroyed before them. The pair cache holds the filter's address, and the rule reads the
    // flag through the fixture.
    ClassBroadphase broadphase;
    std::vector<Box> boxes;
};

TEST_F(ClassBroadphaseTest, FindsExactlyThePairsThatEveryBoxAgainstEveryBoxFinds) {
    for (int i = 0; i < 60; ++i) Add(Somewhere(3, 30), SomeSize());
    size_t largest = 0;
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(step);
        if (step == 40) {
            oneWithOne = true;
            // The answer for class 1 with itself has just changed, so this call must come before
            // the next calculation.
            broadphase.ForgetClassRules();
        }
        if (step == 80) {
            // Spread along x from now on: the sweep must follow.
            for (Box& box : boxes) Move(box, {Uniform(-40, 40), 0, 0});
        }
        for (Box& box : boxes) {
            btVector3 by(0, 0, -0.2f);  // the track
            if (rng.Below(4) == 0)
                by += btVector3(Uniform(-0.5f, 0.5f), Uniform(-0.2f, 0.2f), Uniform(-1, 1));
            Move(box, by);
        }
        // One box is swapped for a new one, so the count stays at 60. The removed box's pairs must
        // be gone from the cache by the comparison below.
        if (step % 5 == 0) {
            Remove(rng.Below(static_cast<uint32_t>(boxes.size())));
            Add(Somewhere(3, 30), SomeSize());
        }
        broadphase.calculateOverlappingPairs(nullptr);
        const Ids expected = Expected();
        largest = std::max(largest, expected.size());
        ASSERT_EQ(InCache(), expected);
    }
    // Without this, a scene in which nothing overlaps would pass by comparing empty sets.
    EXPECT_GT(largest, 10u) << "the scene should keep a good number of pairs";
}

// No pairs are calculated before the query, so it must find boxes that have only been added.
TEST_F(ClassBroadphaseTest, QueriesSeeEveryBoxTheyTouch) {
    for (int i = 0; i < 40; ++i) Add(Somewhere(5, 20), SomeSize());
    struct Collect : btBroadphaseAabbCallback {
        std::set<int> ids;
        bool process(const btBroadphaseProxy* proxy) override {
            ids.insert(proxy->m_uniqueId);
            return true;
        }
    };
    const btVector3 lo(-2, -0.5f, -4), hi(1, 0.5f, 6);
    Collect touched;
    broadphase.aabbTest(lo, hi, touched);
    std::set<int> expected;
    for (const Box& box : boxes) {
        if (TestAabbAgainstAabb2(lo, hi, box.lo, box.hi)) expected.insert(box.proxy->m_uniqueId);
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(touched.ids, expected);

    // Starts from the first box and widens to the smallest box around them all; the broadphase
    // must report exactly these floats.
    btVector3 unionLo = boxes[0].lo, unionHi = boxes[0].hi;
    for (const Box& box : boxes) {
        unionLo.setMin(box.lo);
        unionHi.setMax(box.hi);
    }
    btVector3 allLo, allHi;
    broadphase.getBroadphaseAabb(allLo, allHi);
    EXPECT_EQ(allLo, unionLo);
    EXPECT_EQ(allHi, unionHi);
}

}  // namespace
}  // namespace tb::testing
