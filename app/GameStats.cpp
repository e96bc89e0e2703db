/*
 * Collects frame times and combines them with the renderer's counters into a dump section and, on
 * request, a read-out on the screen. The constructor registers the section in every run and builds
 * the overlay's objects only when the overlay is wanted. From then on NoteFrame drives the rest:
 * it stores the frame's time, watches for the interactive menu until that has been seen once, and
 * refreshes the label.
 */
#include "app/GameStats.h"

#include <cstdio>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tb {
namespace {

double Milliseconds(double seconds) { return seconds * 1000.0; }

}  // namespace

GameStats::GameStats(Engine& engine, RenderSystem* renderer, bool overlay, Clock::time_point launched)
    : engine_(engine), renderer_(renderer), overlay_(overlay), launched_(launched) {
    // The writer keeps a pointer to this object and reads the figures when a dump is made, so the
    // object must outlive the last dump.
    engine_.AddDumpSection("render", [this] {
        // Without a renderer the section keeps its shape with default counters; "drawn" tells the
        // two cases apart.
        const RenderStats stats = renderer_ ? renderer_->stats() : RenderStats{};
        return Json{{"drawn", renderer_ != nullptr},
                    {"drawCalls", stats.drawCalls},
                    {"triangles", stats.triangles},
                    {"frameTimeMs",
                     {{"frames", times_.kept()},
                      {"median", Milliseconds(times_.Median())},
                      {"p95", Milliseconds(times_.P95())}}}};
    });
    if (!overlay_) return;
    // Its own canvas above every page, kept across scenes; it never takes a press.
    GameObject* root = engine_.CreateObject("StatsOverlay");
    root->SetSurvivesSceneChange(true);
    root->AddComponent<Canvas>()->sortingOrder = 32000;
    root->AddComponent<RectTransform>();
    GameObject* line = engine_.CreateObject("StatsText", root);
    auto* rt = line->AddComponent<RectTransform>();
    // Anchors and pivot name the same corner, so sizeDelta is the plain size and the position is
    // an inset of 6 units from that corner.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->sizeDelta = {280, 40};
    rt->anchoredPosition = {6, -6};
    // A dark plate under the figures, so that they read over any page.
    Image* plate = line->AddComponent<Image>();
    plate->color = {0, 0, 0, 0.6f};
    plate->raycastTarget = false;
    Text* text = line->AddComponent<Text>();
    text->fontSize = 14;
    text->color = {1, 1, 0.3f, 1};
    text->horizontalOverflow = HorizontalWrapMode::overflow;
    text->richText = false;
    label_ = text;
}

void GameStats::NoteFrame(double seconds) {
    times_.Note(seconds);
    if (!interactive_ && overlay_) WatchStartUp();
    if (overlay_) ShowOverlay();
}

// Polls the "page" dump section once a frame while the main scene is loaded. A missing or false
// menuShown means trying again on the next frame.
void GameStats::WatchStartUp() {
    if (engine_.sceneName() != "MainGame") return;
    for (const auto& [name, writer] : engine_.dumpSections()) {
        if (name != "page") continue;
        const Json page = writer();
        if (!page.is_object() || !page.value("menuShown", false)) return;
        // Set once and never cleared, so the line is logged once and the page's writer no longer
        // runs every frame.
        interactive_ = true;
        const double seconds = std::chrono::duration<double>(Clock::now() - launched_).count();
        char line[160];
        std::snprintf(line, sizeof line, "%s %.3f s after launch (frame %lld)", kInteractiveLine, seconds,
                      static_cast<long long>(engine_.time.frameCount));
        Log::Info(line);
        return;
    }
}

void GameStats::ShowOverlay() {
    Text* text = label_.Get();
    if (!text) return;
    // Twice a second: a label that changes every frame would be laid out every frame.
    const Clock::time_point now = Clock::now();
    if (now - shownAt_ < std::chrono::milliseconds(500)) return;
    shownAt_ = now;
    const RenderStats stats = renderer_ ? renderer_->stats() : RenderStats{};
    char line[200];
    std::snprintf(line, sizeof line, "draw calls %d  triangles %d\nframe %.1f ms median, %.1f ms p95",
                  stats.drawCalls, stats.triangles, Milliseconds(times_.Median()),
                  Milliseconds(times_.P95()));
    text->text = line;
}

}  // namespace tb
