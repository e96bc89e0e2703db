// The presentation effects on small scenes of their own: the balloon ride's fog, the speed-line
// angle, the fence lights, the wandering curvature, the blob shadow, the sky's turn by effects
// level, the effects level's particle counts, and the one-shot and hide-myself components.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/CurvedWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Gradient.h"
#include "presentation/ChangeHeightFog.h"
#include "presentation/ChangeLightFence.h"
#include "presentation/CurvedController.h"
#include "presentation/DestroyParticle.h"
#include "presentation/EffectsLevel.h"
#include "presentation/Rotators.h"
#include "presentation/ShadowFixed.h"
#include "state/Modules.h"
#include "state/ModulesFields.h"

namespace tb {
namespace {

// At this step 25 frames make half a second and 50 a full one; the frame counts and expected
// angles, times and particle numbers below are worked out from it.
constexpr float kStep = 0.02f;  // one physics step a frame

// Modules, the emission scale and the quiet log are static state that outlives a test, so the
// fixture resets them around each one. The engine is a member, so each test builds its own scene
// from nothing.
class Effects : public ::testing::Test {
protected:
    // The defaults are restored here as well as in the destructor, so a test does not depend on
    // what ran before it in the same process.
    Effects() : engine(TB_ASSETS_DIR) {
        Log::SetQuiet(true);
        ModulesFields::RestoreDefaults();
    }
    // This runs even when an ASSERT has ended the test early, so state changed halfway through is
    // still put back. The emission scale needs its own reset because the effects level test lowers
    // it.
    ~Effects() override {
        ModulesFields::RestoreDefaults();
        ParticleSystem::SetEmissionScale(1);
        Log::SetQuiet(false);
    }
    // Builds the scene and runs one frame, so components have already been through their first
    // frame when this returns, and time-based checks must count that frame. The result is the
    // first root only, or null for an empty scene; tests with several objects look them up by
    // name.
    GameObject* Load(const char* json) {
        EXPECT_TRUE(engine.LoadSceneFromJson("T", Json::parse(json)));
        engine.Frame(kStep);
        return engine.roots().empty() ? nullptr : engine.roots().front();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }
    Engine engine;
};

// The expected values follow the factor 1 - height / 50. At height 25 it is 0.5, giving start 35,
// end 65 and alpha 0.5. At 50 it is 0, yet the end distance stops at 30, and height 80 gives the
// same values as 50.
TEST_F(Effects, TheBalloonsFogThickensWithHeightAndTheCityFades) {
    Load(R"({ "objects": [
      { "name": "Air", "components": [ { "type": "RenderSettings", "fog": true } ] },
      { "name": "Camera", "components": [ { "type": "ChangeHeightFog", "matBGFakeCity": { "blend": "alpha" },
                                            "colorOrigin": "#ff8040" } ] },
      { "name": "Hero" } ] })");
    auto* fog = engine.Find("Camera")->GetComponent<ChangeHeightFog>();
    auto* air = engine.Find("Air")->GetComponent<RenderSettings>();
    GameObject* hero = engine.Find("Hero");
    ASSERT_TRUE(fog && air && hero && fog->matBGFakeCity);
    Modules::mainCharacter = hero;
    // Puts the fog and the city's colour at their normal values first, so the cases start from
    // colorOrigin, whose red is full.
    fog->ResetValue();

    struct Case {
        float height, start, end, alpha;
    };
    const Case cases[] = {{0, 70, 130, 1}, {25, 35, 65, 0.5f}, {50, 0, 30, 0}, {80, 0, 30, 0}};
    Modules::statusGame = StatusGame::flyScene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        hero->transform().SetPosition({0, c.height, 0});
        Steps(1);
        EXPECT_FLOAT_EQ(air->fogStartDistance, c.start);
        EXPECT_FLOAT_EQ(air->fogEndDistance, c.end);
        EXPECT_FLOAT_EQ(fog->matBGFakeCity->color.a, c.alpha);
        EXPECT_FLOAT_EQ(fog->matBGFakeCity->color.r, 1.0f) << "only the alpha changes";
    }

    // Outside the ride nothing moves; the reset brings back the normal air.
    Modules::statusGame = StatusGame::play;
    // The last case left the start distance at 0. Height 25 would give 35 if the fog still
    // followed the hero, so a start distance still at 0 shows that the update was skipped.
    hero->transform().SetPosition({0, 25, 0});
    Steps(1);
    EXPECT_FLOAT_EQ(air->fogStartDistance, 0);
    fog->ResetValue();
    EXPECT_FLOAT_EQ(air->fogStartDistance, 70);
    EXPECT_FLOAT_EQ(air->fogEndDistance, 130);
    EXPECT_FLOAT_EQ(fog->matBGFakeCity->color.a, 1);
    // The 80 in colorOrigin #ff8040 is 128 of 255, so this shows the reset restores the whole
    // colour and not just the alpha.
    EXPECT_FLOAT_EQ(fog->matBGFakeCity->color.g, 128.0f / 255.0f);
}

TEST_F(Effects, TheSpeedLinesTurnWithTheScreensShape) {
    struct Case {
        int width, height;
        float angle;
    };
    // Each angle is -135 + 25 * width / height, with the ratio held to at most 1. For 1080 x 1920
    // the ratio is 0.5625, so -135 + 14.0625 = -120.9375; 2000 x 800 counts as 1 and gives -110,
    // the same as a square.
    const Case cases[] = {
        {480, 800, -120}, {1080, 1920, -120.9375f}, {400, 1000, -125}, {800, 800, -110},
        {0, 800, -135},   {2000, 800, -110},        {480, 0, -135}};  // no height yet: the narrowest, never a
                                                                      // division by zero
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        EXPECT_NEAR(RotateParticleSpeed::AngleFor(15, c.width, c.height), c.angle, 1e-4f);
    }
    // The component sets its object's rotation every frame.
    GameObject* lines = Load(
        R"({ "objects": [ { "name": "Lines", "components": [ { "type": "RotateParticleSpeed" } ] } ] })");
    // The screen changes after the component's first frame, so the next frame must read the size
    // again rather than keep an angle worked out at start.
    engine.screen = {1080, 1920};
    Steps(1);
    // The angle is compared with its sign: eulerAngles has to return -120.9375, not the equal turn
    // 239.0625.
    EXPECT_NEAR(lines->transform().eulerAngles().y, -120.9375f, 1e-3f);
}

TEST_F(Effects, FenceLightsCycleRedGreenYellowOrRedGreenWithoutYellow) {
    Load(R"({ "objects": [
      { "name": "WithYellow", "components": [ { "type": "MeshRenderer", "mesh": "sphere" },
          { "type": "ChangeLightFence", "lightRed": { "color": "#ff0000" }, "lightGreen": { "color": "#00ff00" },
            "lightYellow": { "color": "#ffff00" }, "timeChange": [0.5, 1] } ] },
      { "name": "NoYellow", "components": [ { "type": "MeshRenderer", "mesh": "sphere" },
          { "type": "ChangeLightFence", "lightRed": { "color": "#ff0000" }, "lightGreen": { "color": "#00ff00" },
            "timeChange": [0.5, 1] } ] } ] })");
    // The lights as they come, one change at a time, each on its own clock (0.5 to 1 s apart).
    const char* const names[] = {"WithYellow", "NoYellow"};
    // shown is an array of two lists, one per fence, while last is a single vector of two null
    // pointers. Starting from null means the first material seen is recorded, but a renderer
    // without a material is not.
    std::vector<const Material*> shown[2], last(2, nullptr);
    // 600 frames are 12 s. With at most 1 s between changes, seven of them fit with room to spare.
    for (int i = 0; i < 50 * 12; ++i) {
        Steps(1);
        for (int k = 0; k < 2; ++k) {
            // Materials are compared by address, so the component must put its own light objects
            // on the renderer, not copies of them.
            const Material* now = engine.Find(names[k])->GetComponent<MeshRenderer>()->material.get();
            // last moves only when an entry is recorded, so a light that stays on for many frames
            // counts once. After seven entries the list is full and later changes are ignored.
            if (now != last[k] && shown[k].size() < 7) shown[k].push_back(last[k] = now);
        }
    }
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(names[k]);
        const auto* light = engine.Find(names[k])->GetComponent<ChangeLightFence>();
        // The order starts at green, the first light shown. A missing lightYellow leaves a cycle
        // of two, so green and red simply alternate.
        const std::vector<const Material*> cycle =
            light->lightYellow ? std::vector<const Material*>{light->lightGreen.get(),
                                                              light->lightYellow.get(), light->lightRed.get()}
                               : std::vector<const Material*>{light->lightGreen.get(), light->lightRed.get()};
        std::vector<const Material*> expected;
        // Seven entries cover two full rounds of three lights and the start of a third, so a wrong
        // wrap from red back to green would show.
        for (size_t i = 0; i < 7; ++i) expected.push_back(cycle[i % cycle.size()]);
        EXPECT_EQ(shown[k], expected);
    }
}

TEST_F(Effects, TheCurvatureWandersWithinItsBoundsAStepAtATimeOnlyInPlay) {
    GameObject* bend = Load(R"({ "objects": [ { "name": "Bend", "components": [
        { "type": "CurvedWorld" },
        { "type": "CurvedController", "minXBend": -1, "maxXBend": 1, "minYBend": -2, "maxYBend": -0.5,
          "minXBias": 0, "maxXBias": 10, "minYBias": 2, "maxYBias": 4,
          "speedXBias": [-0.5, 0.5], "speedYBias": [-0.1, 0.1] } ] } ] })");
    ASSERT_TRUE(bend->activeSelf()) << "the setting is on by default";
    auto* world = bend->GetComponent<CurvedWorld>();
    auto* c = bend->GetComponent<CurvedController>();

    Modules::statusGame = StatusGame::menu;
    // Two seconds in the menu: neither the bend nor the flag that marks a running change may move.
    Steps(100);
    EXPECT_EQ(world->xBend, 0) << "no change outside a run";
    EXPECT_FALSE(c->mesRunXBend);

    Modules::statusGame = StatusGame::play;
    // The game speed scales each step, so the largest allowed change per frame is speed * 1.5; for
    // xBias that is 0.5 * 1.5 = 0.75.
    Modules::speedGame = 1.5f;
    struct Value {
        const char* name;
        float* value;
        float low, high, speed;
        // The extremes start the wrong way round, so the first value counted replaces both.
        float seenLow = 1e9f, seenHigh = -1e9f;
    };
    // Each entry points straight at a field of the live component, so running a frame changes what
    // it reads. The bias speeds are the ends of the ranges in the scene; the bend speed of 0.01 is
    // not set there and comes from the component's default.
    std::vector<Value> values = {{"xBend", &world->xBend, -1, 1, 0.01f},
                                 {"yBend", &world->yBend, -2, -0.5f, 0.01f},
                                 {"xBias", &world->xBias, 0, 10, 0.5f},
                                 {"yBias", &world->yBias, 2, 4, 0.1f}};
    // 400 s of play, long enough for each wandering value to touch both of its bounds, with the
    // limits checked on every frame.
    for (int step = 0; step < 20000; ++step) {
        // Copies the numbers before the frame, since the pointers in values will show the new ones
        // afterwards.
        std::vector<float> before;
        for (const Value& v : values) before.push_back(*v.value);
        Steps(1);
        for (size_t i = 0; i < values.size(); ++i) {
            Value& v = values[i];
            SCOPED_TRACE(v.name);
            // A value starting outside its bounds (yBend and yBias start at 0) is brought in at once.
            const bool wasInside = before[i] >= v.low && before[i] <= v.high;
            if (wasInside) {
                ASSERT_LE(std::fabs(*v.value - before[i]), v.speed * 1.5f + 1e-5f) << "step " << step;
            }
            // The limits are widened to the previous value for one that started outside. yBias at
            // 0 with bounds 2 to 4 may be anywhere from 0 to 4 after the frame; once inside, only
            // 2 to 4 passes.
            ASSERT_GE(*v.value, std::min(v.low, before[i]));
            ASSERT_LE(*v.value, std::max(v.high, before[i]));
            // A frame that began outside the bounds is left out of the extremes, because its
            // result may still lie outside and would spoil the check on the bounds reached.
            if (wasInside) {
                v.seenLow = std::min(v.seenLow, *v.value);
                v.seenHigh = std::max(v.seenHigh, *v.value);
            }
        }
    }
    for (const Value& v : values) {
        SCOPED_TRACE(v.name);
        EXPECT_FLOAT_EQ(v.seenLow, v.low) << "reaches its lower bound";
        EXPECT_FLOAT_EQ(v.seenHigh, v.high) << "and its upper one";
    }
}

TEST_F(Effects, WithTheCurvedWorldOffTheControllerSwitchesItsObjectOffAtStart) {
    // Has to be set before Load, because the controller reads it at start and Load already runs
    // the first frame.
    Modules::curvedWorld = 0;
    GameObject* bend = Load(R"({ "objects": [ { "name": "Bend", "components": [
        { "type": "CurvedWorld", "yBend": -1 }, { "type": "CurvedController" } ] } ] })");
    EXPECT_FALSE(bend->activeSelf());
    EXPECT_EQ(CurvedWorld::Active(engine), nullptr) << "the world is drawn flat";
}

// Adds a hero with a blob shadow over one patch of ground, beside a wall on a layer that is not in
// colliderAllow. The pages that the shadow can be placed under are plain objects registered in
// Modules.
class Shadows : public Effects {
protected:
    // The ground box is centred at y 1.5 and 1 high, so its top is at y 2, and it spans x -5 to 5.
    // The wall has the same height at x 35 to 45, which leaves nothing in between.
    void SetUp() override {
        Load(R"({ "objects": [
          { "name": "Page" },
          { "name": "HighScore", "active": false },
          { "name": "Ground", "layer": "KZP-Terrain", "position": [0, 1.5, 0],
            "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] },
          { "name": "Wall", "layer": "KZP-Barrier", "position": [40, 1.5, 0],
            "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] },
          { "name": "Hero", "position": [0, 3, 0],
            "components": [ { "type": "ShadowFixed", "fakeShadow": "template:effects/BlobShadow",
                              "pointRaycast": "Hero/Point", "colliderAllow": ["KZP-Terrain"] } ],
            "children": [ { "name": "Point", "position": [0, 1, 0] } ] } ] })");
        Modules::containMainGame = engine.Find("Page");
        // The page is loaded inactive, so the search is told to include inactive objects. Both
        // pages are registered after Load has run its frame, so a test must step again before it
        // looks for the shadow.
        Modules::containHighScore = engine.Find("HighScore", true);
        hero = engine.Find("Hero");
        shadow = hero->GetComponent<ShadowFixed>();
        Modules::statusGame = StatusGame::play;
    }
    // Null means either that no instance exists or that it is hidden; tests that need to tell
    // these apart read shadowShow itself.
    GameObject* Shown() const {
        GameObject* s = shadow->shadowShow.Get();
        return s && s->activeInHierarchy() ? s : nullptr;
    }
    GameObject* hero = nullptr;
    ShadowFixed* shadow = nullptr;
};

TEST_F(Shadows, TheShadowLiesJustAboveTheGroundUnderTheHeroAndHidesWithoutIt) {
    Steps(1);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_NEAR(Shown()->transform().position().y, 2.1f, 1e-4f) << "hit at y 2, raised by 0.1";
    EXPECT_EQ(Shown()->parent(), Modules::containMainGame.Get());

    struct Case {
        const char* what;
        Vec3 heroAt;
        StatusGame status;
        bool shown;
    };
    // Only the allowed ground carries the shadow: x 20 is the gap and x 40 the wall. The ray
    // starts at Point, 1 above the hero, so at hero height 8 the ground is 7 below it, and at
    // height 60 it is 59 below, out of reach.
    const Case cases[] = {
        {"jumping: still on the ground", {0, 8, 0}, StatusGame::play, true},
        {"over nothing", {20, 3, 0}, StatusGame::play, false},
        {"over a layer that carries no shadow", {40, 3, 0}, StatusGame::play, false},
        {"back over the ground", {2, 3, 1}, StatusGame::play, true},
        {"the bonus road being set up", {0, 3, 0}, StatusGame::bonusEffect, false},
        {"higher than the ray reaches", {0, 60, 0}, StatusGame::play, false},
    };
    // A handle rather than a plain pointer, because this object is destroyed further down and the
    // handle must then test false.
    Handle<GameObject> first = shadow->shadowShow;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero->transform().SetPosition(c.heroAt);
        Modules::statusGame = c.status;
        Steps(2);
        EXPECT_EQ(Shown() != nullptr, c.shown);
        EXPECT_EQ(shadow->shadowShow.Get(), first.Get()) << "one instance, shown and hidden";
        if (c.shown) {
            EXPECT_NEAR(Shown()->transform().position().x, c.heroAt.x, 1e-4f);
            EXPECT_NEAR(Shown()->transform().position().y, 2.1f, 1e-4f);
        }
    }

    // The hero hidden around the bonus road hides its shadow; removing it before a hero model goes
    // destroys it, and the next frame over ground makes a new one.
    Modules::statusGame = StatusGame::play;
    hero->transform().SetPosition({0, 3, 0});
    Steps(1);
    // The hiding is checked without running a frame, because over ground the next update would
    // show the shadow again.
    shadow->SetActiveShadow(false);
    EXPECT_EQ(Shown(), nullptr);
    shadow->RemoveShadow();
    Steps(1);
    EXPECT_FALSE(first) << "the old instance is gone";
    ASSERT_NE(Shown(), nullptr);

    // Neither the menu page nor the end-of-run page shown: the shadow is left as it is.
    shadow->RemoveShadow();
    // The end-of-run page was loaded inactive, so now neither page is active. With the shadow
    // already removed, two frames over good ground must not create another.
    Modules::containMainGame->SetActive(false);
    Steps(2);
    EXPECT_EQ(shadow->shadowShow.Get(), nullptr);
    // On the end-of-run page the shadow goes under that page.
    Modules::containHighScore->SetActive(true);
    Steps(1);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->parent(), Modules::containHighScore.Get());
}

// The shadow looks at the ground every frame, so its ray must never place colliders ahead of the
// next step (which would change how that step meets them, and the run): ground laid down since the
// last step is seen from the next one on.
TEST_F(Shadows, TheShadowsRayLeavesTheWorldAsTheLastStepLeftIt) {
    GameObject* later = engine.CreateObject("Later");
    later->layer = engine.layers().NameToLayer("KZP-Terrain");
    // x 20 lies in the gap between ground and wall, so only this new box can be hit there. Its top
    // is at 1.5 + 0.5 = 2.
    later->transform().SetPosition({20, 1.5f, 0});
    later->AddComponent<BoxCollider>()->size = {10, 1, 10};
    RaycastHit hit;
    EXPECT_FALSE(Physics::RaycastAsStepped({20, 4, 0}, {0, -1, 0}, 50, -1, hit));
    // One frame contains one physics step, which is what makes the new collider visible to the
    // ray.
    engine.Frame(kStep);
    EXPECT_TRUE(Physics::RaycastAsStepped({20, 4, 0}, {0, -1, 0}, 50, -1, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-4f);
}

TEST_F(Effects, TheSkyTurnsWithGameTimeOnlyAtTheHighAndMediumLevels) {
    Load(R"({ "objects": [ { "name": "Air", "components": [
        { "type": "RotateSkyBox", "myMatSky": { "shader": "sky" }, "speed": 3 } ] } ] })");
    auto* sky = engine.Find("Air")->GetComponent<RotateSkyBox>();
    ASSERT_TRUE(sky && sky->myMatSky);
    for (int level : {0, 1, 2, 3}) {
        SCOPED_TRACE(level);
        Modules::reducedEffect = level;
        // Game time is positive, so a turning sky cannot end at -1. The rotation must also be set
        // from the total time: adding to the old value would carry the -1 along.
        sky->myMatSky->SetFloat("_Rotation", -1);
        Steps(5);
        const float rotation = sky->myMatSky->GetFloat("_Rotation");
        if (level <= 1) {
            // For level 0, one frame in Load and five here make 0.12 s, so the rotation is 0.36.
            EXPECT_NEAR(rotation, static_cast<float>(engine.time.time) * 3, 1e-3f);
        } else {
            EXPECT_EQ(rotation, -1) << "stands still";
        }
    }
}

TEST_F(Effects, QuadsSpinAboutTheirOwnZAxisInPhysicsSteps) {
    GameObject* quad = Load(R"({ "objects": [ { "name": "Q", "rotation": [90, 0, 0],
        "components": [ { "type": "RotateQuads", "speedRotate": 100 } ] } ] })");
    // Load has already turned the quad by 2 degrees, but a turn about its own z leaves the forward
    // direction unchanged, so it still serves as the reference.
    const Vec3 axisBefore = quad->transform().forward();
    Steps(9);  // 10 steps with the first frame: 20 degrees
    EXPECT_NEAR(Vec3::Dot(quad->transform().forward(), axisBefore), 1, 1e-4f) << "about its own z";
    const Vec3 up = quad->transform().up();
    // Worked out from the rotation in the scene, since the quad's own up direction had already
    // moved during the first frame.
    const Vec3 firstUp = Quat::Euler({90, 0, 0}) * Vec3{0, 1, 0};
    // Rounding can push the dot product slightly past 1, where acos gives NaN, hence the clamp.
    // The division turns radians into degrees.
    EXPECT_NEAR(std::acos(std::clamp(Vec3::Dot(up, firstUp), -1.0f, 1.0f)) / kDegToRad, 20, 0.05f);
}

TEST_F(Effects, TheEffectsLevelLowersEveryParticleCount) {
    Load(R"({ "objects": [
      { "name": "Level", "components": [ { "type": "EffectsLevel" } ] },
      { "name": "Burst", "components": [ { "type": "ParticleSystem", "playOnAwake": false, "burstCount": 40,
          "emissionRate": 100, "duration": 1, "startLifetime": [5, 5], "maxParticles": 1000 } ] } ] })");
    auto* burst = engine.Find("Burst")->GetComponent<ParticleSystem>();
    struct Case {
        int level, burst, afterHalfASecond;
    };
    // The levels scale by 1, 0.6 and 0.3. Half a second at 100 a second adds 50 to the burst of
    // 40, making 90; level 1 gives 24 + 30 = 54 and level 2 gives 12 + 15 = 27. Particles live 5 s
    // and the cap is 1000, so none are lost meanwhile.
    const Case cases[] = {{0, 40, 90}, {1, 24, 54}, {2, 12, 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Modules::reducedEffect = c.level;
        Steps(1);  // the level is read every frame
        // The system is emptied first, or long-lived particles from the previous case would be
        // counted too. Playing comes after the frame above so that the burst uses the new level's
        // scale.
        burst->Stop();
        burst->Clear();
        burst->Play();
        // The burst comes out within Play itself, before any frame has run.
        EXPECT_EQ(burst->particleCount(), c.burst);
        Steps(25);
        EXPECT_NEAR(burst->particleCount(), c.afterHalfASecond, 2);
    }
    // A burst of one stays one, so even the low level shows it.
    EXPECT_EQ(ParticleSystem::ScaledCount(1), 1);
    // Raising small counts to one must not make particles out of nothing. The scale here is still
    // the 0.3 of the last case.
    EXPECT_EQ(ParticleSystem::ScaledCount(0), 0);
}

TEST_F(Effects, AOneShotEffectGoesAfterItsDurationAndExtraTimeOrStaysWhenNegative) {
    Load(R"({ "objects": [
      { "name": "Gone", "components": [ { "type": "ParticleSystem", "duration": 0.5 },
                                        { "type": "DestroyParticle", "timeMore": 0.3 } ] },
      { "name": "Stays", "components": [ { "type": "ParticleSystem", "duration": 0.5 },
                                         { "type": "DestroyParticle", "timeMore": -1 } ] },
      { "name": "Hides", "components": [ { "type": "DisableMe" } ] } ] })");
    // The handle turns false once the object is destroyed, which allows the check without touching
    // a dead pointer.
    Handle<GameObject> gone = engine.Find("Gone");
    Steps(35);  // 0.72 s
    EXPECT_TRUE(gone) << "not before 0.8 s";
    // 44 frames in all, 0.88 s, which is past the 0.5 + 0.3 = 0.8 s limit.
    Steps(8);
    EXPECT_FALSE(gone);
    // A plain sum of 0.5 and -1 would already be due on the first frame; a negative timeMore has
    // to mean that the object is kept.
    EXPECT_NE(engine.Find("Stays"), nullptr);

    GameObject* hides = engine.Find("Hides");
    hides->GetComponent<DisableMe>()->DisableObjects();
    EXPECT_FALSE(hides->activeSelf());
}

TEST_F(Effects, TheGradientRunsFromTheEndColourAtOneEndToTheStartColourAtTheOther) {
    Gradient g;
    g.StartColor = {1, 1, 1, 1};
    g.EndColor = {0, 0.5f, 0, 1};
    struct Case {
        Gradient::Type type;
        float bottom, middle, top;  // red at the smallest, middle and largest coordinate
    };
    const Case cases[] = {{Gradient::Type::Vertical, 0, 0.5f, 1}, {Gradient::Type::Horizontal, 0, 0.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        g.GradientType = c.type;
        const bool vertical = c.type == Gradient::Type::Vertical;
        // Puts k on the axis the gradient runs along and a constant 7 on the other, so one set of
        // expected colours serves both directions.
        auto at = [&](float k) { return vertical ? Vec2{7, k} : Vec2{k, 7}; };
        // Positions 10, 30 and 50 give t = 0, 0.5 and 1. The vertices are white so that the result
        // is the gradient's own colour.
        UIMesh mesh = {{at(10), {}, {1, 1, 1, 1}}, {at(30), {}, {1, 1, 1, 1}}, {at(50), {}, {1, 1, 1, 1}}};
        g.ModifyMesh(mesh);
        EXPECT_FLOAT_EQ(mesh[0].color.r, c.bottom);
        EXPECT_FLOAT_EQ(mesh[1].color.r, c.middle);
        // Halfway between the end colour's green of 0.5 and the start colour's 1. Red alone would
        // not show that each channel is blended from its own two values.
        EXPECT_FLOAT_EQ(mesh[1].color.g, 0.75f);
        EXPECT_FLOAT_EQ(mesh[2].color.r, c.top);
    }
    // Every vertex on one coordinate: t is 0, the end colour, rather than a division by zero.
    UIMesh flat = {{{5, 20}, {}, {1, 1, 1, 1}}, {{9, 20}, {}, {1, 1, 1, 1}}, {{2, 20}, {}, {1, 1, 1, 1}}};
    // The flat mesh shares y 20 but has differing x values, so only the vertical direction gives
    // the zero extent being checked.
    g.GradientType = Gradient::Type::Vertical;
    g.ModifyMesh(flat);
    for (const UIVertex& v : flat) {
        EXPECT_FLOAT_EQ(v.color.r, 0);
        EXPECT_FLOAT_EQ(v.color.g, 0.5f);
    }
}

}  // namespace
}  // namespace tb
