#pragma once
// The run hero of template "hero001" on a flat stretch of track: a wide ground slab whose top is
// y = 0, optional roofs and gaps added per test, the model reset, and the run in `play` with the
// tutorial done unless a test asks for it.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "run/HeroController.h"
#include "state/Modules.h"
#include "tests/state/StateFixture.h"

namespace tb::testing {

class HeroTest : public StateTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    HeroTest() {
        engine.AddAssetRoot(TB_GENERATED_ASSETS_DIR);
        Modules::gameGuide = "NO";
        installedHeroHooks = HeroController::hooks();
        HeroController::hooks() = {};
    }
    ~HeroTest() override { HeroController::hooks() = installedHeroHooks; }

    // `extraObjects` is a JSON list of more scene objects (roofs, platforms).
    void Load(const std::string& extraObjects = "[]") {
        Json objects = Json::parse(R"([
            {"name": "Ground", "layer": "KZP-Terrain", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [30, 1, 200]}]}])");
        for (auto& o : Json::parse(extraObjects)) objects.push_back(o);
        ASSERT_TRUE(engine.LoadSceneFromJson("HeroTrack", Json{{"objects", objects}}));
        GameObject* prototype = engine.Template("hero001");
        ASSERT_NE(prototype, nullptr);
        GameObject* made = engine.Instantiate(*prototype);
        ASSERT_NE(made, nullptr);
        made->transform().SetPosition(Vec3{0, 0.02f, 0});
        Modules::mainCharacter = made;
        hero = made->GetComponent<HeroController>();
        ASSERT_NE(hero, nullptr);
        Frames(3);
        Modules::statusGame = StatusGame::play;
        hero->ReStart();
        Frames(30);  // settle on the ground
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Frames until `done` holds, at most `limit`; the number taken, or -1.
    template <class F>
    int FramesUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            engine.Frame(kFrame);
        }
        return done() ? limit : -1;
    }
    Vec3 Position() const { return hero->transform().position(); }
    const GameObject& Box() const { return *hero->myCollider.Get(); }

    HeroController* hero = nullptr;
    HeroHooks installedHeroHooks;
};

}  // namespace tb::testing
