// contact_sheet: every generated model, every figure in each of its clips and every texture,
// drawn by the game's renderer offscreen into one labelled PNG, to look the art over.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/PngFile.h"
#include "platform/render/TextRasterizer.h"
#include "tools/meshgen/SheetRenderer.h"

namespace {

namespace fs = std::filesystem;

// The values in brackets repeat the defaults set at the top of main; change both together.
const char* const kUsage =
    "usage: contact_sheet [--out FILE] [--cell PIXELS] [--columns N] [--match TEXT] [--frames N]\n"
    "                     [--side] [--assets DIR] [--generated DIR]\n"
    "Draws every model under GENERATED/meshes (a model with a template of the same name as that\n"
    "template), the hero and the chaser in every clip of animation/clips/hero and chaser, and every\n"
    "picture under GENERATED/textures into one PNG, offscreen with the game's renderer.\n"
    "  --out FILE       the PNG to write (contact_sheet.png)\n"
    "  --cell PIXELS    the size of one picture (160)\n"
    "  --columns N      pictures per row (12)\n"
    "  --match TEXT     only the pictures whose name contains TEXT (or one of TEXT,TEXT,...)\n"
    "  --frames N       each clip at N moments through it instead of at its telling pose\n"
    "  --side           figures seen from their left side instead of from the front\n"
    "  --assets DIR     the source assets (the build's assets folder)\n"
    "  --generated DIR  the generated assets (the build's generated folder)\n"
    "  --help           this text\n";

constexpr int kLabel = 18;   // pixels of caption under each picture
constexpr int kHeader = 26;  // pixels of a section title

struct Item {
    std::string label;
    tb::SheetPicture picture;
};

struct Section {
    std::string title;
    std::vector<Item> items;
};

// Names of the files under `dir` ending in `ext`, sorted, without the ending.
std::vector<std::string> Names(const fs::path& dir, const std::string& ext) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception, and main then leaves that section out.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() == ext) out.push_back(e.path().stem().string());
    }
    // Directory order is unspecified; sorting keeps the sheet's layout the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// A canvas of fixed width that grows downwards, one section at a time. Because rows are stored
// from the top down and the width never changes, growing it appends rows and leaves the finished
// ones where they are.
class Sheet {
public:
    Sheet(int cell, int columns) : cell_(cell), columns_(columns) {}

    void Add(const Section& s) {
        // Rounds up to whole rows: 13 items in 12 columns give (13 + 11) / 12 = 2. With cells of
        // 160 the section is then 26 + 2 * (160 + 18) = 382 pixels high.
        int rows = (static_cast<int>(s.items.size()) + columns_ - 1) / columns_;
        int top = height_;
        height_ += kHeader + rows * (cell_ + kLabel);
        // The new area is filled with 255 in all four channels, opaque white. It must exist before
        // the drawing below, since Blit writes without a bounds check and Text drops whatever lies
        // beyond height_.
        pixels_.resize(static_cast<size_t>(width()) * static_cast<size_t>(height_) * 4, 255);
        Text(s.title, 8, top + 4, 16, {40, 50, 80});
        for (size_t i = 0; i < s.items.size(); ++i) {
            int x = static_cast<int>(i % static_cast<size_t>(columns_)) * cell_;
            int y = top + kHeader + static_cast<int>(i / static_cast<size_t>(columns_)) * (cell_ + kLabel);
            Blit(s.items[i].picture, x, y);
            Text(s.items[i].label, x + 4, y + cell_ + 2, 12, {27, 36, 64});
        }
    }

    bool Write(const std::string& path, std::string& error) const {
        // PngFile takes rows from the bottom up while the canvas keeps them from the top down, so
        // row y goes to height_ - 1 - y.
        std::vector<uint8_t> bottomUp(pixels_.size());
        const size_t row = static_cast<size_t>(width()) * 4;
        for (int y = 0; y < height_; ++y) {
            std::copy_n(
                pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row), row,
                bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height_ - 1 - y) * row));
        }
        return tb::PngFile::Write(path, width(), height_, bottomUp, error);
    }

private:
    struct Rgb {
        uint8_t r, g, b;
    };
    int width() const { return cell_ * columns_; }

    void Blit(const tb::SheetPicture& p, int x0, int y0) {
        // A picture larger than the cell is cropped, and a smaller one stays at the cell's top
        // left with white around it.
        for (int y = 0; y < std::min(p.height, cell_); ++y) {
            for (int x = 0; x < std::min(p.width, cell_); ++x) {
                size_t from =
                    (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4;
                size_t to = (static_cast<size_t>(y0 + y) * static_cast<size_t>(width()) +
                             static_cast<size_t>(x0 + x)) *
                            4;
                std::copy_n(p.rgba.begin() + static_cast<std::ptrdiff_t>(from), 3,
                            pixels_.begin() + static_cast<std::ptrdiff_t>(to));
                // Only the three colour channels are copied; alpha is forced to opaque so a
                // picture's transparency does not punch holes in the sheet.
                pixels_[to + 3] = 255;
            }
        }
    }

    // A caption: the rasteriser's white-on-clear picture used as coverage for `color`.
    void Text(const std::string& text, int x0, int y0, int size, Rgb color) {
        const tb::RasterText& r = tb::TextRasterizer::Instance().Render("", size, text);
        // Without a texture there is nothing to draw, and the caption is skipped.
        if (!r.texture) return;
        const auto& px = r.texture->pixels();
        int w = r.texture->width(), h = r.texture->height();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int tx = x0 + x, ty = y0 + y;
                // A long caption can run past the sheet's right edge. Without this test its pixels
                // would wrap onto the next row, or past the end of the buffer.
                if (tx < 0 || ty < 0 || tx >= width() || ty >= height_) continue;
                // Texture rows run from the bottom up.
                float a =
                    px[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                           4 +
                       3] /
                    255.0f;
                size_t to =
                    (static_cast<size_t>(ty) * static_cast<size_t>(width()) + static_cast<size_t>(tx)) * 4;
                const uint8_t c[3] = {color.r, color.g, color.b};
                for (int k = 0; k < 3; ++k) {
                    // Blends by coverage and rounds with the added 0.5: over white, a channel of
                    // 27 at half coverage gives 127.5 + 13.5 + 0.5, stored as 141.
                    pixels_[to + static_cast<size_t>(k)] = static_cast<uint8_t>(
                        pixels_[to + static_cast<size_t>(k)] * (1 - a) + c[k] * a + 0.5f);
                }
            }
        }
    }

    int cell_, columns_;
    int height_ = 0;
    std::vector<uint8_t> pixels_;  // rows from the top down
};

// Clip names under animation/clips/<folder>, as the library names them ("hero/run").
std::vector<std::string> Clips(const std::string& assets, const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& n : Names(fs::path(assets) / "animation" / "clips" / folder, ".json"))
        out.push_back(folder + "/" + n);
    return out;
}

// Where in a clip its pose says most: crashes and falls near their end, the rest a little in.
float PoseTime(const std::string& clip) {
    // Drops the folder, so "hero/run" becomes "run". Without a slash, find returns npos, adding 1
    // wraps to 0 and the whole name is kept.
    std::string leaf = clip.substr(clip.find('/') + 1);
    for (const char* late : {"die", "fall", "stun", "attack", "ohNo", "land", "moveDown", "balloonDown"}) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: any clip whose name begins with "die" is shown at 0.75.
        if (leaf.rfind(late, 0) == 0) return 0.75f;
    }
    return 0.35f;
}

}  // namespace

// Reads the options, opens the renderer, fills and adds the sections, and writes the PNG last.
// Returns 0 on success, 2 for a bad command line and 1 when the renderer or the writing fails.
int main(int argc, char** argv) {
    std::string out = "contact_sheet.png", assets = TB_ASSETS_DIR, generated = TB_GENERATED_ASSETS_DIR;
    std::string match;
    int cell = 160, columns = 12, frames = 0;
    bool side = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that needs a value but comes last fails its test below and ends in the final
        // branch, which reports it as incomplete.
        bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--out" && hasValue) {
            out = argv[++i];
        } else if (a == "--assets" && hasValue) {
            assets = argv[++i];
        } else if (a == "--side") {
            side = true;
        } else if (a == "--match" && hasValue) {
            match = argv[++i];
        } else if (a == "--generated" && hasValue) {
            generated = argv[++i];
        } else if ((a == "--cell" || a == "--columns" || a == "--frames") && hasValue) {
            int v = std::atoi(argv[++i]);
            // atoi turns text that is no number into 0, which is below either minimum and so is
            // refused. That also keeps 0 frames out of reach of the command line, leaving it to
            // mean that the option was not given.
            if (v < (a == "--cell" ? 32 : 1) || v > 2048) {
                std::fprintf(stderr, "contact_sheet: %s out of range\n", a.c_str());
                return 2;
            }
            (a == "--cell" ? cell : a == "--columns" ? columns : frames) = v;
        } else {
            std::fprintf(stderr, "contact_sheet: unknown or incomplete argument '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }

    tb::SheetRenderer renderer;
    std::string error;
    if (!renderer.Open(cell, assets, generated, error)) {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    // Must come before the first figure is drawn, so that all of them are seen from the same side.
    if (side) renderer.SetFigureYaw(90);
    Sheet sheet(cell, columns);
    auto wanted = [&match](const std::string& name) {
        if (match.empty()) return true;
        // Walks the comma-separated pieces: "run,jump" yields 0 to 3 and 4 to 8, then start
        // becomes 9 and the loop ends. Empty pieces are skipped, since an empty text would match
        // every name.
        for (size_t start = 0; start <= match.size();) {
            size_t end = std::min(match.find(',', start), match.size());
            if (end > start && name.find(match.substr(start, end - start)) != std::string::npos) return true;
            start = end + 1;
        }
        return false;
    };

    Section models{"Models", {}};
    for (const auto& name : Names(fs::path(generated) / "meshes", ".glb")) {
        if (!wanted(name)) continue;
        bool hasTemplate = fs::exists(fs::path(assets) / "templates" / (name + ".json"));
        models.items.push_back({name, hasTemplate ? renderer.Template(name) : renderer.Mesh(name)});
    }
    // A section left empty by the filter is not added, so no bare title appears.
    if (!models.items.empty()) sheet.Add(models);

    for (const auto& [title, figure, folder] :
         {std::tuple{"Hero clips", "hero001", "hero"}, std::tuple{"Chaser clips", "chaser", "chaser"}}) {
        Section poses{title, {}};
        for (const auto& clip : Clips(assets, folder)) {
            // The filter sees the name with its folder, so "hero/" keeps all the hero's clips
            // although the captions show only the part after the slash.
            if (!wanted(clip)) continue;
            std::string leaf = clip.substr(clip.find('/') + 1);
            if (frames == 0) {
                poses.items.push_back({leaf, renderer.Template(figure, clip, PoseTime(clip))});
                continue;
            }
            for (int f = 0; f < frames; ++f) {
                // Spreads the moments from start to end inclusive: 5 frames give 0, 0.25, 0.5,
                // 0.75 and 1. A single frame takes the middle, as the formula would divide by
                // zero.
                float t = frames == 1 ? 0.5f : static_cast<float>(f) / static_cast<float>(frames - 1);
                char label[16];
                // t stays within 0 and 1, so the text is five characters, well inside the buffer.
                std::snprintf(label, sizeof label, " %.2f", t);
                poses.items.push_back({leaf + label, renderer.Template(figure, clip, t)});
            }
        }
        if (!poses.items.empty()) sheet.Add(poses);
    }

    Section textures{"Textures", {}};
    for (const auto& name : Names(fs::path(generated) / "textures", ".png")) {
        if (wanted(name)) textures.items.push_back({name, renderer.Texture(name)});
    }
    if (!textures.items.empty()) sheet.Add(textures);

    if (!sheet.Write(out, error)) {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    std::printf("contact_sheet: wrote %s\n", out.c_str());
    return 0;
}
