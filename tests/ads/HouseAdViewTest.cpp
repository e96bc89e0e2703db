// The views the game asks about every frame ("does an advert cover the screen?") are found without a
// walk of the hierarchy; the answer must be the one the walk gives, engine by engine, as views come,
// hide and go.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ads/HouseAdView.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace tb::testing {
namespace {

std::vector<HouseAdView*> Sorted(std::vector<HouseAdView*> views) {
    std::sort(views.begin(), views.end());
    return views;
}

void ExpectSameAsTheWalk(const Engine& engine) {
    EXPECT_EQ(Sorted(HouseAdView::OnScreen(engine)), Sorted(engine.FindObjectsOfType<HouseAdView>()));
}

TEST(HouseAdViewTest, OnScreenFindsWhatASearchOfTheHierarchyFinds) {
    Log::SetQuiet(true);
    Engine first("");
    GameObject* shown = first.CreateObject("Shown");
    shown->AddComponent<HouseAdView>();
    GameObject* hiddenParent = first.CreateObject("HiddenParent");
    hiddenParent->SetActive(false);
    first.CreateObject("UnderHidden", hiddenParent)->AddComponent<HouseAdView>();
    GameObject* nested = first.CreateObject("Nested", first.CreateObject("Holder"));
    auto* disabled = nested->AddComponent<HouseAdView>();
    disabled->SetEnabled(false);  // still found: the search asks for the object's activity only
    first.AddTemplate("AdvertTemplate", Json::parse(R"({"components": [{"type": "HouseAdView"}]})"));

    Engine second("");
    GameObject* other = second.CreateObject("OtherEngine");
    other->AddComponent<HouseAdView>();

    ASSERT_EQ(HouseAdView::OnScreen(first).size(), 2u);
    ExpectSameAsTheWalk(first);
    ExpectSameAsTheWalk(second);

    hiddenParent->SetActive(true);
    nested->SetActive(false);
    ExpectSameAsTheWalk(first);

    first.Destroy(shown);
    first.Frame(1.0f / 60.0f);
    second.DestroyImmediate(other);
    ExpectSameAsTheWalk(first);
    ExpectSameAsTheWalk(second);
    EXPECT_TRUE(HouseAdView::OnScreen(second).empty());
}

}  // namespace
}  // namespace tb::testing
