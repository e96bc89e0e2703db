#pragma once
// The game scene as it ships (assets/scenes/MainGame.json) on a fresh model, with the interface
// layer, the hero catalogue of template "hero001" and a flat ground slab in place of the track
// (the chunk pool comes from the loading screen, which these tests skip).

#include <gtest/gtest.h>

#include "flow/PageMainGame.h"
#include "flow/PageMainGameCalls.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UISystem.h"
#include "run/HeroController.h"
#include "state/Modules.h"
#include "tests/state/StateFixture.h"
#include "text/AllLanguages.h"

namespace tb::testing {

class MainPageTest : public StateTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    MainPageTest() {
        engine.AddAssetRoot(TB_GENERATED_ASSETS_DIR);
        UISystem::Install(engine);
        AllLanguages::EnsureLoaded();
        installedHeroHooks = HeroController::hooks();
        HeroController::hooks() = {};
        installedPageHooks = PageMainGame::hooks();
        PageMainGame::hooks() = {};
    }
    ~MainPageTest() override {
        HeroController::hooks() = installedHeroHooks;
        PageMainGame::hooks() = installedPageHooks;
    }

    void Load() {
        Modules::listHeroUse = {engine.Template("hero001")};
        ASSERT_TRUE(engine.LoadSceneNow("MainGame"));
        GameObject* ground = engine.CreateObject("Ground");
        ground->layer = engine.layers().NameToLayer("KZP-Terrain");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent("BoxCollider");
        page::SetField(ground, "BoxCollider", "size", Json::array({30, 1, 400}));
        camera = engine.FindWithTag("MainCamera");
        page = camera->GetComponent<PageMainGame>();
        ASSERT_NE(page, nullptr);
        Frames(2);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Frames until `done` holds, at most `limit`; the number run, or -1.
    template <class F>
    int FramesUntil(F done, int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            engine.Frame(kFrame);
        }
        return done() ? limit : -1;
    }
    void PressBack() {
        engine.input().QueueKey(Key::back, true);
        Frames(1);
        engine.input().QueueKey(Key::back, false);
        Frames(1);
    }
    // Taps to play and waits for the run.
    void StartRun() {
        ASSERT_TRUE(UISystem::Of(engine)->Click("TapToPlay"));
        ASSERT_GE(FramesUntil([] { return Modules::statusGame == StatusGame::play; }), 0);
    }
    HeroController* Hero() const { return page->Hero(); }
    static bool Shown(const Handle<GameObject>& o) { return o && o->activeInHierarchy(); }

    GameObject* camera = nullptr;
    PageMainGame* page = nullptr;
    HeroHooks installedHeroHooks;
    PageMainGameHooks installedPageHooks;
};

}  // namespace tb::testing
