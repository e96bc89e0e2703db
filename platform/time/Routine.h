#pragma once
// Resumable routines written as C++20 coroutines:
//
//     Routine PageLoading::LoadAll() {
//         co_await WaitSeconds(0.5f);
//         co_await WaitUntil([this] { return ready; });
//     }
//     StartRoutine(LoadAll());
//
// A routine runs at once up to its first wait, then resumes in the routine phase of the frame in
// which its wait is over. Awaiting another Routine runs it inside this one.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace tb {

using RoutineId = uint64_t;

class Routine {
public:
    struct promise_type {
        std::function<bool()> ready;  // the wake condition of the current wait
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Release();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // True when the current wait is over (or it has not started yet).
    bool ready() const {
        if (done()) return false;
        auto& r = handle_.promise().ready;
        return !r || r();
    }
    // Runs up to the next wait or to the end.
    void Resume() {
        if (done()) return;
        handle_.promise().ready = nullptr;
        handle_.resume();
    }

    struct Awaiter;
    friend Awaiter operator co_await(Routine&& r);

private:
    void Release() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

// Lets one routine await another: the child runs inside the parent and stops with it.
struct Routine::Awaiter {
    Routine child;
    bool await_ready() {
        child.Resume();
        return child.done();
    }
    template <class P>
    void await_suspend(std::coroutine_handle<P> parent) {
        Routine* c = &child;
        parent.promise().ready = [c] {
            if (c->ready()) c->Resume();
            return c->done();
        };
    }
    void await_resume() noexcept {}
};

inline Routine::Awaiter operator co_await(Routine&& r) { return Routine::Awaiter{std::move(r)}; }

// A wait whose end is told by a condition; the building block of every other wait.
struct WaitCondition {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        h.promise().ready = std::move(condition);
    }
    void await_resume() const noexcept {}
};

// Waits this many seconds of scaled time: frozen while the time scale is 0.
WaitCondition WaitSeconds(float seconds);
// Waits this many seconds of unscaled time: dialogs shown during the pause use it.
WaitCondition WaitSecondsRealtime(float seconds);
WaitCondition WaitUntil(std::function<bool()> condition);
WaitCondition NextFrame();

}  // namespace tb
