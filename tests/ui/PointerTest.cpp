// Presses, clicks by name, raw pointer events, scroll views and clipping.

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "tests/ui/UIFixture.h"

namespace tb::testing {
namespace {

// Low covers 140..340 x 300..500; High, drawn later, covers 240..340 x 400..500 and holds a label
// and an icon (the icon is a raycast target of its own, at 280..300 x 440..460).
constexpr const char* kTwoButtons = R"({"objects": [
    {"name": "Probe", "components": [{"type": "CallProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Low", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Probe", "operation": "A"}]}]},
        {"name": "High", "components": [{"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [50, 50]},
            {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Probe", "operation": "B"}]}],
         "children": [
            {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "sizeDelta": [0, 0]}, {"type": "Text", "text": "Go"}]},
            {"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [20, 20]}, {"type": "Image"}]}]}
    ]}]})";

using Calls = std::vector<std::string>;

TEST_F(UITest, PressGoesToTheTopMostButtonAndNotThroughADisabledOne) {
    LoadScene(kTwoButtons);
    Tap({320, 480});  // the overlap
    Tap({290, 450});  // the icon: the press climbs to its button
    Tap({250, 410});  // the label lets the press through to its button as well
    Tap({160, 320});  // Low alone
    EXPECT_EQ(Probe().calls, (Calls{"B", "B", "B", "A"}));

    Probe().calls.clear();
    Get<Button>("Canvas/High")->interactable = false;
    Tap({320, 480});
    EXPECT_TRUE(Probe().calls.empty());  // taken by High, which does nothing
    Tap({160, 320});
    EXPECT_EQ(Probe().calls, (Calls{"A"}));

    // A group that stops blocking lets presses reach what lies below.
    Probe().calls.clear();
    Get<Button>("Canvas/High")->interactable = true;
    engine.Find("Canvas/High")->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({320, 480});
    EXPECT_EQ(Probe().calls, (Calls{"A"}));
}

TEST_F(UITest, ReleaseAwayFromTheButtonCancelsTheClick) {
    LoadScene(kTwoButtons);
    Down({320, 480});
    Up({10, 10});
    Down({320, 480});
    Move({10, 10});
    Up({320, 480});  // back over it: still a click, as no drag took the press
    EXPECT_EQ(Probe().calls, (Calls{"B"}));
}

TEST_F(UITest, ClickByNamePressesActiveInteractableButtonsAndCopies) {
    LoadScene(kTwoButtons);
    ASSERT_TRUE(engine.clickHandler);
    EXPECT_TRUE(engine.clickHandler("High"));
    EXPECT_FALSE(engine.clickHandler("Label"));  // not a button
    EXPECT_FALSE(engine.clickHandler("Nope"));

    GameObject* high = engine.Find("Canvas/High");
    GameObject* copy = engine.Instantiate(*high, high->parent());
    ASSERT_EQ(copy->name, "High(Clone)");
    high->SetActive(false);
    EXPECT_TRUE(engine.clickHandler("High"));  // the copy answers to its original's name
    copy->name = "Boost7";
    copy->GetComponent<Button>()->automationName = "Boost";
    EXPECT_TRUE(engine.clickHandler("Boost"));
    copy->GetComponent<Button>()->interactable = false;
    EXPECT_FALSE(engine.clickHandler("Boost"));
    EXPECT_EQ(Probe().calls, (Calls{"B", "B", "B"}));
}

TEST_F(UITest, PointerEventsReportDownHeldAndUp) {
    LoadScene(R"({"objects": [{"name": "Probe", "components": [{"type": "CallProbe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Area", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": [0, 0, 0, 0]},
            {"type": "PointerEvents",
             "onDown": [{"target": "Probe", "operation": "Word", "arg": "down"}],
             "onHeld": [{"target": "Probe", "operation": "Word", "arg": "held"}],
             "onUp": [{"target": "Probe", "operation": "Word", "arg": "up"}]}]}]}]})");
    Down({100, 100});
    Move({100, 160});
    Frames(1);
    Up({100, 200});
    EXPECT_EQ(Probe().calls, (Calls{"down", "held", "held", "held", "up"}));
    const PointerEventData* last = ui.eventSystem()->currentPointer();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->position, (Vec2{100, 200}));
    EXPECT_EQ(last->pressPosition, (Vec2{100, 100}));
}

// A 200 x 200 viewport (140..340 x 300..500) clipping a 600-high list: Row sits at its top, Far
// lies below the viewport (y 150..250).
constexpr const char* kList = R"({"objects": [
    {"name": "Probe", "components": [{"type": "CallProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
            {"type": "RectMask2D"},
            {"type": "ScrollRect", "content": "Canvas/View/Content", "horizontal": false}],
         "children": [{"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                                          "pivot": [0.5, 1], "sizeDelta": [0, 600]}],
            "children": [
              {"name": "Row", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                  "pivot": [0.5, 1], "sizeDelta": [200, 100]}, {"type": "Image"},
                  {"type": "Button", "onClick": [{"target": "Probe", "operation": "A"}]}]},
              {"name": "Far", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                  "pivot": [0.5, 1], "sizeDelta": [200, 100], "anchoredPosition": [0, -250]}, {"type": "Image"},
                  {"type": "Button", "onClick": [{"target": "Probe", "operation": "B"}]}]}]}]}
    ]}]})";

TEST_F(UITest, DraggingAListScrollsItInsteadOfClickingTheRow) {
    LoadScene(kList);
    auto* content = Get<RectTransform>("Canvas/View/Content");
    Tap({240, 450});
    EXPECT_EQ(Probe().calls, (Calls{"A"}));

    Down({240, 450});
    Move({240, 470});
    Move({240, 490});
    EXPECT_NEAR(content->anchoredPosition.y, 40, 0.01f);  // follows the finger
    Up({240, 490});
    EXPECT_EQ(Probe().calls, (Calls{"A"}));  // no second click
    Frames(30);
    EXPECT_GT(content->anchoredPosition.y, 45);  // it glides on after the release
}

TEST_F(UITest, ListPulledPastItsEndResistsAndSpringsBack) {
    LoadScene(kList);
    auto* content = Get<RectTransform>("Canvas/View/Content");
    Down({240, 450});
    Move({240, 400});
    Move({240, 350});
    float pulled = content->anchoredPosition.y;
    EXPECT_LT(pulled, -10);
    EXPECT_GT(pulled, -100);  // resists: less than the finger moved
    Up({240, 350});
    Frames(60);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);
}

TEST_F(UITest, ClippedRowsTakeNoPresses) {
    LoadScene(kList);
    Tap({240, 200});  // Far lies here, outside the viewport
    EXPECT_TRUE(Probe().calls.empty());
    EXPECT_FALSE(Get<Graphic>("Canvas/View/Content/Far")->visible);
}

}  // namespace
}  // namespace tb::testing
