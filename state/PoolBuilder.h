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
    // Pieces one physics step builds when there is no frame budget: 1 by default, one piece a step;
    // the windowed game builds them all in its first step (kAllPieces), so that its menu does not
    // wait the best part of a second for the bar. A count, not a time, so that the session still
    // plays back frame for frame: a replay carries it and plays with the pace it was recorded with.
    static inline int piecesPerStep = 1;
    static constexpr int kAllPieces = 1 << 20;
};

}  // namespace tb
