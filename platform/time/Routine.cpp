/*
 * Provides the basic waits for routines, each a condition that Routine::ready() polls.
 */
#include "platform/time/Routine.h"

#include "platform/core/Log.h"
#include "platform/time/Time.h"

namespace tb {

void Routine::promise_type::unhandled_exception() noexcept {
    // No operation throws to its caller; a routine that does simply ends.
    Log::Error("routine ended by an unexpected exception");
}

WaitCondition WaitSeconds(float seconds) {
    // The deadline is fixed when the wait is created, not when it is awaited.
    double until = Time::time() + seconds;
    return {[until] { return Time::time() >= until; }};
}

WaitCondition WaitSecondsRealtime(float seconds) {
    double until = Time::unscaledTime() + seconds;
    return {[until] { return Time::unscaledTime() >= until; }};
}

WaitCondition WaitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

WaitCondition NextFrame() {
    int64_t frame = Time::frameCount();
    // Strictly greater, so a wait made in frame 7 ends in frame 8 at the earliest.
    return {[frame] { return Time::frameCount() > frame; }};
}

}  // namespace tb
