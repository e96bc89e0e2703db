#pragma once
// What the loading screen needs from the builder of the track-chunk pool that sits on its
// `poolTerrains` object: a start, and how far the building has come.

namespace tb {

class PoolBuilder {
public:
    virtual ~PoolBuilder() = default;
    // Starts building; the builder then works on its own (one piece per physics step).
    virtual void CallStart() = 0;
    // The share built so far, 0 to 1.
    virtual float GetPercent() const = 0;
};

}  // namespace tb
