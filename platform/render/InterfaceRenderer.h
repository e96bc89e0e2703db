#pragma once
// Draws the interface layer's elements (platform/ui) on top of the cameras: images as the triangles
// Image::BuildMesh makes, texts line by line and run by run from the text rasterizer, both through
// the elements' mesh modifiers and cut to their clip rectangles. Right-to-left lines place their
// runs from the right end.

namespace tb {

class Engine;
class RenderSystem;

class InterfaceRenderer {
public:
    // Adds the interface to `renderer`'s overlays and gives the layout the real fonts' widths.
    static void Install(Engine& engine, RenderSystem& renderer);
};

}  // namespace tb
