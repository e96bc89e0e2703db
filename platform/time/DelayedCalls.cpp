/*
 * Keeps a list of named operations to call on components and runs those that have fallen due.
 * Schedule appends, Cancel and CancelAll only flag entries, and Run picks due calls one at a time
 * and removes flagged or orphaned entries at its end. Because of that, operations may schedule and
 * cancel freely while Run is working.
 */
#include "platform/time/DelayedCalls.h"

#include <algorithm>

#include "platform/core/Invariant.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/UnknownNames.h"

namespace tb {

void DelayedCalls::Schedule(Component& target, std::string_view operation, double due, float interval) {
    // Said where it is asked for; the call is still queued, so IsInvoking answers as written.
    if (!target.type().FindOperation(operation)) {
        ReportUnknownOperation(target.type().name, operation,
                               [&] { return "Invoke on " + target.gameObject()->Path(); });
    }
    // The target is stored twice: as a handle that tells whether the component still exists, and
    // as a bare pointer that is only compared. The order number breaks ties between equal due
    // times.
    calls_.push_back({&target, &target, std::string(operation), due, interval, nextOrder_++});
}

void DelayedCalls::Cancel(const Component& target, std::string_view operation) {
    // Entries are flagged, not erased, so size() still counts them until the next Run has cleaned
    // up.
    for (auto& c : calls_) {
        if (c.owner == &target && c.operation == operation) c.cancelled = true;
    }
}

void DelayedCalls::CancelAll(const Component& target) {
    for (auto& c : calls_) {
        if (c.owner == &target) c.cancelled = true;
    }
}

bool DelayedCalls::IsPending(const Component& target, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == &target && c.operation == operation && c.target;
    });
}

bool DelayedCalls::IsPending(const Component& target) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == &target && c.target; });
}

void DelayedCalls::Run(double now) {
    // A repeating call whose interval is shorter than the frame catches up, but never spins forever.
    constexpr int kMaxRounds = 1000;
    std::string culprit;  // in the last round: the call that ran
    int round = 0;
    // Each round scans the whole list again for the earliest due call, since the previous one may
    // have changed it. With now at 1.0, a call due at 0.25 that repeats every 0.25 runs four
    // times, for 0.25, 0.5, 0.75 and 1.0, and is left due at 1.25.
    for (; round < kMaxRounds; ++round) {
        const Call* next = nullptr;
        size_t nextIndex = 0;
        for (size_t i = 0; i < calls_.size(); ++i) {
            const Call& c = calls_[i];
            if (c.cancelled || c.due > now) continue;
            if (!next || c.due < next->due || (c.due == next->due && c.order < next->order)) {
                next = &c;
                nextIndex = i;
            }
        }
        if (!next) break;
        Call& call = calls_[nextIndex];
        Component* target = call.target.Get();
        if (!target) {
            call.cancelled = true;
            continue;
        }
        // Copied because the operation may schedule another call, which can reallocate the vector
        // and destroy the original string.
        std::string operation = call.operation;
        // The entry is updated before the operation runs, so a Cancel from inside it also stops
        // the repeats. Adding the interval to due rather than to now keeps late frames from
        // shifting the schedule, and the new order number places it behind calls already waiting
        // for the same time.
        if (call.interval > 0) {
            call.due += call.interval;
            call.order = nextOrder_++;
        } else {
            call.cancelled = true;
        }
        // The description is built only in the last permitted round, which spares the string work
        // in normal frames, and before the call, while the target is known to exist.
        if (round == kMaxRounds - 1)
            culprit = target->type().name + "." + operation + " on " + target->gameObject()->Path();
        // The call may schedule or cancel others, so `call` is not touched after this.
        target->type().Call(*target, operation);
    }
    // Reaching the limit is not enough to complain: exactly 1000 due calls use up every round and
    // leave nothing waiting, so the list is checked for one still due.
    if (round == kMaxRounds) [[unlikely]] {
        const bool stillDue = std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
            return !c.cancelled && c.due <= now && c.target;
        });
        TB_CHECK_MSG(!stillDue,
                     "delayed calls kept falling due in one frame: after " + std::to_string(kMaxRounds) +
                         " calls the last was " + culprit +
                         ", and the rest wait for the next frame; give a repeating call an interval of "
                         "at least a frame, and never Invoke an operation again at once from itself");
    }
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled || !c.target; }),
        calls_.end());
}

}  // namespace tb
