#pragma once
// A number no other object of the process shares, renewed on copy, so GPU copies can be keyed by
// it without being fooled by an address reused after a free.

#include <atomic>
#include <cstdint>

namespace tb {

class UniqueId {
public:
    UniqueId() : value_(Next()) {}
    UniqueId(const UniqueId&) : value_(Next()) {}
    UniqueId& operator=(const UniqueId&) {
        value_ = Next();
        return *this;
    }
    uint64_t value() const { return value_; }

private:
    static uint64_t Next() {
        static std::atomic<uint64_t> counter{1};
        return counter.fetch_add(1, std::memory_order_relaxed);
    }
    uint64_t value_;
};

}  // namespace tb
