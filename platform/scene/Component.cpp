/*
 * Forwards a component's requests to the object that owns it and to that object's engine, which
 * holds the delayed calls and runs the routines. The methods reach both through owner_, which must
 * be set before they are used. The component itself keeps only flags such as enabled_, whose
 * changes SetEnabled reports to the engine.
 */
#include "platform/scene/Component.h"

#include "platform/core/Invariant.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
const std::string& Component::name() const { return owner_->name; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // enabled_ is already set here, so isActiveAndEnabled works from the new value while the
    // engine reacts; a template only stores the flag.
    if (!owner_->isTemplate()) engine().OnComponentEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && !owner_->isDestroying() && owner_->activeInHierarchy();
}

void Component::Invoke(std::string_view operation, float delay) {
    TB_FAIL_COND_MSG(!engine().OnMainThread(),
                     "Invoke(\"" + std::string(operation) + "\") on " + type().name +
                         " off the main thread, refused; schedule it from the main thread");
    // Schedule takes an absolute time: at time 12 a delay of 2 is passed as 14, and the interval
    // of 0 stands for a single call.
    engine().delayedCalls().Schedule(*this, operation, Time::time() + delay, 0);
}

void Component::InvokeRepeating(std::string_view operation, float firstDelay, float interval) {
    TB_FAIL_COND_MSG(!engine().OnMainThread(),
                     "InvokeRepeating(\"" + std::string(operation) + "\") on " + type().name +
                         " off the main thread, refused; schedule it from the main thread");
    if (interval <= 0) {
        // Only logs: the call is still scheduled below, with the interval as given.
        Log::Error("InvokeRepeating: " + type().name + "." + std::string(operation) +
                   " needs an interval above 0; called once instead");
    }
    engine().delayedCalls().Schedule(*this, operation, Time::time() + firstDelay, interval);
}

void Component::CancelInvoke(std::string_view operation) { engine().delayedCalls().Cancel(*this, operation); }
void Component::CancelInvoke() { engine().delayedCalls().CancelAll(*this); }
bool Component::IsInvoking(std::string_view operation) const {
    return engine().delayedCalls().IsPending(*this, operation);
}
bool Component::IsInvoking() const { return engine().delayedCalls().IsPending(*this); }

RoutineId Component::StartRoutine(Routine routine) {
    return engine().StartRoutine(*this, std::move(routine));
}
// Passes the id alone, with no reference to this component, unlike StopAllRoutines.
void Component::StopRoutine(RoutineId id) { engine().StopRoutine(id); }
void Component::StopAllRoutines() { engine().StopRoutines(*this); }

}  // namespace tb
