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

    // Real seconds of one frame the builder may spend on pieces, at least one piece a step; 0 (the
    // default) builds exactly one piece per physics step, the same frames on every machine, as
    // headless, recorded and replayed sessions need. The windowed game on the real clock sets it,
    // so that the pools are built as fast as its frames allow.
    static inline double frameBudgetSeconds = 0;
};

}  // namespace tb
