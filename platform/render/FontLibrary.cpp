/*
 * Finds, opens and caches fonts by name, size and character. Resolve turns a name into a file and
 * face index, and Open turns those plus a size into a font handle. ForCodePoint starts from the
 * named font and moves on to the fallback families, then to fontconfig, when a glyph is lacking.
 * Answers stay cached for the life of the library, failures included, so SetEngine has to come
 * before the first lookup of a font kept among the assets.
 */
#include "platform/render/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace tb {
namespace {

constexpr const char* kDefaultFont = "Noto Sans";
// Scripts of the game's languages the default font lacks, in the order they are tried.
constexpr const char* kFallbackFamilies[] = {"Noto Sans",        "Noto Sans Arabic", "Noto Sans CJK JP",
                                             "Noto Sans CJK KR", "Noto Sans CJK SC", "DejaVu Sans"};

// Fills `path` and `index` only on a match. The substitutions modify the pattern in place and must
// precede FcFontMatch; the caller still owns and destroys the pattern.
bool FcFind(FcPattern* pattern, std::string& path, int& index) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool ok = false;
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The string belongs to `match`, so it is copied before the match is destroyed.
            path = reinterpret_cast<const char*>(file);
            int i = 0;
            // One collection file can hold several faces; the index picks the face, with 0 when
            // none is given.
            index = FcPatternGetInteger(match, FC_INDEX, 0, &i) == FcResultMatch ? i : 0;
            ok = true;
        }
        FcPatternDestroy(match);
    }
    return ok;
}

}  // namespace

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit. Failed opens are stored as null and skipped.
    for (auto& [key, font] : open_) {
        if (font) TTF_CloseFont(font);
    }
    if (ttfReady_) TTF_Quit();
}

FontLibrary::FontFile FontLibrary::Resolve(const std::string& requested) {
    std::string name = requested.empty() ? kDefaultFont : requested;
    auto it = resolved_.find(name);
    if (it != resolved_.end()) return it->second;
    FontFile f;
    if (engine_) {
        // The first extension found wins, so a .ttf hides an .otf of the same name.
        for (const char* ext : {".ttf", ".otf", ".ttc"}) {
            f.path = engine_->FindAsset("fonts/" + name + ext);
            if (!f.path.empty()) break;
        }
    }
    if (f.path.empty()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
        if (pattern) {
            FcFind(pattern, f.path, f.index);
            FcPatternDestroy(pattern);
        }
    }
    if (f.path.empty())
        Log::Error("font '" + name + "': neither fonts/" + name + ".ttf nor a system font matches");
    resolved_[name] = f;
    return f;
}

TTF_Font* FontLibrary::Open(const FontFile& file, int pixelSize) {
    if (file.path.empty()) return nullptr;
    if (!ttfReady_) {
        // A failed start is not remembered: the next call tries, and logs, again.
        if (TTF_Init() != 0) {
            Log::Error(std::string("fonts: SDL_ttf cannot start: ") + TTF_GetError());
            return nullptr;
        }
        ttfReady_ = true;
    }
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The face index is part of the key, so two faces of one collection at the same size do not
    // collide.
    auto key = std::make_pair(file.path + "#" + std::to_string(file.index), pixelSize);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    if (!font && !reported_[file.path]) {
        reported_[file.path] = true;
        Log::Error("font " + file.path + ": " + TTF_GetError());
    }
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Null is stored too, which keeps a broken file from being reopened for each text.
    open_[key] = font;
    return font;
}

TTF_Font* FontLibrary::Primary(const std::string& name, int pixelSize) {
    TTF_Font* f = Open(Resolve(name), pixelSize);
    if (!f && !name.empty()) f = Open(Resolve(""), pixelSize);
    return f;
}

const std::vector<FontLibrary::FontFile>& FontLibrary::Fallbacks() {
    if (!fallbacksReady_) {
        // A separate flag, because the list may rightly stay empty.
        fallbacksReady_ = true;
        for (const char* family : kFallbackFamilies) {
            FontFile f = Resolve(family);
            if (!f.path.empty()) fallbacks_.push_back(f);
        }
    }
    return fallbacks_;
}

FontLibrary::FontFile FontLibrary::FontForCodePoint(uint32_t c) {
    auto it = byCodePoint_.find(c);
    if (it != byCodePoint_.end()) return it->second;
    FontFile found;
    for (const FontFile& f : Fallbacks()) {
        // Size 16 serves only to ask for the glyph; the answer is a file, which ForCodePoint opens
        // at the wanted size.
        TTF_Font* font = Open(f, 16);
        if (font && TTF_GlyphIsProvided32(font, c)) {
            found = f;
            break;
        }
    }
    if (found.path.empty()) {
        // Beyond the usual scripts: ask fontconfig for any font with this character.
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* set = FcCharSetCreate();
        FcCharSetAddChar(set, c);
        FcPatternAddCharSet(pattern, FC_CHARSET, set);
        FcFind(pattern, found.path, found.index);
        FcCharSetDestroy(set);
        FcPatternDestroy(pattern);
    }
    byCodePoint_[c] = found;
    return found;
}

TTF_Font* FontLibrary::ForCodePoint(const std::string& name, int pixelSize, uint32_t c) {
    TTF_Font* primary = Primary(name, pixelSize);
    // Control characters and the zero-width joiners (200C, 200D) draw nothing themselves, so they
    // stay with the primary font rather than start a fallback search.
    if (!primary || TTF_GlyphIsProvided32(primary, c) || c < 0x20 || c == 0x200C || c == 0x200D)
        return primary;
    FontFile f = FontForCodePoint(c);
    TTF_Font* other = Open(f, pixelSize);
    return other ? other : primary;
}

}  // namespace tb
