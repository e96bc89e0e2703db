/*
 * Turns each step's list of touching pairs into enter, stay and exit hooks. Update merges the new
 * list with the stored pairs, both ordered by key, and queues events that hold copies of the
 * pairs; EndPairsOf queues exits between steps. Nothing reaches a component until Deliver runs.
 * Since hooks can destroy objects or end pairs while it runs, events hold handles, and each enter
 * or stay is checked against the live pairs before it is sent.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace tb {

namespace {

// Active and not going away, judged from the objects' own flags: while an object is being
// deactivated its hooks run before its active-in-hierarchy flag drops, and a hook delivered then
// must not reach it.
bool Reachable(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (!o->activeSelf() || o->isDestroying()) return false;
    }
    return true;
}

// Moves the old handle over if it still resolves to `now`, and makes a new one otherwise. `old`
// may be left moved from, so its pair must not be used for an event afterwards.
template <class T>
void Carry(Handle<T>& to, Handle<T>& old, T* now) {
    if (old.Get() == now)
        to = std::move(old);
    else
        to = now;
}

}  // namespace

void ContactTracker::Update(std::vector<PairContact>& now) {
    // The merge below walks both lists once and needs them in ascending key order. Sorting also
    // makes serials and hooks independent of the order in which the pairs were reported.
    std::sort(now.begin(), now.end(),
              [](const PairContact& x, const PairContact& y) { return x.key < y.key; });
    std::vector<Pair>& next = next_;
    next.clear();
    next.reserve(now.size());
    ended_.clear();
    began_.clear();
    goingOn_.clear();

    size_t i = 0;
    for (PairContact& c : now) {
        while (i < pairs_.size() && pairs_[i].key < c.key) ended_.push_back(&pairs_[i++]);
        // A collider that turned into a trigger, or back, ends one kind of pair and begins the other.
        if (i < pairs_.size() && pairs_[i].key == c.key && pairs_[i].trigger != c.trigger)
            ended_.push_back(&pairs_[i++]);
        next.emplace_back();
        Pair& p = next.back();
        // With old keys 1 and 3 and new keys 2 and 3, key 1 has gone to `ended_`, 2 goes to
        // `began_`, and 3 matches here and goes to `goingOn_`.
        if (i < pairs_.size() && pairs_[i].key == c.key) {
            // Handles still naming the same objects carry over rather than being made again.
            Pair& old = pairs_[i++];
            // Keeping the serial lets events still queued for this pair pass the check in
            // DeliverOne.
            p.serial = old.serial;
            Carry(p.a, old.a, c.a);
            Carry(p.b, old.b, c.b);
            Carry(p.bodyA, old.bodyA, c.bodyA);
            Carry(p.bodyB, old.bodyB, c.bodyB);
            // Together with the swap after this branch, this hands the old pair's buffer back to
            // the caller's entry, to be filled again at the next step.
            p.contacts.swap(old.contacts);
            goingOn_.push_back(next.size() - 1);
        } else {
            p.serial = nextSerial_++;
            p.a = c.a;
            p.b = c.b;
            p.bodyA = c.bodyA;
            p.bodyB = c.bodyB;
            began_.push_back(next.size() - 1);
        }
        p.key = c.key;
        p.trigger = c.trigger;
        p.contacts.swap(c.contacts);
        p.relativeVelocity = c.relativeVelocity;
    }
    while (i < pairs_.size()) ended_.push_back(&pairs_[i++]);

    // Exits go first, then enters, then stays, each group in key order. This must come before the
    // swap, because the indices in `began_` and `goingOn_` refer to `next`.
    for (const Pair* p : ended_) Queue(Phase::exit, *p);
    for (size_t k : began_) Queue(Phase::enter, next[k]);
    for (size_t k : goingOn_) Queue(Phase::stay, next[k]);
    pairs_.swap(next);
}

// Queues the exits while the pairs still exist, then erases them without disturbing the key order
// that FindPair's binary search needs. An enter or stay still waiting for such a pair is dropped
// on delivery, as its key is no longer found.
void ContactTracker::EndPairsOf(uint32_t colliderId) {
    auto involves = [colliderId](const Pair& p) {
        // PairKey puts the lower id in the upper 32 bits, so the collider can be in either half.
        // Ids 7 and 3 make a key with 3 above and 7 below.
        return static_cast<uint32_t>(p.key >> 32) == colliderId || static_cast<uint32_t>(p.key) == colliderId;
    };
    for (const Pair& p : pairs_) {
        if (involves(p)) Queue(Phase::exit, p);
    }
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), involves), pairs_.end());
}

const ContactTracker::Pair* ContactTracker::FindPair(uint64_t key) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

void ContactTracker::Queue(Phase phase, const Pair& pair) { queue_.push_back({phase, pair}); }

void ContactTracker::Deliver() {
    if (delivering_) return;
    delivering_ = true;
    // Hooks may queue more (a hook that hides an object ends its pairs); they run in turn.
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Moved out rather than referenced, because a hook that queues an event can make `queue_`
        // reallocate. The loop reads the size again each time, so such events are delivered in
        // this same run.
        Event e = std::move(queue_[i]);
        DeliverOne(e);
    }
    queue_.clear();
    delivering_ = false;
}

void ContactTracker::DeliverOne(const Event& e) {
    if (e.phase != Phase::exit) {
        // A hook earlier in this delivery may have ended the pair; its enter or stay is stale.
        const Pair* live = FindPair(e.pair.key);
        // The key alone is not enough: if the pair ended and the same colliders touched again, the
        // key is back but with a new serial, and the older event must not be sent.
        if (!live || live->serial != e.pair.serial) return;
    }
    DeliverSide(e, true);
    DeliverSide(e, false);
}

void ContactTracker::DeliverSide(const Event& e, bool sideA) {
    const Pair& p = e.pair;
    const Handle<Collider>& selfHandle = sideA ? p.a : p.b;
    const Handle<Collider>& otherHandle = sideA ? p.b : p.a;
    const Handle<Rigidbody>& selfBody = sideA ? p.bodyA : p.bodyB;
    const Handle<Rigidbody>& otherBody = sideA ? p.bodyB : p.bodyA;
    Collider* self = selfHandle.Get();
    // Both colliders must still exist, even for an exit, since the hooks receive the other one by
    // reference.
    if (!self || !otherHandle) return;

    // The collider's own object hears first, then its body's object if that is a different one, so
    // a body on the same object is not told twice.
    Handle<GameObject> receivers[2] = {self->gameObject(), nullptr};
    if (Rigidbody* body = selfBody.Get(); body && body->gameObject() != self->gameObject()) {
        receivers[1] = body->gameObject();
    }

    Collision collision;
    if (!p.trigger) {
        collision.contacts = p.contacts;
        collision.relativeVelocity = p.relativeVelocity;
        if (!sideA) {
            // Contacts are stored as `a` sees them. For `b`, the normals, the collider roles and
            // the relative velocity are all turned round, in this event's copy only.
            for (ContactPoint& c : collision.contacts) {
                c.normal = -c.normal;
                std::swap(c.thisCollider, c.otherCollider);
            }
            collision.relativeVelocity = -collision.relativeVelocity;
        }
    }

    for (const Handle<GameObject>& r : receivers) {
        GameObject* object = r.Get();
        if (!object || !object->activeInHierarchy() || !Reachable(*object)) continue;
        // Deliveries never nest (see Deliver), so one list serves them all.
        std::vector<Handle<Component>>& components = components_;
        components.clear();
        // A snapshot of handles, because a hook may add or destroy components while the loop runs.
        for (const auto& c : object->components()) components.emplace_back(c.get());
        for (const Handle<Component>& h : components) {
            Component* c = h.Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            // An earlier hook may have destroyed either collider or the other body.
            Collider* me = selfHandle.Get();
            Collider* other = otherHandle.Get();
            if (!me || !other) return;
            if (p.trigger) {
                switch (e.phase) {
                    case Phase::enter:
                        c->OnTriggerEnter(*other);
                        break;
                    case Phase::stay:
                        c->OnTriggerStay(*other);
                        break;
                    case Phase::exit:
                        c->OnTriggerExit(*other);
                        break;
                }
                continue;
            }
            collision.gameObject = other->gameObject();
            collision.collider = other;
            collision.rigidbody = otherBody.Get();
            collision.thisCollider = me;
            switch (e.phase) {
                case Phase::enter:
                    c->OnCollisionEnter(collision);
                    break;
                case Phase::stay:
                    c->OnCollisionStay(collision);
                    break;
                case Phase::exit:
                    c->OnCollisionExit(collision);
                    break;
            }
        }
    }
}

}  // namespace tb
