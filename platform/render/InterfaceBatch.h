#pragma once
// Draws the interface: textured, tinted triangles in screen pixels (origin bottom left), in the
// order given. Up to kSlots different textures share one draw call; a new clip rectangle starts
// another.

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderStats.h"
#include "platform/render/Texture.h"

namespace tb {

class GpuCache;

struct InterfaceVertex {
    Vec2 position;
    Vec2 uv;
    std::array<uint8_t, 4> color{255, 255, 255, 255};
    float slot = 0;  // which of the batch's textures; set by the batch
};

struct ClipRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClipRect&) const = default;
};

class InterfaceBatch {
public:
    InterfaceBatch() = default;
    ~InterfaceBatch();
    InterfaceBatch(const InterfaceBatch&) = delete;
    InterfaceBatch& operator=(const InterfaceBatch&) = delete;

    bool Init();
    void Begin(GpuCache& cache, int screenWidth, int screenHeight, RenderStats& stats);
    // An axis-aligned quad from `p0` (bottom left) to `p1` with the texture's `uv0`..`uv1`.
    void Quad(const Texture* texture, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color tint);
    // Four corners counter-clockwise from the bottom left, for rotated or cut elements.
    void Quad(const Texture* texture, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
              Color tint);
    // Triangles, three vertices each (an interface element's mesh).
    void Triangles(const Texture* texture, const std::vector<InterfaceVertex>& vertices);
    // A fan around `vertices[0]`, for radial fills.
    void Fan(const Texture* texture, const std::vector<InterfaceVertex>& vertices);
    // Later drawing is cut to this rectangle of the screen (nullopt: the whole screen).
    void SetClip(std::optional<ClipRect> clip);
    void End();

    static std::array<uint8_t, 4> ToBytes(Color c);
    // Software GL runs every branch of the shader's texture chain for every pixel, so there one
    // texture a draw call is fastest by far (a page of 24 buttons: 28 ms a frame against 49 with 8);
    // up to 8 are supported, for GPUs on which draw calls cost more than pixels.
    static constexpr int kSlots = 1;

private:
    // The slot of `texture` in the current batch, flushing first when every slot is taken.
    float Use(const Texture* texture);
    void Flush();

    // Programs for batches of up to 1, 2, 4 and 8 textures.
    std::array<GlProgram, 4> programs_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLuint white_ = 0;
    GpuCache* cache_ = nullptr;
    RenderStats* stats_ = nullptr;
    int width_ = 0, height_ = 0;
    std::vector<const Texture*> textures_;  // null: plain colour
    std::optional<ClipRect> clip_;
    std::vector<InterfaceVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace tb
