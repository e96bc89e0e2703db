#pragma once
// Which pairs of colliders touch, step after step, and the hooks that follow from it. The world
// reports what touches after each step; the tracker compares it with the step before, queues the
// enter, stay and exit hooks in a fixed order and delivers them. A collider that leaves ends its
// pairs at once.

#include <cstdint>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/scene/Handle.h"

namespace tb {

class Collider;
class Component;
class Rigidbody;

// One touching pair after a step: `a` came into the world before `b`.
struct PairContact {
    uint64_t key = 0;  // PairKey(a's id, b's id)
    Collider* a = nullptr;
    Collider* b = nullptr;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // as `a` sees them
    Vec3 relativeVelocity;               // of `a`'s body relative to `b`'s
};

inline uint64_t PairKey(uint32_t idA, uint32_t idB) {
    return idA < idB ? (uint64_t{idA} << 32) | idB : (uint64_t{idB} << 32) | idA;
}

class ContactTracker {
public:
    // `now`: the pairs touching after this step, each key once, in any order. Its entries are
    // left in some valid state, with their storage, for the next step to fill again.
    void Update(std::vector<PairContact>& now);
    // The collider with this id left the world: its pairs end.
    void EndPairsOf(uint32_t colliderId);
    // Delivers the queued hooks, unless a delivery is already running further up the stack (it
    // picks them up).
    void Deliver();

    int pairCount() const { return static_cast<int>(pairs_.size()); }
    // Calls fn(Collider&) for every live collider touching the one with this id.
    template <class Fn>
    void ForEachPartner(uint32_t colliderId, Fn&& fn) const {
        for (const Pair& p : pairs_) {
            bool first = static_cast<uint32_t>(p.key >> 32) == colliderId;
            if (!first && static_cast<uint32_t>(p.key) != colliderId) continue;
            if (Collider* other = (first ? p.b : p.a).Get()) fn(*other);
        }
    }

private:
    struct Pair {
        uint64_t key = 0;
        uint64_t serial = 0;  // tells a pair from a later one of the same colliders
        Handle<Collider> a, b;
        Handle<Rigidbody> bodyA, bodyB;
        bool trigger = false;
        std::vector<ContactPoint> contacts;
        Vec3 relativeVelocity;
    };
    enum class Phase { enter, stay, exit };
    struct Event {
        Phase phase;
        Pair pair;
    };

    const Pair* FindPair(uint64_t key) const;
    void Queue(Phase phase, const Pair& pair);
    void DeliverOne(const Event& e);
    void DeliverSide(const Event& e, bool sideA);

    std::vector<Pair> pairs_;  // by key
    // Kept between steps so that a step allocates nothing once the world has settled.
    std::vector<Pair> next_;
    std::vector<const Pair*> ended_;
    std::vector<size_t> began_, goingOn_;
    std::vector<Event> queue_;
    std::vector<Handle<Component>> components_;  // of the object a hook goes to
    uint64_t nextSerial_ = 1;
    bool delivering_ = false;
};

}  // namespace tb
