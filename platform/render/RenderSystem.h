#pragma once
// The renderer: draws every enabled camera of the engine in depth order (opaque batches, sky,
// blended batches and particles), then the interface on top, into the current GL ES 3 context's
// default framebuffer of engine.screen's size. It needs that context to be current when created
// and whenever the engine renders; the window module provides one, on screen or offscreen.

#include <epoxy/gl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuCache.h"
#include "platform/render/InterfaceBatch.h"
#include "platform/render/RenderStats.h"

namespace tb {

class Engine;
class Camera;

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    // False when the GPU lacked what the renderer needs (logged); nothing is drawn then.
    bool ok() const { return ok_; }
    // Off: frames are stepped without being drawn (a replay playing what comes before the part shown).
    void SetDrawing(bool drawing) { drawing_ = drawing; }

    void Render() override;

    // Writes a PNG of this frame once it is drawn (the automation script's screenshot).
    void RequestScreenshot(std::string file);
    // The screen as last drawn, rows from the bottom up.
    std::vector<uint8_t> ReadScreen(int& width, int& height) const;
    // The same into a buffer kept by the caller, alpha as the window has it (frames read again and
    // again: the run video).
    void ReadScreenInto(std::vector<uint8_t>& px, int& width, int& height) const;
    // Waits until everything drawn so far is on the screen.
    void FinishDrawing() const;
    // The window calls these around its swap, so that at most one frame is ever queued in the
    // driver: before a swap it waits until the frame before is drawn, after it marks this one. With
    // vertical sync off (and under software GL) frames otherwise pile up in the driver, costing
    // memory, and frame times measured are not the frames' real cost.
    void BeforeSwap();
    void AfterSwap();
    bool WriteScreenshot(const std::string& file) const;

    // Draws on top of every camera, in the order added (the interface layer plugs in here).
    using Overlay = std::function<void(InterfaceBatch&)>;
    void AddOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }
    // Runs once the whole frame is drawn, with the frame still in the default framebuffer (readers
    // of the picture: the run video).
    void AddAfterFrame(std::function<void()> reader) { afterFrame_.push_back(std::move(reader)); }

    const RenderStats& stats() const { return stats_; }
    GpuCache& cache() { return *cache_; }

private:
    void DrawCamera(const Camera& camera);
    void DrawSky(const Camera& camera, const Mat4& projection);
    // `sky`, when set, draws the sky after the opaque batches and before the rest.
    void DrawBatches(const CameraView& view, const std::function<void()>& sky);
    void ApplyMaterial(const Material& material, GlProgram& program);

    Engine& engine_;
    bool ok_ = false;
    bool drawing_ = true;
    std::unique_ptr<GpuCache> cache_;
    GlProgram standard_;  // surfaces with a texture
    GlProgram plain_;     // and without
    GlProgram sky_;
    InterfaceBatch interface_;
    GLuint instanceBuffer_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
    GLuint emptyVao_ = 0;
    std::shared_ptr<Texture> white_;
    DrawList list_;
    RenderStats stats_;
    std::vector<Overlay> overlays_;
    std::vector<std::function<void()>> afterFrame_;
    std::vector<std::string> pendingScreenshots_;
    int64_t frame_ = 0;
    GLsync inFlight_ = nullptr;  // the frame last swapped, until it is drawn
};

}  // namespace tb
