#pragma once
// The GLSL ES 3.00 sources of the renderer's programs.

#include <string>

namespace tb::Shaders {

// Meshes and particles: per-instance model and normal matrices, one directional light plus
// ambient computed per vertex (the art is flat-shaded), linear fog by view depth, and the curved
// world's bend applied in view space.
// Textured, or for surfaces without a texture (most of the world) with the fog folded into the
// vertex colour: software GL pays per pixel for every texture read and every varying.
std::string StandardVertex(bool textured);
std::string StandardFragment(bool textured);
// The sky: a full-screen triangle behind everything, a gradient or a panorama turned by _Rotation.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The interface: screen-space quads with a texture, a tint and an optional alpha-only texture.
extern const char* const kInterfaceVertex;
// With a chain over `slots` textures (1 to 8), the slot given per vertex.
std::string InterfaceFragment(int slots);

}  // namespace tb::Shaders
