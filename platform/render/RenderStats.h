#pragma once
// What the last frame cost the GPU side, for the benchmark and the frame-rate overlay.

namespace tb {

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
};

}  // namespace tb
