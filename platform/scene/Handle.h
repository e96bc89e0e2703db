#pragma once
// Weak references to scene objects and components. A handle reads as null once its target has
// been destroyed, so game code can keep references across frames without owning anything.

#include <cstddef>
#include <memory>
#include <type_traits>

namespace tb {

class Object;

// Shared between a live object and every handle to it; the object clears it when it dies.
struct Lifeline {
    Object* target = nullptr;
};

// Common base of game objects and components: the thing a handle can point at.
class Object {
public:
    Object() : lifeline_(std::make_shared<Lifeline>(Lifeline{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { lifeline_->target = nullptr; }

    const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }
    // Marks the object dead for every handle while its memory is still valid.
    void SeverLifeline() { lifeline_->target = nullptr; }

private:
    std::shared_ptr<Lifeline> lifeline_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {  // NOLINT(google-explicit-constructor): handles stand in for pointers
        if (target) line_ = static_cast<const Object*>(target)->lifeline();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const {
        if (!line_ || !line_->target) return nullptr;
        return static_cast<T*>(line_->target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { line_.reset(); }

private:
    std::shared_ptr<Lifeline> line_;
};

}  // namespace tb
