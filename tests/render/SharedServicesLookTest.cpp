// The shared run-screen pieces as the player sees them: the power-up timer stack in its two
// columns, the plus-number badge and the two banners with their gradient words.
// TB_TEST_SHOTS=DIR keeps the pictures (services_win_banner.png, services_bonus_banner.png).

#include "platform/render/InterfaceRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISystem.h"
#include "state/Modules.h"
#include "state/ModulesFields.h"
#include "state/PanelShowUseItem.h"
#include "tests/render/RenderFixture.h"

namespace tb::testing {
namespace {

class SharedServicesLook : public RenderTest {
protected:
    SharedServicesLook() {
        engine->AddAssetRoot(TB_GENERATED_ASSETS_DIR);
        UISystem::Install(*engine);
        if (renderer) InterfaceRenderer::Install(*engine, *renderer);
        ModulesFields::RestoreDefaults();
    }
    ~SharedServicesLook() override { ModulesFields::RestoreDefaults(); }

    void Build() {
        ASSERT_TRUE(engine->LoadSceneNow("test/ServicesHud"));
        Modules::containMesItems = Find("Canvas/MesItems");
        Modules::panelShowEatItemsLeft = engine->Template("panelShowEatItemsLeft");
        Modules::panelShowEatItemsRight = engine->Template("panelShowEatItemsRight");
        Modules::panelEffectAddPoint = engine->Template("panelEffectAddPoint");
        Modules::panelTextEffectBonus = Find("Canvas/TextEffectBonus");
        Modules::panelTextEffectWinLose = Find("Canvas/TextEffectWinLose");
        Modules::totalSkis = 5;
        const std::pair<TypeItems, const char*> picked[] = {{TypeItems::hoverboard, "iconHoverboard"},
                                                            {TypeItems::sneaker, "iconSneaker"},
                                                            {TypeItems::magnet, "iconMagnet"}};
        float fill = 1;
        for (const auto& [kind, icon] : picked) {
            Sprite sprite;
            sprite.texture = icon;
            Modules::SetPanelShowItem(kind, sprite);
            // Timers part-way through, as a run shows them: long ones, so that the frames of the
            // picture drain them no further to speak of.
            auto* panel = Find("Canvas/MesItems")->children().back()->GetComponent<PanelShowUseItem>();
            panel->ResetTime(Vec2{1000, 1000});
            panel->runTimeCool = static_cast<int>(static_cast<float>(panel->totalTime) * (1 - fill));
            fill -= 0.3f;
        }
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60);
    }
    // Pixels in a rectangle that pass a test.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
};

TEST_F(SharedServicesLook, TimerPanelsSitInTheirColumnsAndTheWinBannerCrossesTheScreen) {
    Build();
    Modules::ShowMessageWinLose(0, "WIN BONUS", 500);
    Run(40);
    Modules::ShowPanelEffectAddPoint(2, {0, 0, 0}, Find("Canvas/EffectAddPoint"), 1.0f);
    Run(6);
    Draw("services_win_banner");

    const Rgb sky{79, 195, 247}, sun{255, 210, 63};
    // The full bar of the first panel (left column, row 0) and the right column's bar beside it;
    // the container's 1080 units span the 480-pixel screen.
    EXPECT_LE(Distance(Around(60, 162), sun), 12) << "the left bar";
    EXPECT_LE(Distance(Around(420, 162), sun), 12) << "the right bar, draining towards its icon";
    EXPECT_GT(Distance(Around(376, 162), sun), 60) << "the drained part of the right bar";
    EXPECT_LE(Distance(Around(60, 189), sun), 12) << "the second row of the left column";
    EXPECT_LE(Distance(Around(240, 162), {91, 101, 118}), 4) << "the ground shows between the columns";

    // The dark band behind the banner, with green-bottomed words on it and the coins line in gold.
    const Rgb band = Around(8, 400 + 150);
    EXPECT_LT(band.b, sky.b - 60);
    // The title's gradient: pale at the top of its letters, green at their foot.
    EXPECT_GT(Count(20, 604, 460, 620, [](Rgb p) { return p.g > 230 && p.r > 170; }), 100);
    EXPECT_EQ(Count(20, 604, 460, 620, [](Rgb p) { return p.g > 200 && p.r < 100; }), 0);
    EXPECT_GT(Count(20, 572, 460, 588, [](Rgb p) { return p.g > 200 && p.r < 100; }), 100);
    EXPECT_GT(Count(100, 470, 380, 510, [](Rgb p) { return p.r > 220 && p.g > 180 && p.b < 110; }), 50);

    // The badge in the top right corner.
    EXPECT_GT(Count(400, 650, 480, 710, [](Rgb p) { return p.r > 220 && p.g > 180 && p.b < 110; }), 30);
}

TEST_F(SharedServicesLook, TheBonusRoadBannerIsOrangeAtTheFootOfItsWords) {
    Build();
    Modules::ShowMessageBonusRoad(2);
    Run(40);
    Draw("services_bonus_banner");
    EXPECT_GT(Count(20, 520, 460, 660, [](Rgb p) { return p.r > 220 && p.g > 100 && p.g < 190 && p.b < 90; }),
              100);
}

}  // namespace
}  // namespace tb::testing
