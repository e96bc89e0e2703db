#pragma once
// Images the renderer samples: RGBA8 pixels in CPU memory, rows from the bottom up (uv (0, 0) is
// the bottom-left corner), uploaded to the GPU when first drawn and again after each change.
// Render targets are textures a camera draws into; with readBack set their pixels are copied back
// to the CPU after every render, for pictures that leave the GPU (screenshots, streamed views).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/render/UniqueId.h"
#include "platform/scene/FieldTraits.h"

namespace tb {

class Engine;

enum class TextureFilter { bilinear, point };
enum class TextureWrap { clamp, repeat };

class Texture {
public:
    Texture(int width, int height);
    Texture(const Texture&) = default;
    Texture(Texture&&) = default;
    Texture& operator=(const Texture&) = default;
    Texture& operator=(Texture&&) = default;
    // Tells the GPU caches that held a copy to free it.
    ~Texture();
    static std::shared_ptr<Texture> RenderTarget(int width, int height);
    // Decodes PNG or JPEG bytes (a file, a downloaded picture); nullptr with `error` on failure.
    static std::shared_ptr<Texture> Decode(const uint8_t* data, size_t size, std::string& error);
    static std::shared_ptr<Texture> LoadFile(const std::string& path, std::string& error);

    std::string name;
    TextureFilter filter = TextureFilter::bilinear;
    TextureWrap wrap = TextureWrap::clamp;
    bool readBack = false;
    // Drawn only on request: the cameras that draw into it skip every frame but the one after
    // RequestReadBack, which also reads it back, so a picture wanted a few times a second costs
    // the renderer only those frames (the streamed live view).
    bool drawOnRequest = false;
    // Filled from the screen instead of drawn: a camera that draws into it takes the picture the
    // screen's cameras left (before the interface), scaled down to the target and cut to its
    // shape, so a small copy of the player's view costs a copy, not a second drawing of the world.
    bool screenCopy = false;

    int width() const { return width_; }
    int height() const { return height_; }
    bool isRenderTarget() const { return renderTarget_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Replaces the picture; the size may change.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    // Replaces the picture with decoded PNG or JPEG bytes; false (picture kept) on failure.
    bool LoadImage(const uint8_t* data, size_t size, std::string& error);
    Color GetPixel(int x, int y) const;
    // Counts changes, so the GPU copy knows when to refresh.
    uint64_t version() const { return version_; }
    uint64_t uid() const { return uid_.value(); }
    // Called by the renderer after it read a render target back; answers a pending request.
    void SetReadBackPixels(std::vector<uint8_t> rgba);
    // The next drawing of this target is read back (and drawn, when it is drawn on request).
    void RequestReadBack() { readBackRequested_ = true; }
    bool readBackRequested() const { return readBackRequested_; }
    // Counts the pictures read back, so a reader knows when a new one is there.
    uint64_t readBackCount() const { return readBackCount_; }

private:
    int width_ = 0, height_ = 0;
    bool renderTarget_ = false;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    bool readBackRequested_ = false;
    uint64_t readBackCount_ = 0;
    UniqueId uid_;
    // Set by a GPU cache that uploaded it; a copy of the picture has its own uid and no GPU copy yet.
    struct GpuCopyFlag {
        bool value = false;
        GpuCopyFlag() = default;
        GpuCopyFlag(const GpuCopyFlag&) {}
        GpuCopyFlag& operator=(const GpuCopyFlag&) { return *this; }
    };
    mutable GpuCopyFlag onGpu_;
    friend class GpuCache;
};

using TextureRef = std::shared_ptr<Texture>;

namespace TextureLibrary {
// "coin" reads textures/coin.png (or .jpg); named render targets and registered pictures come
// first. Loaded textures live for the process. nullptr (logged) when there is none.
TextureRef Get(Engine& engine, const std::string& name);
// Makes a texture built in code findable by name (a render target shared by a camera and an image).
void Register(const std::string& name, TextureRef texture);
}  // namespace TextureLibrary

// Scene data names a texture, or describes a render target: {"renderTarget": [256, 256],
// "name": "OpponentView", "readBack": true}, optionally "drawOnRequest" and "screenCopy"; the same
// name elsewhere finds that target.
template <>
struct FieldTraits<TextureRef> {
    static void Read(const Json& j, TextureRef& out, ReferenceReader& refs, const std::string& where);
    static Json Write(const TextureRef& v);
    static void Copy(const TextureRef& from, TextureRef& to, const ObjectRemap&) { to = from; }
};

}  // namespace tb
