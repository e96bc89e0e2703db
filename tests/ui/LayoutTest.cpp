// Canvas scaling, rectangles, layout groups and the interface properties clips animate.

#include <gtest/gtest.h>

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "tests/ui/UIFixture.h"

namespace tb::testing {
namespace {

// Compares in screen pixels, with y pointing up and x, y the lower-left corner. The label matters
// because a failure is reported at these lines, not at the caller's.
void ExpectRect(const UIRect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.x, x, 0.01f) << what;
    EXPECT_NEAR(r.y, y, 0.01f) << what;
    EXPECT_NEAR(r.width, w, 0.01f) << what;
    EXPECT_NEAR(r.height, h, 0.01f) << what;
}

TEST_F(UITest, CanvasScalesTheReferenceScreenAndRectsFollowAnchorsPivotAndScale) {
    // The reference is 480 by 800. The width gives 1080 / 480 = 2.25 and the height would give
    // 1920 / 800 = 2.4, so the expected factor shows that the canvas follows the width by default.
    // The size is set before loading, because the rectangles are read straight afterwards.
    engine.screen = {1080, 1920};  // 2.25 times the reference
    LoadScene(
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
        "children": [
          {"name": "Stretch", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "sizeDelta": [-20, -20]}]},
          {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                             "pivot": [1, 1], "sizeDelta": [100, 50], "anchoredPosition": [-10, -10]}]},
          {"name": "Half", "scale": [0.5, 0.5, 1], "position": [40, 0, 0],
           "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}],
           "children": [{"name": "Inner", "components": [{"type": "RectTransform", "sizeDelta": [100, 100],
                                                          "anchoredPosition": [100, 0]}]}]}
        ]}]})");
    EXPECT_FLOAT_EQ(Get<Canvas>("Canvas")->scaleFactor, 2.25f);
    // A negative size on stretched anchors is an inset: 20 units less than the canvas, shared by
    // both sides, is 10 * 2.25 = 22.5 pixels at each edge. The corner element hangs from its
    // upper-right pivot, so its own size is subtracted as well.
    ExpectRect(Get<RectTransform>("Canvas/Stretch")->screenRect, 22.5f, 22.5f, 1035, 1875, "stretch");
    ExpectRect(Get<RectTransform>("Canvas/Corner")->screenRect, 1080 - 22.5f - 225, 1920 - 22.5f - 112.5f,
               225, 112.5f, "corner");
    // Half: pivot at the centre + 40 units, 100 x 100 units on the screen; Inner moves half as far.
    ExpectRect(Get<RectTransform>("Canvas/Half")->screenRect, 540 + 90 - 112.5f, 960 - 112.5f, 225, 225,
               "half");
    // A parent's scale applies to both the offset and the size of its child: 100 * 0.5 * 2.25 =
    // 112.5 pixels each. The centre is therefore 112.5 to the right of Half's, and the left edge
    // half a width back from there.
    ExpectRect(Get<RectTransform>("Canvas/Half/Inner")->screenRect, 540 + 90 + 112.5f - 56.25f, 960 - 56.25f,
               112.5f, 112.5f, "inner");

    // Matching the height on a wide screen.
    Get<Canvas>("Canvas")->matchWidthOrHeight = 1;
    // The height now gives 800 / 800 = 1, where the width would give about 3.33. Refresh applies
    // the new screen size without running a frame.
    engine.screen = {1600, 800};
    ui.Refresh();
    EXPECT_FLOAT_EQ(Get<Canvas>("Canvas")->scaleFactor, 1.0f);
    EXPECT_FLOAT_EQ(Get<RectTransform>("Canvas/Stretch")->screenRect.width, 1580);
}

TEST_F(UITest, VerticalLayoutPlacesRowsAndFollowsChangingPreferredHeights) {
    LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "List", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 100]},
            {"type": "VerticalLayoutGroup", "padding": [10, 10, 5, 5], "spacing": 10, "childForceExpandHeight": false},
            {"type": "ContentSizeFitter", "verticalFit": "preferredSize"}],
         "children": [
            {"name": "Row0", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 80}]},
            {"name": "Row1", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 80}]},
            {"name": "Gone", "active": false, "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 500}]},
            {"name": "Free", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "ignoreLayout": true}]},
            {"name": "Row2", "components": [{"type": "RectTransform", "sizeDelta": [50, 40]}]}
        ]}]}]})");
    // Rows are stacked from the top while screen y points up, so this turns a row's upper edge
    // into its distance from the top of the 800 unit screen. The list is anchored and pivoted at
    // the top, so its own top stays at 0 however tall it grows.
    auto top = [&](const char* row) { return 800 - Get<RectTransform>(row)->screenRect.yMax(); };
    // The top padding of 5 comes first, then each row adds its height and the spacing: 5 + 80 + 10
    // = 95, and 95 + 80 + 10 = 185. The inactive row and the one that ignores layout take neither
    // height nor spacing; counting Gone would push Row2 down by 510.
    EXPECT_NEAR(top("Canvas/List/Row0"), 5, 0.01f);
    EXPECT_NEAR(top("Canvas/List/Row1"), 95, 0.01f);
    EXPECT_NEAR(top("Canvas/List/Row2"), 185, 0.01f);
    EXPECT_FLOAT_EQ(Get<RectTransform>("Canvas/List/Row2")->screenRect.height, 40);  // its own size
    // The width is the list's 300 less 10 of padding on each side, although the row itself asks
    // for no width.
    ExpectRect(Get<RectTransform>("Canvas/List/Row0")->screenRect, 10, 800 - 85, 280, 80,
               "row0 fills the width");
    // The fitter replaces the list's own height of 100 with the sum of paddings, rows and gaps,
    // 230.
    EXPECT_FLOAT_EQ(Get<RectTransform>("Canvas/List")->screenRect.height, 5 + 80 + 10 + 80 + 10 + 40 + 5);

    // A row that opens pushes the rows below it down, and the list grows with it.
    Get<LayoutElement>("Canvas/List/Row0")->preferredHeight = 160;
    // Row0 is 80 taller, so each later row and the list's lower edge move by exactly 80: 95
    // becomes 175, 185 becomes 265, and the height goes from 230 to 310.
    Frames(2);
    EXPECT_NEAR(top("Canvas/List/Row1"), 175, 0.01f);
    EXPECT_NEAR(top("Canvas/List/Row2"), 265, 0.01f);
    EXPECT_FLOAT_EQ(Get<RectTransform>("Canvas/List")->screenRect.height, 5 + 160 + 10 + 80 + 10 + 40 + 5);
}

TEST_F(UITest, HorizontalLayoutSharesSpareWidthByFlexibleWeights) {
    LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [400, 50]},
            {"type": "HorizontalLayoutGroup", "childForceExpandWidth": false, "childAlignment": "middleCenter"}],
         "children": [
            {"name": "A", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredWidth": 100, "flexibleWidth": 1}]},
            {"name": "B", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredWidth": 100, "flexibleWidth": 3}]}
        ]}]}]})");
    Frames(1);
    // The children prefer 200 of the bar's 400 units. The other 200 are split 1 to 3, so A gets
    // 100 + 50 and B gets 100 + 150.
    EXPECT_FLOAT_EQ(Get<RectTransform>("Canvas/Bar/A")->screenRect.width, 150);
    EXPECT_FLOAT_EQ(Get<RectTransform>("Canvas/Bar/B")->screenRect.width, 250);
    // The bar is centred on the 480 wide screen, so its left edge is at 40.
    EXPECT_FLOAT_EQ(Get<RectTransform>("Canvas/Bar/B")->screenRect.x, 40 + 150);
    // Without flexible rows the pair sits in the middle.
    Get<LayoutElement>("Canvas/Bar/A")->flexibleWidth = 0;
    // With both weights at zero the spare 200 units stay empty, and the centred alignment puts
    // half of them, 100, to the left of A.
    Get<LayoutElement>("Canvas/Bar/B")->flexibleWidth = 0;
    Frames(1);
    EXPECT_FLOAT_EQ(Get<RectTransform>("Canvas/Bar/A")->screenRect.x, 40 + 100);
}

TEST_F(UITest, ClipsAnimateInterfaceProperties) {
    // The controller has to be known before the scene is loaded, since the Animator there refers
    // to it by name. Curve paths start below the object with the Animator, so "Ring" means
    // Canvas/Ring.
    AnimationLibrary::Of(engine).AddController(
        "hud", Json::parse(R"({"states": [{"name": "Run", "clip": {"name": "hud",
        "length": 1, "curves": [
            {"path": "Ring", "property": "fill", "keys": [[0, 1], [1, 0]]},
            {"path": "Ring", "property": "color", "keys": [[0, [1, 0, 0, 0]], [1, [1, 0, 0, 1]]]},
            {"path": "Panel", "property": "alpha", "keys": [[0, 0], [1, 1]]},
            {"path": "Panel", "property": "size.x", "keys": [[0, 100], [1, 300]]},
            {"path": "Row", "property": "preferredHeight", "keys": [[0, 80], [1, 160]]}]}}]})"));
    LoadScene(
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Animator", "controller": "hud"}],
        "children": [
            {"name": "Ring", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "filled"}]},
            {"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}],
             "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 1, 1, 0.5]}]}]},
            {"name": "Row", "components": [{"type": "RectTransform"}, {"type": "LayoutElement"}]}]}]})");
    // With the load frame this makes 30 frames of 1/60 second, the middle of the one-second clip,
    // so each curve should be halfway between its keys. The tolerances are smaller than one
    // frame's step: fill moves by about 0.017 a frame and the width by about 3.3, so a clip
    // running one frame early or late fails.
    for (int i = 0; i < 29; ++i) engine.Frame(1.0f / 60.0f);  // half a second with the load frame
    EXPECT_NEAR(Get<Image>("Canvas/Ring")->fillAmount, 0.5f, 0.01f);
    EXPECT_NEAR(Get<Image>("Canvas/Ring")->color.a, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(Get<Image>("Canvas/Ring")->color.r, 1.0f);
    EXPECT_NEAR(Get<RectTransform>("Canvas/Panel")->sizeDelta.x, 200, 1);
    // Halfway from 80 to 160. The label checked next has an alpha of 0.5 of its own, and the group
    // stands at 0.5 by now, so it is drawn at 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(Get<LayoutElement>("Canvas/Row")->preferredHeight, 120, 1);
    // The group's alpha reaches the graphics below it.
    EXPECT_NEAR(Get<Image>("Canvas/Panel/Label")->drawColor.a, 0.25f, 0.01f);
}

}  // namespace
}  // namespace tb::testing
