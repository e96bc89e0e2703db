/*
 * Keeps the GPU copies of meshes, textures and render targets, keyed by uid and created on first
 * request. Each request stamps its entry with the current frame, which SetFrame sets, and Sweep
 * frees entries left unused for too long. Retire reports a dead texture to every live cache, but
 * the GL objects go only when each cache next runs SetFrame. Apart from Retire and the
 * constructor, the methods that create, bind or delete need the cache's GL context current.
 */
#include "platform/render/GpuCache.h"

#include <algorithm>
#include <cstddef>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/render/DrawList.h"

namespace tb {
namespace {

// Guards both the list of caches and the retired_ queue of each of them.
std::mutex g_cachesMutex;
std::vector<GpuCache*>& LiveCaches() {
    // Created on first call, so a cache built during static initialisation finds the list ready.
    static std::vector<GpuCache*> caches;
    return caches;
}

}  // namespace

GpuCache::GpuCache() {
    const std::lock_guard<std::mutex> lock(g_cachesMutex);
    LiveCaches().push_back(this);
}

void GpuCache::Retire(uint64_t textureUid) {
    const std::lock_guard<std::mutex> lock(g_cachesMutex);
    // Each cache may hold its own copy under this uid, so all are told. No GL call happens here,
    // so the caller needs no context.
    for (GpuCache* cache : LiveCaches()) cache->retired_.push_back(textureUid);
}

void GpuCache::SetFrame(int64_t frame) {
    frame_ = frame;
    std::vector<uint64_t> retired;
    {
        const std::lock_guard<std::mutex> lock(g_cachesMutex);
        // Swapping keeps the lock short: the GL deletions below run without it.
        retired.swap(retired_);
    }
    for (uint64_t uid : retired) {
        // A uid this cache has not seen is simply passed over. The framebuffer goes before the
        // texture attached to it.
        if (auto t = targets_.find(uid); t != targets_.end()) {
            glDeleteFramebuffers(1, &t->second.fbo);
            glDeleteRenderbuffers(1, &t->second.depth);
            targets_.erase(t);
        }
        if (auto t = textures_.find(uid); t != textures_.end()) {
            glDeleteTextures(1, &t->second.id);
            textures_.erase(t);
        }
    }
}

GpuCache::~GpuCache() {
    {
        const std::lock_guard<std::mutex> lock(g_cachesMutex);
        auto& caches = LiveCaches();
        // Leaves the list first, so that Retire cannot queue into a cache being destroyed.
        caches.erase(std::remove(caches.begin(), caches.end(), this), caches.end());
    }
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.depth);
    }
}

// Expects the mesh's vertex array and vertex buffer to be bound: glVertexAttribPointer records
// whichever array buffer is bound at the time. BindInstances binds another one, so it must come
// last.
void GpuCache::SetVertexLayout(GLuint instanceBuffer) {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    // Normalised, so byte 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    // Attributes 4 to 7 carry the model matrix and 8 to 10 the normal matrix; divisor 1 advances
    // them once per instance instead of once per vertex.
    for (GLuint i = 4; i <= 10; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    BindInstances(instanceBuffer, 0);
}

void GpuCache::BindInstances(GLuint instanceBuffer, uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // Starting a batch at a later instance is done by shifting the pointers. An instance is 25
    // floats, 100 bytes, so first = 3 starts at 300, its third model column at 332 and its normal
    // matrix at 364. The vertex array to change must be bound.
    size_t base = static_cast<size_t>(first) * sizeof(InstanceData);
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, model) + i * 16));
    }
    for (GLuint i = 0; i < 3; ++i) {
        glVertexAttribPointer(8 + i, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, normal) + i * 12));
    }
}

const GpuCache::MeshBuffers& GpuCache::Mesh(const tb::Mesh& mesh, GLuint instanceBuffer) {
    auto [it, fresh] = meshes_.try_emplace(mesh.uid());
    MeshBuffers& m = it->second;
    m.lastUsed = frame_;
    // A known uid returns at once: nothing is uploaded again, `instanceBuffer` is ignored and the
    // vertex array is not bound.
    if (!fresh) return m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is part of the vertex array's state, so it has to happen while
    // m.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    SetVertexLayout(instanceBuffer);
    // Unbound so that later index buffer bindings elsewhere cannot alter this mesh.
    glBindVertexArray(0);
    return m;
}

GLuint GpuCache::Texture(const tb::Texture& texture) {
    auto [it, fresh] = textures_.try_emplace(texture.uid());
    TextureEntry& t = it->second;
    t.lastUsed = frame_;
    if (fresh) glGenTextures(1, &t.id);
    texture.onGpu_.value = true;
    // Stays bound to the active texture unit on return.
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Render targets are filled by the GPU: never overwrite them with the CPU copy.
    bool upload = fresh || (!texture.isRenderTarget() && t.version != texture.version());
    // A change of size allocates new storage even for a render target, whose previous picture is
    // lost with it.
    if (upload || t.width != texture.width() || t.height != texture.height()) {
        const void* data =
            texture.isRenderTarget() || texture.pixels().empty() ? nullptr : texture.pixels().data();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A texture without width or height still gets one texel in that direction, with no data
        // read from the CPU side.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(texture.width(), 1), std::max(texture.height(), 1),
                     0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.width() > 0 && texture.height() > 0 ? data : nullptr);
        t.version = texture.version();
        t.width = texture.width();
        t.height = texture.height();
    }
    // Set on each call, so a changed filter or wrap applies without a new upload. There are no
    // mipmaps, and GL's default minifying filter would treat the texture as incomplete.
    GLint filter = texture.filter == TextureFilter::point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = texture.wrap == TextureWrap::repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t.id;
}

GLuint GpuCache::Framebuffer(const tb::Texture& target) {
    // Comes first because it allocates the colour storage at the current size and stamps the
    // texture as used, so it does not age while its framebuffer is in use.
    GLuint colour = Texture(target);
    auto [it, fresh] = targets_.try_emplace(target.uid());
    TargetEntry& t = it->second;
    t.lastUsed = frame_;
    // Returns without binding, whereas the path below leaves the framebuffer bound; the caller
    // should rely on the returned id alone.
    if (!fresh && t.width == target.width() && t.height == target.height()) return t.fbo;
    if (!fresh) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.depth);
    }
    glGenFramebuffers(1, &t.fbo);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width(), target.height());
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // A refused framebuffer is logged but still stored with its size, so the message does not
    // repeat until the size changes or the entry is dropped.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render target " + target.name + ": the GPU refused a " + std::to_string(target.width()) +
                   "x" + std::to_string(target.height()) + " framebuffer");
    }
    t.width = target.width();
    t.height = target.height();
    return t.fbo;
}

void GpuCache::Sweep(int64_t frame, int64_t maxAgeFrames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // With a maximum age of 60, an entry last used in frame 100 survives frame 160 and goes in
        // 161. If it is requested later, Mesh uploads it afresh.
        if (frame - it->second.lastUsed > maxAgeFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // Framebuffers are swept before textures. A texture still being sampled can outlive its
    // framebuffer, and Framebuffer then builds a new one around it.
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (frame - it->second.lastUsed > maxAgeFrames) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame - it->second.lastUsed > maxAgeFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tb
