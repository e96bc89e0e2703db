#pragma once
// The backends that plug into the frame loop: physics, input sources, rendering, audio. Each
// overrides only the phases it takes part in; the engine calls them in the order they were added.

namespace tb {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After the fixed updates of one fixed step: step the simulation, then call the contact and
    // trigger hooks.
    virtual void FixedStep(float /*dt*/) {}
    // Once a frame before the updates: feed touches and keys into the input state.
    virtual void PollInput() {}
    // Once a frame after everything else.
    virtual void Render() {}
};

}  // namespace tb
