// The layout pass lays out only the canvases whose inputs changed: a frame without a change lays
// out nothing, every kind of change lays its canvas out again, and what an incremental pass leaves
// is what a full layout of the same state gives.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/ui/UIFixture.h"

namespace tb::testing {
namespace {

// Two canvases: a page with a panel, a label, a list stacked by a group under a canvas group,
// and a second canvas with a label of its own.
constexpr const char* kScene = R"({"objects": [
  {"name": "Page", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5],
                                      "sizeDelta": [-20, -20]}, {"type": "Image", "color": "#334455"}],
     "children": [
       {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [200, 60]},
                                        {"type": "Text", "text": "Hello there, runner", "fontSize": 20}]}]},
    {"name": "List", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 100]},
        {"type": "CanvasGroup"},
        {"type": "VerticalLayoutGroup", "spacing": 4, "childForceExpandHeight": false},
        {"type": "ContentSizeFitter", "verticalFit": "preferredSize"}],
     "children": [
       {"name": "Row0", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 30},
                                       {"type": "Image"}]},
       {"name": "Row1", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 40},
                                       {"type": "Image"}]}]}]},
  {"name": "Other", "components": [{"type": "Canvas", "sortingOrder": 1}, {"type": "RectTransform"}], "children": [
    {"name": "Score", "components": [{"type": "RectTransform", "sizeDelta": [100, 40]},
                                     {"type": "Text", "text": "1234", "fontSize": 18}]}]}]})";

// Everything the renderer and the presses read of the draw list, in order.
std::string Picture(const UISystem& ui) {
    std::string out;
    for (const Graphic* g : ui.drawList()) {
        const UIRect& r = g->screenRect;
        out += g->gameObject()->name + " " + std::to_string(g->drawOrder) + " " + std::to_string(r.x) + "," +
               std::to_string(r.y) + "," + std::to_string(r.width) + "," + std::to_string(r.height) + " a" +
               std::to_string(g->drawColor.a);
        if (const auto* t = dynamic_cast<const Text*>(g)) {
            out += " " + t->font + "/" + std::to_string(t->fontSize) + "/" + std::to_string(t->lineHeight);
            for (const TextLine& line : t->lines) {
                out += " |" + std::to_string(line.x) + "," + std::to_string(line.top) + ":";
                for (const auto& run : line.runs) out += run.text;
            }
        }
        out += "\n";
    }
    return out;
}

class LayoutDirtyTest : public UITest {
protected:
    void SetUp() override {
        LoadScene(kScene);
        Frames(3);  // fitters settle
    }
    // The picture a layout of every canvas from scratch gives for the current state.
    std::string FullLayoutPicture() {
        const ScreenState kept = engine.screen;
        engine.screen = {kept.width + 1, kept.height};
        ui.Refresh();
        engine.screen = kept;
        ui.Refresh();
        ui.Refresh();
        return Picture(ui);
    }
};

TEST_F(LayoutDirtyTest, AFrameWithoutChangeLaysOutNothingAndKeepsThePicture) {
    const std::string before = Picture(ui);
    ASSERT_FALSE(ui.drawList().empty());
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_EQ(ui.canvasesLaidOut(), 0) << "frame " << i;
    }
    EXPECT_EQ(Picture(ui), before);
    EXPECT_EQ(FullLayoutPicture(), before);
}

TEST_F(LayoutDirtyTest, WithinACanvasOnlyThePartThatChangedIsLaidOutAgain) {
    Text* label = Get<Text>("Page/Panel/Label");
    const std::string listBefore = Picture(ui).substr(Picture(ui).find("Row0"));
    label->text = "A score that changes every frame";
    ui.Refresh();
    EXPECT_EQ(ui.canvasesLaidOut(), 1);
    EXPECT_EQ(ui.canvasChildrenLaidOut(), 1) << "the panel, not the list beside it";
    EXPECT_EQ(Picture(ui).substr(Picture(ui).find("Row0")), listBefore);
    ui.Refresh();
    EXPECT_EQ(FullLayoutPicture(), Picture(ui));
}

TEST_F(LayoutDirtyTest, EveryKindOfChangeLaysItsCanvasOutAgain) {
    struct Case {
        const char* what;
        std::function<void()> change;
        int canvases;  // laid out by the next pass
    };
    Text* label = Get<Text>("Page/Panel/Label");
    RectTransform* panel = Get<RectTransform>("Page/Panel");
    const std::vector<Case> cases = {
        {"text", [&] { label->text = "Goodbye, runner of the long roads"; }, 1},
        {"font size", [&] { label->fontSize = 26; }, 1},
        {"font", [&] { label->font = "Noto Sans:bold"; }, 1},
        {"alignment", [&] { label->alignment = TextAnchor::middleCenter; }, 1},
        {"colour", [&] { label->color.a = 0.5f; }, 1},
        {"anchors",
         [&] {
             panel->anchorMax = {1, 0.7f};
         },
         1},
        {"size",
         [&] {
             panel->sizeDelta = {-40, -10};
         },
         1},
        {"anchored position",
         [&] {
             panel->anchoredPosition = {5, 7};
         },
         1},
        {"transform position",
         [&] {
             panel->gameObject()->transform().SetLocalPosition({3, 0, 0});
         },
         1},
        {"transform scale",
         [&] {
             panel->gameObject()->transform().SetLocalScale({0.5f, 0.5f, 1});
         },
         1},
        {"deactivated", [&] { engine.Find("Page/List/Row0", true)->SetActive(false); }, 1},
        {"activated", [&] { engine.Find("Page/List/Row0", true)->SetActive(true); }, 1},
        {"layout element", [&] { Get<LayoutElement>("Page/List/Row1")->preferredHeight = 70; }, 1},
        {"component disabled", [&] { Get<Image>("Page/List/Row1")->SetEnabled(false); }, 1},
        {"canvas group", [&] { Get<CanvasGroup>("Page/List")->alpha = 0.25f; }, 1},
        {"object added",
         [&] {
             GameObject* row = engine.CreateObject("Row2", engine.Find("Page/List", true));
             row->AddComponent<RectTransform>();
             row->AddComponent<Image>();
         },
         1},
        {"object destroyed", [&] { engine.DestroyImmediate(engine.Find("Page/List/Row2", true)); }, 1},
        {"the other canvas's label", [&] { Get<Text>("Other/Score")->text = "99999"; }, 1},
        {"marked dirty by hand", [&] { label->MarkLayoutDirty(); }, 1},
        {"canvas deactivated", [&] { engine.Find("Other", true)->SetActive(false); }, 0},
        {"canvas activated", [&] { engine.Find("Other", true)->SetActive(true); }, 1},
        {"screen size",
         [&] {
             engine.screen = {720, 1200};
         },
         2},
        {"measurer (fonts of another language)",
         [&] { ui.SetTextMeasurer(std::make_unique<FixedAdvanceMeasurer>(0.6f, 1.3f)); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = Picture(ui);
        c.change();
        ui.Refresh();
        EXPECT_EQ(ui.canvasesLaidOut(), c.canvases);
        const std::string after = Picture(ui);
        // Deactivating a canvas or a change the picture does not show (a hidden row) aside, the
        // change is on the screen.
        if (c.canvases > 0 && std::string(c.what) != "marked dirty by hand") {
            EXPECT_NE(after, before);
        }
        // A layout settles within a pass or two, then lays out nothing again.
        ui.Refresh();
        ui.Refresh();
        EXPECT_EQ(ui.canvasesLaidOut(), 0);
        const std::string settled = Picture(ui);
        EXPECT_EQ(FullLayoutPicture(), settled);
    }
}

}  // namespace
}  // namespace tb::testing
