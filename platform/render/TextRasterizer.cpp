/*
 * Measures lines of text and turns them into white pictures whose alpha is the glyph coverage. A
 * line is decoded to code points, split by direction and font, put into visual order, and then
 * each piece is sized or drawn by SDL_ttf and joined from left to right. Widths and finished
 * pictures are cached under font, size and text. Render stamps a picture with the current frame,
 * and EndFrame, due once per frame, advances that count and drops old pictures, keeping the byte
 * total in step.
 */
#include "platform/render/TextRasterizer.h"

#include <SDL2/SDL_ttf.h>
#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/render/FontLibrary.h"

namespace tb {
namespace {

// An unused picture goes once it is more than this many frames old. The sweep runs on every 60th
// frame, so that happens at an age of 301 to 360 frames.
constexpr int64_t kKeepFrames = 300;
// Pictures kept beyond those of the last frame: a text that changes every frame (the running
// score) would otherwise keep five seconds of pictures, megabytes of them, for nothing.
constexpr size_t kMaxKeptBytes = size_t{4} << 20;

// Four bytes per pixel, so 100 x 20 counts as 8000; a text that drew nothing has no texture and
// counts as 0. Adding and removing must both use this, or the total drifts.
size_t PictureBytes(const RasterText& r) {
    return r.texture ? static_cast<size_t>(r.texture->width()) * static_cast<size_t>(r.texture->height()) * 4
                     : 0;
}
constexpr size_t kMaxWidths = 20000;

// The separator keeps size 1 with text "23" apart from size 12 with text "3".
std::string Key(const std::string& font, int size, std::string_view text) {
    return font + '\x1f' + std::to_string(size) + '\x1f' + std::string(text);
}

std::vector<FriBidiChar> Decode(std::string_view text) {
    // UTF-8 never holds more code points than bytes, so the byte count is room enough; the result
    // is then cut to the number decoded.
    std::vector<FriBidiChar> out(text.size() + 1);
    FriBidiStrIndex n = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, text.data(),
                                                   static_cast<FriBidiStrIndex>(text.size()), out.data());
    out.resize(static_cast<size_t>(std::max<FriBidiStrIndex>(n, 0)));
    return out;
}

std::string Encode(const FriBidiChar* chars, size_t count) {
    // A code point takes at most four bytes in UTF-8, and one more is left for the terminating
    // zero.
    std::string out(count * 4 + 1, '\0');
    FriBidiStrIndex n = fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, chars,
                                                   static_cast<FriBidiStrIndex>(count), out.data());
    out.resize(static_cast<size_t>(std::max<FriBidiStrIndex>(n, 0)));
    return out;
}

// The ISO 15924 tag HarfBuzz shapes a run with, from its first character of a real script.
std::string ScriptOf(const FriBidiChar* chars, size_t count) {
    hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
    for (size_t i = 0; i < count; ++i) {
        hb_script_t s = hb_unicode_script(funcs, chars[i]);
        // Spaces, digits and most punctuation belong to no single script, so "12 abc" is shaped as
        // Latin.
        if (s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN) {
            // HarfBuzz writes four characters and no terminator; the fifth, zeroed here, ends the
            // string.
            char tag[5] = {};
            hb_tag_to_string(hb_script_to_iso15924_tag(s), tag);
            return tag;
        }
    }
    // The code for the common script, used when a run holds only such characters.
    return "Zyyy";
}

}  // namespace

// One stretch to be shaped in a single call. The text stays in logical order, and the font comes
// from FontLibrary and is not closed here.
struct TextRasterizer::Piece {
    TTF_Font* font = nullptr;
    std::string utf8;
    bool rtl = false;
    std::string script;
};

TextRasterizer& TextRasterizer::Instance() {
    static TextRasterizer r;
    return r;
}

bool TextRasterizer::IsRightToLeft(std::string_view text) {
    std::vector<FriBidiChar> chars = Decode(text);
    for (FriBidiChar c : chars) {
        FriBidiCharType t = fribidi_get_bidi_type(c);
        // The first letter decides, and digits or signs before it are passed over; a text without
        // letters counts as left to right.
        if (FRIBIDI_IS_LETTER(t)) return FRIBIDI_IS_RTL(t);
    }
    return false;
}

// The line in visual order, as pieces of one font and one direction each.
std::vector<TextRasterizer::Piece> TextRasterizer::Pieces(const std::string& font, int pixelSize,
                                                          std::string_view text, bool& rtl) {
    std::vector<Piece> pieces;
    std::vector<FriBidiChar> chars = Decode(text);
    // An empty text leaves `rtl` as the caller set it.
    if (chars.empty()) return pieces;
    const auto n = static_cast<FriBidiStrIndex>(chars.size());
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    // A neutral base lets FriBidi take the paragraph direction from the text and write it back
    // into `base`.
    FriBidiParType base = FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data())) {
        // If the levels cannot be worked out, the line is still drawn, as plain left-to-right
        // text.
        std::fill(levels.begin(), levels.end(), 0);
        base = FRIBIDI_PAR_LTR;
    }
    rtl = FRIBIDI_IS_RTL(base);

    // Logical runs of one level and one font.
    struct Run {
        // The end is one past the last character.
        size_t start, end;
        FriBidiLevel level;
        TTF_Font* font;
    };
    std::vector<Run> runs;
    FontLibrary& fonts = FontLibrary::Instance();
    for (size_t i = 0; i < chars.size(); ++i) {
        // Asked per character, so a character found in a fallback font starts a new run even
        // inside a word.
        TTF_Font* f = fonts.ForCodePoint(font, pixelSize, chars[i]);
        if (!runs.empty() && runs.back().level == levels[i] && runs.back().font == f) {
            runs.back().end = i + 1;
        } else {
            runs.push_back({i, i + 1, levels[i], f});
        }
    }
    // Visual order (rule L2): from the highest level down to the lowest odd one, reverse every
    // stretch of runs at that level or above.
    int highest = 0, lowestOdd = 127;
    for (const Run& r : runs) {
        highest = std::max(highest, static_cast<int>(r.level));
        if (r.level % 2) lowestOdd = std::min(lowestOdd, static_cast<int>(r.level));
    }
    // Runs A B C D at levels 0, 1, 2, 1: level 2 reverses C alone, level 1 then turns B C D into D
    // C B, giving A D C B. Only whole runs move; the characters inside a right-to-left run are
    // laid out by the shaper from the direction set on the font.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                         runs.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    for (const Run& r : runs) {
        // Characters without a font are left out only now, after ordering, so they still took part
        // in it.
        if (!r.font) continue;
        Piece p;
        p.font = r.font;
        p.utf8 = Encode(chars.data() + r.start, r.end - r.start);
        p.rtl = r.level % 2 == 1;
        p.script = ScriptOf(chars.data() + r.start, r.end - r.start);
        pieces.push_back(std::move(p));
    }
    return pieces;
}

int TextRasterizer::Width(const std::string& font, int pixelSize, std::string_view text) {
    std::string key = Key(font, pixelSize, text);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    // A picture already drawn knows its width. Looking it up here does not refresh lastUsed, so
    // measuring alone does not keep a picture alive.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.raster.width;
    bool rtl = false;
    int width = 0;
    for (Piece& p : Pieces(font, pixelSize, text, rtl)) {
        // Direction and script are settings of the font object, which several pieces may share, so
        // they are set anew before each piece is measured.
        TTF_SetFontDirection(p.font, p.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(p.font, p.script.c_str());
        int w = 0, h = 0;
        // A piece that cannot be measured adds nothing to the width.
        if (TTF_SizeUTF8(p.font, p.utf8.c_str(), &w, &h) == 0) width += w;
    }
    // Emptied as a whole instead of tracking age; a lost width is simply measured again.
    if (widths_.size() > kMaxWidths) widths_.clear();
    widths_[key] = width;
    return width;
}

int TextRasterizer::LineHeight(const std::string& font, int pixelSize) {
    TTF_Font* f = FontLibrary::Instance().Primary(font, pixelSize);
    // Without a font the pixel size stands in for the line height.
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

RasterText TextRasterizer::Rasterise(const std::string& font, int pixelSize, std::string_view text) {
    RasterText out;
    std::vector<Piece> pieces = Pieces(font, pixelSize, text, out.rightToLeft);
    struct Drawn {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<Drawn> drawn;
    int ascent = 0, descent = 0, width = 0;
    for (Piece& p : pieces) {
        TTF_SetFontDirection(p.font, p.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(p.font, p.script.c_str());
        SDL_Surface* s = TTF_RenderUTF8_Blended(p.font, p.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        // A piece that fails to draw is skipped and takes no room in the picture.
        if (!s) continue;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
        SDL_FreeSurface(s);
        if (!rgba) continue;
        int a = TTF_FontAscent(p.font);
        // Ascent and descent are kept apart so that mixed fonts share a baseline. Ascents of 20
        // and 24 with heights of 26 and 28 give 24 above and 6 below, so 30 rows, with the first
        // piece starting 4 rows down.
        ascent = std::max(ascent, a);
        descent = std::max(descent, rgba->h - a);
        width += rgba->w;
        drawn.push_back({rgba, a});
    }
    out.width = width;
    out.height = ascent + descent;
    // With nothing drawn the texture stays unset, which users of the result have to expect.
    if (width > 0 && out.height > 0) {
        std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(out.height) * 4, 0);
        int x = 0;
        for (const Drawn& d : drawn) {
            int top = ascent - d.ascent;  // baselines line up across fonts
            for (int y = 0; y < d.surface->h; ++y) {
                // In a picture 30 rows high, the first row of a piece with top = 4 lands in row
                // 25.
                int row = out.height - 1 - (top + y);  // textures keep the bottom row first
                if (row < 0 || row >= out.height) continue;
                // Surface rows may be padded, so the step is the pitch and not width * 4.
                const auto* src = static_cast<const uint8_t*>(d.surface->pixels) +
                                  static_cast<size_t>(y) * static_cast<size_t>(d.surface->pitch);
                uint8_t* dst =
                    px.data() +
                    (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
                for (int i = 0; i < d.surface->w; ++i) {
                    // Glyph pixels overlap only at shaped joins; keep the stronger coverage.
                    uint8_t alpha = src[i * 4 + 3];
                    // Pixels without coverage keep all four bytes at zero; covered ones are white,
                    // so a tint multiplied in gives the text its colour.
                    if (alpha > dst[i * 4 + 3]) {
                        dst[i * 4] = dst[i * 4 + 1] = dst[i * 4 + 2] = 255;
                        dst[i * 4 + 3] = alpha;
                    }
                }
            }
            x += d.surface->w;
        }
        out.texture = std::make_shared<Texture>(width, out.height);
        out.texture->SetPixels(width, out.height, std::move(px));
        out.texture->name = "text";
    }
    // The pixels have been copied by now, and this also frees the surfaces when no texture was
    // made.
    for (const Drawn& d : drawn) SDL_FreeSurface(d.surface);
    return out;
}

const RasterText& TextRasterizer::Render(const std::string& font, int pixelSize, std::string_view text) {
    std::string key = Key(font, pixelSize, text);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        // Drawn only on a miss. The reference returned points into the cache, so it must not be
        // held across frames: EndFrame can erase the entry once it is no longer in use.
        it = cache_.emplace(key, Entry{Rasterise(font, pixelSize, text), frame_}).first;
        cachedBytes_ += PictureBytes(it->second.raster);
    }
    it->second.lastUsed = frame_;
    return it->second.raster;
}

void TextRasterizer::EndFrame() {
    ++frame_;
    if (cachedBytes_ > kMaxKeptBytes) {
        // The least recently asked for first, never one of this frame's.
        std::vector<std::pair<int64_t, const std::string*>> old;
        for (const auto& [key, entry] : cache_) {
            // The counter has already moved on, so frame_ - 1 is the frame just ended and its
            // pictures stay, even if they alone exceed the limit.
            if (entry.lastUsed < frame_ - 1) old.emplace_back(entry.lastUsed, &key);
        }
        std::sort(old.begin(), old.end());
        for (const auto& [used, key] : old) {
            // Trimming goes down to half the limit, 2 MiB, so that it does not have to run again
            // on the very next frame.
            if (cachedBytes_ <= kMaxKeptBytes / 2) break;
            auto it = cache_.find(*key);
            // The size has to be taken off before the erase, which destroys the entry and the key
            // pointed to.
            cachedBytes_ -= PictureBytes(it->second.raster);
            cache_.erase(it);
        }
    }
    // The walk over the whole cache for age is made only every 60 frames.
    if (frame_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            cachedBytes_ -= PictureBytes(it->second.raster);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tb
