#pragma once
// The generated meshes scene data names directly: "cube", "sphere", "cylinder", "capsule",
// "plane", "quad" and "wedge". All are centred on the origin and one unit across, except the
// plane (10 × 10, facing up, as ground) and the quad (1 × 1, facing −z, towards a camera behind it).

#include <string_view>

#include "platform/render/Mesh.h"

namespace tb::MeshPrimitives {

Mesh Cube();
Mesh Sphere(int segments = 24, int rings = 16);
Mesh Cylinder(int segments = 24);                // height 2, radius 0.5, along y
Mesh Capsule(int segments = 24, int rings = 8);  // height 2, radius 0.5, along y
Mesh Plane();
Mesh Quad();
// A ramp: the bottom face 1 × 1, rising from y = -0.5 at z = -0.5 to y = +0.5 at z = +0.5.
Mesh Wedge();

// The primitive of that name, or an empty mesh with `found` false.
Mesh ByName(std::string_view name, bool& found);

}  // namespace tb::MeshPrimitives
