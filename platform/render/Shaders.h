#pragma once
// The GLSL ES 3.00 sources of the renderer's programs.

namespace tb::Shaders {

// Meshes and particles: per-instance model and normal matrices, one directional light plus
// ambient computed per vertex (the art is flat-shaded), linear fog by view depth, and the curved
// world's bend applied in view space.
extern const char* const kStandardVertex;
extern const char* const kStandardFragment;
// The sky: a full-screen triangle behind everything, a gradient or a panorama turned by _Rotation.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The interface: screen-space quads with a texture, a tint and an optional alpha-only texture.
extern const char* const kInterfaceVertex;
extern const char* const kInterfaceFragment;

}  // namespace tb::Shaders
