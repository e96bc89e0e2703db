/*
 * Turns the interface's draw list into triangles for the batch, once per overlay pass. Install
 * registers a callback that refreshes the interface, walks the list in order, sets each visible
 * element's clip and hands it to the image or the text path. Both paths build a mesh, let the
 * element modify it, convert its colours to bytes and queue it. Positions are already in screen
 * pixels at that point, so nothing is transformed here.
 */
#include "platform/render/InterfaceRenderer.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/FontMeasurer.h"
#include "platform/render/InterfaceBatch.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextRasterizer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace tb {
namespace {

std::vector<InterfaceVertex> Convert(const UIMesh& mesh) {
    std::vector<InterfaceVertex> out;
    out.reserve(mesh.size());
    // The slot of 0 is a placeholder; the batch overwrites it.
    for (const UIVertex& v : mesh) out.push_back({v.position, v.uv, InterfaceBatch::ToBytes(v.color), 0});
    return out;
}

std::optional<ClipRect> ClipOf(const Graphic& g) {
    if (!g.clipped) return std::nullopt;
    const UIRect& r = g.clipRect;
    // Rounds outwards so that partly covered edge pixels stay visible: 10.4 to 20.2 becomes x 10,
    // width 11.
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
    return ClipRect{x0, y0, x1 - x0, y1 - y0};
}

void DrawImage(Engine& engine, const Image& image, InterfaceBatch& ui) {
    const Texture* texture = nullptr;
    TextureRef keep;
    // A run-time texture wins over a named one. With neither, the pointer stays null, the mesh is
    // built with a zero size and the batch draws plain colour.
    if (image.sprite.runtimeTexture) {
        texture = image.sprite.runtimeTexture.get();
    } else if (!image.sprite.texture.empty()) {
        keep = TextureLibrary::Get(engine, image.sprite.texture);
        texture = keep.get();
    }
    UIMesh mesh;
    image.BuildMesh(
        mesh,
        texture ? Vec2{static_cast<float>(texture->width()), static_cast<float>(texture->height())} : Vec2{});
    image.ModifyMesh(mesh);
    ui.Triangles(texture, Convert(mesh));
}

void DrawText(const Text& text, InterfaceBatch& ui) {
    TextRasterizer& raster = TextRasterizer::Instance();
    // Glyphs are rasterised at their final screen size, not scaled later: size 24 at a scale of
    // 1.5 gives 36 pixels. The minimum is 1.
    int pixels = std::max(
        1, static_cast<int>(
               std::lround(static_cast<float>(text.shownFontSize > 0 ? text.shownFontSize : text.fontSize) *
                           text.pixelScale.y)));
    const UIRect& box = text.screenRect;
    Vec2 scale = text.pixelScale;
    for (const TextLine& line : text.lines) {
        // Direction is decided once from the joined runs, so runs in different scripts on one line
        // are still placed from the same end.
        std::string whole;
        for (const PlacedRun& run : line.runs) whole += run.text;
        bool rtl = TextRasterizer::IsRightToLeft(whole);
        float top = box.yMax() - line.top * scale.y;
        for (const PlacedRun& run : line.runs) {
            const RasterText& r = raster.Render(text.font, pixels, run.text);
            if (!r.texture) continue;
            float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
            // With box.x 10, line.x 0, line.width 100, run.x 30, scale 2 and a bitmap 40 wide, a
            // right-to-left run starts at 10 + 140 - 40 = 110, a left-to-right one at 70. The
            // bitmap width is already in pixels and is not scaled.
            float left = rtl ? box.x + (line.x + line.width - run.x) * scale.x - w
                             : box.x + (line.x + run.x) * scale.x;
            // Whole pixels keep the glyphs as sharp as they were rasterised.
            left = std::round(left);
            float t = std::round(top);
            UIMesh quad;
            Color c = run.color;
            Vec2 p0{left, t - h}, p1{left + w, t};
            quad.push_back({p0, {0, 0}, c});
            quad.push_back({{p1.x, p0.y}, {1, 0}, c});
            quad.push_back({p1, {1, 1}, c});
            quad.push_back({p0, {0, 0}, c});
            quad.push_back({p1, {1, 1}, c});
            quad.push_back({{p0.x, p1.y}, {0, 1}, c});
            text.ModifyMesh(quad);
            ui.Triangles(r.texture.get(), Convert(quad));
        }
    }
}

}  // namespace

void InterfaceRenderer::Install(Engine& engine, RenderSystem& renderer) {
    UISystem* system = UISystem::Of(engine);
    if (!system) system = &UISystem::Install(engine);
    system->SetTextMeasurer(std::make_unique<FontMeasurer>());
    // The callback keeps a reference to the engine, which therefore has to outlive the renderer's
    // use of it.
    renderer.AddOverlay([&engine](InterfaceBatch& ui) {
        UISystem* uiSystem = UISystem::Of(engine);
        if (!uiSystem) return;
        uiSystem->Refresh();
        for (Graphic* g : uiSystem->drawList()) {
            if (!g || !g->visible) continue;
            ui.SetClip(ClipOf(*g));
            if (const auto* image = dynamic_cast<const Image*>(g))
                DrawImage(engine, *image, ui);
            else if (const auto* text = dynamic_cast<const Text*>(g))
                DrawText(*text, ui);
        }
        // Keeps the last element's clip from cutting whatever is drawn into the batch afterwards.
        ui.SetClip(std::nullopt);
    });
}

}  // namespace tb
