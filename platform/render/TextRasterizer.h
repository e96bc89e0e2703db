#pragma once
// Turns one line of UTF-8 text into a picture: bidirectional reordering with fribidi, shaping with
// HarfBuzz through SDL_ttf (Arabic letters join, right-to-left runs read right to left), glyphs
// from the fallback fonts where the named font has none. Pictures are white on transparent, for
// the interface to tint, and cached: a text that shows every frame is rasterised once.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/Texture.h"

namespace tb {

struct RasterText {
    TextureRef texture;  // null for empty or invisible text
    int width = 0;       // pixels, the pen's advance over the whole line
    int height = 0;
    bool rightToLeft = false;  // the line's base direction
};

class TextRasterizer {
public:
    static TextRasterizer& Instance();

    // The picture of `text` in `font` at `pixelSize` pixels.
    const RasterText& Render(const std::string& font, int pixelSize, std::string_view text);
    // Its width in pixels, without drawing it.
    int Width(const std::string& font, int pixelSize, std::string_view text);
    int LineHeight(const std::string& font, int pixelSize);
    // Whether the first strong character of `text` is right-to-left.
    static bool IsRightToLeft(std::string_view text);

    // Pictures not asked for since this many calls of EndFrame are dropped.
    void EndFrame();
    size_t cachedCount() const { return cache_.size(); }
    // The pixels of the cached pictures; above a few megabytes the least recently used go first.
    size_t cachedBytes() const { return cachedBytes_; }

private:
    struct Piece;
    std::vector<Piece> Pieces(const std::string& font, int pixelSize, std::string_view text, bool& rtl);
    RasterText Rasterise(const std::string& font, int pixelSize, std::string_view text);

    struct Entry {
        RasterText raster;
        int64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Entry> cache_;
    std::unordered_map<std::string, int> widths_;
    int64_t frame_ = 0;
    size_t cachedBytes_ = 0;
};

}  // namespace tb
