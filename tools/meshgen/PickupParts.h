#pragma once
// Small helpers the pick-up and power-up builders share.

#include <string>

#include "tools/meshgen/Model.h"

namespace tb::meshgen {

// Outlines drawn in the xz plane instead of xy (decals on top of a deck, a lid).
inline const Affine kOnTop{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {}};

// Copies a finished mesh into a part of the model, centred on the origin.
inline void Centre(MeshBuilder& m, Model& model, const std::string& part) {
    Vec3 lo, hi;
    m.Bounds(lo, hi);
    Placed at(model.PartMesh(part), Affine::Translate((lo + hi) * -0.5f));
    model.PartMesh(part).Append(m);
}

}  // namespace tb::meshgen
