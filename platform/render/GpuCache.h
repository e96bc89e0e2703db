#pragma once
// GPU copies of meshes, textures and render targets, keyed by the objects' unique ids. A copy
// that no frame has used for a while is freed, so meshes and pictures made and dropped at run time
// (downloaded avatars, streamed frames) do not pile up.

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace tb {

class GpuCache {
public:
    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        int64_t lastUsed = 0;
    };
    // The vertex array of a mesh; its per-instance attributes read `instanceBuffer`.
    const MeshBuffers& Mesh(const tb::Mesh& mesh, GLuint instanceBuffer);
    // The GL texture of a picture, uploaded again when it changed.
    GLuint Texture(const tb::Texture& texture);
    // The framebuffer that draws into a render target (colour texture plus depth).
    GLuint Framebuffer(const tb::Texture& target);
    // Points the per-instance attributes of the bound vertex array at instance `first`.
    // The vertex attributes every mesh and the particles share, on the bound vertex array, with the
    // per-instance attributes read from instanceBuffer.
    static void SetVertexLayout(GLuint instanceBuffer);
    static void BindInstances(GLuint instanceBuffer, uint32_t first);

    // Frees what has not been used for `maxAgeFrames` frames.
    void Sweep(int64_t frame, int64_t maxAgeFrames);
    // Starts a frame: also frees the copies of pictures destroyed since the last one.
    void SetFrame(int64_t frame);
    // A picture is gone: every cache frees its copy at its next frame. A text that changes every
    // frame (the running score) makes a new picture each time, and copies kept until they had gone
    // unused for a while took tens of megabytes.
    static void Retire(uint64_t textureUid);
    size_t meshCount() const { return meshes_.size(); }
    size_t textureCount() const { return textures_.size(); }

private:
    struct TextureEntry {
        GLuint id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
    };
    struct TargetEntry {
        GLuint fbo = 0, depth = 0;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, MeshBuffers> meshes_;
    std::unordered_map<uint64_t, TextureEntry> textures_;
    std::unordered_map<uint64_t, TargetEntry> targets_;
    std::vector<uint64_t> retired_;  // under the caches' lock: pictures may die on any thread
    int64_t frame_ = 0;
};

}  // namespace tb
