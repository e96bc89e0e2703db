/*
 * Brings a test to the point where the hero page can be pressed and read. SetUp loads the
 * resources, keeps copies of the two catalogues and hands over to LoadScene, which finds the page
 * object that the other helpers read through. LoadScene therefore has to succeed before Open, and
 * Open before BoardsTab, since both wait on the page's own strip building. The reading helpers
 * take a flag that picks the hero side or the board side, so one test body can serve both tabs.
 */
#pragma once
// The game scene as it ships, with the catalogue of the loading screen (every hero and hoverboard
// template) and the hero page from its template, opened through the menu's hero button.

#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "progression/ChangeImageClick.h"
#include "progression/PageConstructHero.h"
#include "run/SkisController.h"
#include "tests/dialogs/ShippedResources.h"
#include "tests/mainpage/MainPageFixture.h"

namespace tb::testing {

class HeroPageTest : public MainPageTest {
protected:
    void SetUp() override {
        LoadShippedResources(engine);
        // A failed ASSERT inside a helper leaves just that helper, so the failure has to be asked
        // for here before the lists are used.
        if (HasFatalFailure()) return;
        ASSERT_EQ(Modules::listHeroUse.size(), 6u);
        ASSERT_GE(Modules::listSkisUse.size(), 5u);
        // Copies, so that a test which relaunches can put both lists back before it loads the
        // scene again.
        catalogueHeroes = Modules::listHeroUse;
        catalogueBoards = Modules::listSkisUse;
        LoadScene();
    }
    void LoadScene() {
        ASSERT_TRUE(engine.LoadSceneNow("MainGame"));
        GameObject* ground = engine.CreateObject("Ground");
        ground->layer = engine.layers().NameToLayer("KZP-Terrain");
        // The box is one unit high and centred at -0.5, which puts its upper face at height 0.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent("BoxCollider");
        page::SetField(ground, "BoxCollider", "size", Json::array({30, 1, 400}));
        camera = engine.FindWithTag("MainCamera");
        page = camera->GetComponent<PageMainGame>();
        ASSERT_NE(page, nullptr);
        Frames(2);
        ASSERT_TRUE(Modules::containHeroConstruct);
        GameObject* pageCamera = Modules::containHeroConstruct->Find("MainCamera");
        heroes = pageCamera ? pageCamera->GetComponent<PageConstructHero>() : nullptr;
        ASSERT_NE(heroes, nullptr);
    }
    // The menu's hero button, then the steps that fill the strip.
    void Open() {
        ASSERT_TRUE(Click("Hero"));
        ASSERT_TRUE(Shown(Modules::containHeroConstruct));
        // The strip grows over several frames. Reading thumbnails before it is complete would miss
        // the later ones, so the wait allows up to 60 frames and a negative result fails.
        ASSERT_GE(FramesUntil([&] { return !heroes->buildingStrip(); }, 60), 0);
        Frames(1);
    }
    void BoardsTab() {
        ASSERT_TRUE(Click("Boards"));
        ASSERT_GE(FramesUntil([&] { return !heroes->buildingStrip(); }, 60), 0);
        Frames(1);
    }
    bool Click(const std::string& name) { return UISystem::Of(engine)->Click(name); }
    // Frames are counted at 60 a second and rounded to the nearest whole one: 1.1 seconds becomes
    // 66 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    std::vector<ChangeImageClick*> Thumbs(bool hero) const {
        std::vector<ChangeImageClick*> out;
        const auto& content = hero ? heroes->contentHero : heroes->contentSkis;
        // Keeps the order of the strip's children, with a null entry for a child that has no
        // ChangeImageClick.
        for (GameObject* button : content->gameObject()->children())
            out.push_back(button->GetComponent<ChangeImageClick>());
        return out;
    }
    ChangeImageClick* Thumb(bool hero, const std::string& code) const {
        for (ChangeImageClick* t : Thumbs(hero)) {
            if (t && t->codeObject == code) return t;
        }
        return nullptr;
    }
    // The codes of the thumbnails that look active.
    std::vector<std::string> Lit(bool hero) const {
        std::vector<std::string> out;
        for (ChangeImageClick* t : Thumbs(hero)) {
            // A thumbnail counts as active when its image currently holds its own front sprite, so
            // more than one code in the result means that an earlier one was not switched off.
            if (t->GetComponent<Image>()->sprite == t->spriteFrontButton) out.push_back(t->codeObject);
        }
        return out;
    }
    std::string Caption(bool hero) const {
        return (hero ? heroes->textValueHero : heroes->textValueSkis)->text;
    }
    Color CaptionColor(bool hero) const {
        return (hero ? heroes->textValueHero : heroes->textValueSkis)->color;
    }

    PageConstructHero* heroes = nullptr;
    std::vector<Handle<GameObject>> catalogueHeroes, catalogueBoards;  // what the loading screen published
};

}  // namespace tb::testing
