#pragma once
// Fonts by name, for interface texts in all eleven languages. A name is a font file under
// assets/fonts ("Title" reads fonts/Title.ttf or .otf) or a fontconfig pattern ("Noto Sans",
// "Noto Sans CJK JP:bold"); "" is the default, Noto Sans. A character the named font lacks is
// taken from the first font of the fallback list that has it (Noto for Arabic, Japanese, Korean,
// Chinese; then whatever fontconfig finds), so mixed-script texts still show every glyph.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace tb {

class Engine;

class FontLibrary {
public:
    static FontLibrary& Instance();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Where file-named fonts are looked up (the engine's asset roots).
    void SetEngine(const Engine* engine) { engine_ = engine; }

    // The font `name` at `pixelSize`; nullptr (logged once) when nothing can be opened.
    TTF_Font* Primary(const std::string& name, int pixelSize);
    // The font to draw code point `c` with: the primary when it has the glyph, else a fallback.
    TTF_Font* ForCodePoint(const std::string& name, int pixelSize, uint32_t c);

private:
    FontLibrary();
    struct FontFile {
        std::string path;
        int index = 0;
    };
    FontFile Resolve(const std::string& name);
    TTF_Font* Open(const FontFile& file, int pixelSize);
    const std::vector<FontFile>& Fallbacks();
    FontFile FontForCodePoint(uint32_t c);

    const Engine* engine_ = nullptr;
    bool ttfReady_ = false;
    std::map<std::string, FontFile> resolved_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;  // "path#index", size
    std::vector<FontFile> fallbacks_;
    bool fallbacksReady_ = false;
    std::map<uint32_t, FontFile> byCodePoint_;
    std::map<std::string, bool> reported_;
};

}  // namespace tb
