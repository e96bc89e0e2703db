/*
 * Holds pictures as RGBA bytes on the CPU, decodes image files into them, and finds them by name
 * for scene data. Bytes enter through LoadFile or Decode, pass LoadImage, which turns the rows
 * over, and end in SetPixels, which raises the version that tells the renderer to upload again.
 * The library looks first among registered names, then among files by path, with one mutex over
 * both tables. The field reader resolves names through the library and creates render targets,
 * registering those that have a name so that later descriptions share them.
 */
#include "platform/render/Texture.h"

#include <stb/stb_image.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/GpuCache.h"

namespace tb {
namespace {

// Guards Named(), Files() and the list of reported names in Get. It is not recursive, so a
// function that holds it must not call Get or Register.
std::mutex g_mutex;
std::unordered_map<std::string, TextureRef>& Named() {
    static std::unordered_map<std::string, TextureRef> named;
    return named;
}
std::unordered_map<std::string, TextureRef>& Files() {
    static std::unordered_map<std::string, TextureRef> files;
    return files;
}

}  // namespace

// Negative sizes become 0 before the multiplication, since a negative int cast to size_t would ask
// for a huge buffer. The byte count reads the members, not the parameters, to use the clamped
// values: 2 by 3 gives 24 zero bytes, a transparent picture.
Texture::Texture(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

// Retire is keyed by uid, so a texture that was not uploaded has nothing to announce.
Texture::~Texture() {
    if (onGpu_.value) GpuCache::Retire(uid_.value());
}

// At least 1 by 1, unlike a plain texture, which may be empty.
std::shared_ptr<Texture> Texture::RenderTarget(int width, int height) {
    auto t = std::make_shared<Texture>(std::max(width, 1), std::max(height, 1));
    t->renderTarget_ = true;
    return t;
}

std::shared_ptr<Texture> Texture::Decode(const uint8_t* data, size_t size, std::string& error) {
    auto t = std::make_shared<Texture>(0, 0);
    if (!t->LoadImage(data, size, error)) return nullptr;
    return t;
}

// An empty file opens but yields no bytes, so it fails in LoadImage. The path is put before the
// decoder's message because Decode does not know it.
std::shared_ptr<Texture> Texture::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto t = Decode(bytes.data(), bytes.size(), error);
    if (!t) error = path + ": " + error;
    return t;
}

bool Texture::LoadImage(const uint8_t* data, size_t size, std::string& error) {
    // stb_image takes the length as an int, so a larger size has to be refused before the cast.
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        error = "no image data";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the row and buffer sizes below do not
    // depend on `channels`.
    stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!rgba) {
        error = std::string("not a readable PNG or JPEG (") + stbi_failure_reason() + ")";
        return false;
    }
    // Files store the top row first; textures keep the bottom row first.
    std::vector<uint8_t> flipped(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // With h = 3, output row 0 takes source row 2, bytes 2 * row up to 3 * row, and output row
        // 2 takes source row 0.
        std::copy(rgba + static_cast<size_t>(h - 1 - y) * row, rgba + static_cast<size_t>(h - y) * row,
                  flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    }
    stbi_image_free(rgba);
    SetPixels(w, h, std::move(flipped));
    return true;
}

// Pads with zeros or cuts `rgba` to width * height * 4 bytes. GetPixel checks coordinates only
// against the size and relies on that match.
void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
}

// The size stays as it is and the data is fitted to it. Raising version_ here would send the
// picture back to the GPU it came from.
void Texture::SetReadBackPixels(std::vector<uint8_t> rgba) {
    rgba.resize(pixels_.size(), 0);
    pixels_ = std::move(rgba);  // the GPU already holds this picture: no new upload
    readBackRequested_ = false;
    ++readBackCount_;
}

// Row 0 is the bottom one. In a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36;
// outside the picture the answer is transparent black.
Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

// The lock is held through the file load, so two threads asking for the same picture do not decode
// it twice, but other lookups wait meanwhile.
TextureRef TextureLibrary::Get(Engine& engine, const std::string& name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (auto it = Named().find(name); it != Named().end()) return it->second;
    std::string path;
    // The empty extension comes last, for names that already carry their own.
    for (const char* ext : {".png", ".jpg", ".jpeg", ""}) {
        path = engine.FindAsset("textures/" + name + ext);
        if (!path.empty()) break;
    }
    if (path.empty()) {
        static std::unordered_map<std::string, bool> reported;  // an image drawn every frame logs once
        if (!reported[name]) Log::Error("no texture named '" + name + "' under textures/");
        reported[name] = true;
        return nullptr;
    }
    if (auto it = Files().find(path); it != Files().end()) return it->second;
    std::string error;
    TextureRef t = Texture::LoadFile(path, error);
    if (!t)
        Log::Error("texture " + error);
    else
        t->name = name;
    // A failed load is stored as null too, so a broken file is read and logged once.
    Files()[path] = t;
    return t;
}

// Replaces what the name meant before. A texture that already has a name keeps it, and that first
// name is what Write puts into scene data.
void TextureLibrary::Register(const std::string& name, TextureRef texture) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (texture && texture->name.empty()) texture->name = name;
    Named()[name] = std::move(texture);
}

void FieldTraits<TextureRef>::Read(const Json& j, TextureRef& out, ReferenceReader&,
                                   const std::string& where) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (j.is_string()) {
        out = TextureLibrary::Get(Engine::Current(), j.get<std::string>());
        return;
    }
    if (j.is_object() && j.contains("renderTarget")) {
        const Json& size = j["renderTarget"];
        // The order matters: the elements are read only once the value is known to be an array of
        // two integers. On an error `out` keeps its earlier value.
        if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() ||
            !size[1].is_number_integer() || size[0].get<int>() < 1 || size[1].get<int>() < 1 ||
            size[0].get<int>() > 4096 || size[1].get<int>() > 4096) {
            ReportFieldError(where, "renderTarget needs [width, height] between 1 and 4096");
            return;
        }
        std::string name = j.value("name", std::string());
        if (!name.empty()) {
            // The lock ends with this block, before Register below takes the same mutex.
            std::lock_guard<std::mutex> lock(g_mutex);
            auto it = Named().find(name);
            // An existing target is shared as it is; the size and flags of this description are
            // then ignored. If the name belongs to an ordinary picture, the new target takes the
            // name over.
            if (it != Named().end() && it->second && it->second->isRenderTarget()) {
                out = it->second;
                return;
            }
        }
        out = Texture::RenderTarget(size[0].get<int>(), size[1].get<int>());
        out->readBack = j.value("readBack", false);
        out->drawOnRequest = j.value("drawOnRequest", false);
        out->screenCopy = j.value("screenCopy", false);
        if (!name.empty()) TextureLibrary::Register(name, out);
        return;
    }
    ReportFieldError(where, "expected a texture name or a renderTarget description");
}

// Picks the form by kind, in shapes Read accepts: null, size with name, or the name alone.
Json FieldTraits<TextureRef>::Write(const TextureRef& v) {
    if (!v) return nullptr;
    if (v->isRenderTarget()) return Json{{"renderTarget", {v->width(), v->height()}}, {"name", v->name}};
    return v->name;
}

}  // namespace tb
