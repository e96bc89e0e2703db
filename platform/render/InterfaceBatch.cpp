/*
 * Collects tinted triangles in memory and sends them to OpenGL in as few draw calls as their order
 * allows. Begin sets the GL state, the drawing methods append to shared vertex and index lists,
 * and Flush uploads, draws and empties those lists. Use hands out texture slots and may itself
 * flush, so callers take their base index after it. Init has to succeed first, and drawing belongs
 * between Begin and End, since the cache pointer is set just for that span.
 */
#include "platform/render/InterfaceBatch.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/render/GpuCache.h"
#include "platform/render/Shaders.h"

namespace tb {

InterfaceBatch::~InterfaceBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (white_) glDeleteTextures(1, &white_);
}

bool InterfaceBatch::Init() {
    // Builds just the programs Flush can pick: with kSlots at 1 that is programs_[0] alone, with 4
    // it would be the ones for 1, 2 and 4 textures.
    for (size_t i = 0; i < programs_.size() && (1 << i) <= kSlots; ++i) {
        std::string fragment = Shaders::InterfaceFragment(1 << i);
        if (!programs_[i].Build("interface", Shaders::kInterfaceVertex, fragment.c_str())) return false;
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The element buffer binding is stored in the vertex array, so this has to come after the
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(InterfaceVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(InterfaceVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(InterfaceVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: the shader reads byte 255 as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(InterfaceVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(InterfaceVertex, slot)));
    glBindVertexArray(0);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
std::array<uint8_t, 4> InterfaceBatch::ToBytes(Color c) {
    auto b = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void InterfaceBatch::Begin(GpuCache& cache, int screenWidth, int screenHeight, RenderStats& stats) {
    cache_ = &cache;
    stats_ = &stats;
    width_ = screenWidth;
    height_ = screenHeight;
    // Geometry left over from an earlier frame is dropped here, not drawn.
    textures_.clear();
    clip_.reset();
    vertices_.clear();
    indices_.clear();
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA for alpha too would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// A null texture takes a slot like a real one. With one slot, neighbouring elements share a draw
// call only while they use the same texture.
float InterfaceBatch::Use(const Texture* texture) {
    auto it = std::find(textures_.begin(), textures_.end(), texture);
    if (it == textures_.end()) {
        if (static_cast<int>(textures_.size()) >= kSlots) Flush();
        // Only the pointer is kept, so the texture has to stay alive until the next Flush.
        textures_.push_back(texture);
        it = textures_.end() - 1;
    }
    return static_cast<float>(it - textures_.begin());
}

void InterfaceBatch::Quad(const Texture* texture, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color tint) {
    Quad(texture, {p0, Vec2{p1.x, p0.y}, p1, Vec2{p0.x, p1.y}},
         {uv0, Vec2{uv1.x, uv0.y}, uv1, Vec2{uv0.x, uv1.y}}, tint);
}

void InterfaceBatch::Quad(const Texture* texture, const std::array<Vec2, 4>& corners,
                          const std::array<Vec2, 4>& uvs, Color tint) {
    if (tint.a <= 0) return;
    float slot = Use(texture);
    // Read after Use, because a flush there empties vertices_ and a base taken earlier would point
    // past the new batch.
    auto base = static_cast<uint32_t>(vertices_.size());
    auto c = ToBytes(tint);
    for (size_t i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], c, slot});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void InterfaceBatch::Fan(const Texture* texture, const std::vector<InterfaceVertex>& vertices) {
    if (vertices.size() < 3) return;
    float slot = Use(texture);
    auto base = static_cast<uint32_t>(vertices_.size());
    for (InterfaceVertex v : vertices) {
        v.slot = slot;
        vertices_.push_back(v);
    }
    // Five vertices give the triangles (0,1,2), (0,2,3) and (0,3,4), each offset by base.
    for (uint32_t i = 1; i + 1 < vertices.size(); ++i)
        indices_.insert(indices_.end(), {base, base + i, base + i + 1});
}

void InterfaceBatch::Triangles(const Texture* texture, const std::vector<InterfaceVertex>& vertices) {
    if (vertices.size() < 3) return;
    float slot = Use(texture);
    // One or two vertices left over at the end are ignored: seven vertices make two triangles.
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        // A triangle clear at every corner changes no pixel, but would cost a blended pass over
        // its area (the invisible full-screen panels that catch taps).
        if (vertices[i].color[3] == 0 && vertices[i + 1].color[3] == 0 && vertices[i + 2].color[3] == 0)
            continue;
        for (size_t k = 0; k < 3; ++k) {
            InterfaceVertex v = vertices[i + k];
            v.slot = slot;
            vertices_.push_back(v);
        }
        auto at = static_cast<uint32_t>(vertices_.size()) - 3;
        indices_.insert(indices_.end(), {at, at + 1, at + 2});
    }
}

void InterfaceBatch::SetClip(std::optional<ClipRect> clip) {
    if (clip == clip_) return;
    // What is already queued belongs to the old rectangle, so it is drawn before clip_ changes.
    Flush();
    clip_ = clip;
}

void InterfaceBatch::Flush() {
    // textures_ can hold an entry without vertices, when Triangles skipped all it was given;
    // clearing it frees the slot.
    if (vertices_.empty() || !cache_) {
        vertices_.clear();
        indices_.clear();
        textures_.clear();
        return;
    }
    // Picks the smallest program with enough slots: three textures give which = 2 and four slots.
    // Use keeps the count within kSlots, so the program is one that Init built.
    size_t which = 0;
    while ((size_t{1} << which) < textures_.size()) ++which;
    GlProgram& program = programs_[which];
    const int slots = 1 << which;
    program.Use();
    glUniform2f(program.Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    static const GLint units[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    glUniform1iv(program.Uniform("uTextures"), slots, units);
    // Slots beyond the textures in use get the white texture, as do null entries, so there the
    // tint alone gives the colour.
    for (int i = 0; i < slots; ++i) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        const Texture* t =
            i < static_cast<int>(textures_.size()) ? textures_[static_cast<size_t>(i)] : nullptr;
        if (t)
            cache_->Texture(*t);
        else
            glBindTexture(GL_TEXTURE_2D, white_);
    }
    glActiveTexture(GL_TEXTURE0);
    if (clip_) {
        glEnable(GL_SCISSOR_TEST);
        // glScissor rejects negative sizes and would keep the previous rectangle; clamped to 0, an
        // inverted clip hides everything.
        glScissor(clip_->x, clip_->y, std::max(clip_->width, 0), std::max(clip_->height, 0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(InterfaceVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats_->drawCalls;
    stats_->triangles += static_cast<int>(indices_.size() / 3);
    vertices_.clear();
    indices_.clear();
    textures_.clear();
}

void InterfaceBatch::End() {
    Flush();
    // Only the scissor test is reset; blending, depth and culling stay as Begin set them.
    glDisable(GL_SCISSOR_TEST);
    cache_ = nullptr;
}

}  // namespace tb
