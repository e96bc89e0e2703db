// The interface layout pass (UISystem::Refresh, once a frame) over a shop-like page: a scrolling
// list of rows, each a button with an icon, a price label with colour markup and a title, stacked
// by a vertical layout group that sizes the list. Target: under 1 ms a pass for 100 rows.

#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UISystem.h"

namespace {

// The tree is built from the inside out, rows first and the canvas last, because each level needs
// its finished child for its "children" array.
tb::Json ShopPage(int rows) {
    tb::Json list = tb::Json::array();
    for (int i = 0; i < rows; ++i) {
        // Each row is 80 units tall. The two texts stretch with the row but stay 100 units
        // narrower and sit 50 to the right, so with centred pivots they leave the left 100 units
        // to the icon, which spans 10 to 70.
        list.push_back(tb::Json::parse(R"({"name": "Row", "components": [
            {"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 80},
            {"type": "Image", "sprite": "ui/row"}, {"type": "Button"}],
          "children": [
            {"name": "Icon", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                "anchoredPosition": [40, 0], "sizeDelta": [60, 60]}, {"type": "Image", "sprite": "ui/icon"}]},
            {"name": "Title", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 1],
                "sizeDelta": [-100, 0], "anchoredPosition": [50, 0]},
                {"type": "Text", "fontSize": 22, "text": "Super sneakers last longer with every upgrade"}]},
            {"name": "Price", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5],
                "sizeDelta": [-100, 0], "anchoredPosition": [50, 0]},
                {"type": "Text", "fontSize": 20, "text": "<color=orange>2500</color> coins"}]}]})"));
    }
    // Anchor and pivot lie on the top edge, so the list grows downwards as the fitter sizes it. 20
    // rows prefer 20 * 80 + 19 * 4 = 1676 units, 100 rows 8396.
    tb::Json content = {{"name", "Content"},
                        {"components", tb::Json::parse(R"([
                            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1]},
                            {"type": "VerticalLayoutGroup", "spacing": 4, "childForceExpandHeight": false},
                            {"type": "ContentSizeFitter", "verticalFit": "preferredSize"}])")},
                        {"children", list}};
    // On a 1080 x 1920 canvas the view measures 1040 x 1720, so 20 rows fit whole while 100 run
    // far past the mask. The ScrollRect names its content by path from the root, so renaming any
    // of the three objects means changing that path too.
    tb::Json view = {{"name", "View"},
                     {"components", tb::Json::parse(R"([
                         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -200]},
                         {"type": "Image"}, {"type": "RectMask2D"},
                         {"type": "ScrollRect", "content": "Canvas/View/Content", "horizontal": false}])")},
                     {"children", tb::Json::array({content})}};
    tb::Json canvas = {{"name", "Canvas"},
                       {"components", tb::Json::parse(R"([{"type": "Canvas"}, {"type": "RectTransform"}])")},
                       {"children", tb::Json::array({view})}};
    return {{"objects", tb::Json::array({canvas})}};
}

}  // namespace

static void BM_LayoutPass(benchmark::State& state) {
    tb::Log::SetQuiet(true);
    tb::Engine engine(TB_ASSETS_DIR);
    engine.screen = {1080, 1920};
    tb::UISystem& ui = tb::UISystem::Install(engine);
    engine.LoadSceneFromJson("Shop", ShopPage(static_cast<int>(state.range(0))));
    // One pass before the timed loop keeps first-time work out of the figures; the loop then
    // measures repeated passes over a page that does not change.
    ui.Refresh();
    for (auto _ : state) {
        ui.Refresh();
        benchmark::DoNotOptimize(ui.drawList().data());
    }
    // Read from the last pass, so a change in what gets drawn shows up beside the time it took.
    state.counters["visible"] = static_cast<double>(ui.drawList().size());
}
// Times print in microseconds, so the target for 100 rows reads as 1000.
BENCHMARK(BM_LayoutPass)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

static void BM_RichTextParse(benchmark::State& state) {
    // The sample has one named and one hexadecimal colour, so both forms of the tag are parsed.
    const std::string text =
        "Share this game with your friends on your Facebook page to unlock "
        "<color=green>Stela</color> for <color=#ffa500>free</color>.";
    for (auto _ : state) benchmark::DoNotOptimize(tb::RichText::Parse(text, {}));
}
BENCHMARK(BM_RichTextParse);

BENCHMARK_MAIN();
