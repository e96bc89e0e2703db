#pragma once
// Delayed calls of an operation by name on a component, in scaled time. Scheduling one name twice
// queues two calls; calls that fall due in the same frame run in the order of their due time, then
// of scheduling.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Handle.h"

namespace tb {

class Component;

class DelayedCalls {
public:
    void Schedule(Component& target, std::string_view operation, double due, float interval);
    void Cancel(const Component& target, std::string_view operation);
    void CancelAll(const Component& target);
    bool IsPending(const Component& target, std::string_view operation) const;
    bool IsPending(const Component& target) const;
    // Runs every call due at `now` (repeating ones catch up); calls whose component is gone are
    // dropped.
    void Run(double now);
    size_t size() const { return calls_.size(); }

private:
    struct Call {
        Handle<Component> target;
        const Component* owner;  // identity only, for cancelling
        std::string operation;
        double due;
        float interval;  // <= 0: once
        uint64_t order;
        bool cancelled = false;
    };
    std::vector<Call> calls_;
    uint64_t nextOrder_ = 0;
};

}  // namespace tb
