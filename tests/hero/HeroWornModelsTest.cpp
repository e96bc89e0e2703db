// The models the hero wears, as the game scene names them: each goes on the bone of its rule on
// every hero body, and sits where the clip of its ride puts the body (the board under the soles,
// the rocket on the back, the ride's bar and the balloon's bar in the hands).

#include <algorithm>
#include <limits>
#include <string>

#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "run/CheckUseSkis.h"
#include "run/MagnetController.h"
#include "run/SkisController.h"
#include "state/Modules.h"
#include "tests/hero/HeroFixture.h"

namespace tb::testing {
namespace {

// Starts inside out, so the first vertex sets both corners. A box that received no vertex holds no
// point at all, which makes a missing mesh fail the Holds checks.
struct Box3 {
    Vec3 min{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
             std::numeric_limits<float>::infinity()};
    Vec3 max{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
             -std::numeric_limits<float>::infinity()};
    // The margin widens the box on all sides, and a point exactly on the border counts as inside.
    bool Holds(Vec3 p, float margin) const {
        return p.x >= min.x - margin && p.x <= max.x + margin && p.y >= min.y - margin &&
               p.y <= max.y + margin && p.z >= min.z - margin && p.z <= max.z + margin;
    }
};

// Every vertex drawn by `root` and its children, in world space or in the space of `frame`.
Box3 WorldBox(const GameObject& root, const GameObject* frame = nullptr) {
    Box3 b;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        // Renderers without a mesh are passed over here; the first test below is the one that
        // reports them.
        if (!r->mesh) continue;
        for (const Vertex& v : r->mesh->vertices) {
            // Each vertex is transformed on its own, which keeps the box tight around a rotated
            // model. Transforming only the corners of a local box would make it too large.
            Vec3 p = r->gameObject()->transform().TransformPoint(v.position);
            if (frame) p = frame->transform().InverseTransformPoint(p);
            b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
            b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
        }
    }
    return b;
}

// The wearable templates the game scene names, and where their rules hang them.
struct Worn {
    const char* field;
    const char* templateName;
    const char* name;
    const char* bone;
};
// The shoes must stay in the first two rows, because a test below picks them as kWorn[0] and
// kWorn[1].
constexpr Worn kWorn[] = {
    {"itemShoeLeft", "wear/ShoeLeft", "ShoeLeft", "FootLeft"},
    {"itemShoeRight", "wear/ShoeRight", "ShoeRight", "FootRight"},
    {"itemMagnet", "wear/Magnet", "Magnet", "HandRight"},
    {"itemRocket", "wear/Rocket", "Rocket", "Spine"},
    {"itemCable", "wear/Cable", "Cable", "Root"},
    {"listSkisUse", "wear/Hoverboard001", "Skis", "BoneSkis"},
};

class HeroWornModels : public HeroTest {
protected:
    // The models are generated files, so without them the tests are skipped and do not fail. Only
    // the first hero's file is looked for, as a sign for the whole set.
    void SetUp() override {
        if (!engine.FindAsset("meshes/hero001.glb").empty()) return;
        GTEST_SKIP() << "the models are not generated";
    }
    // A hero of the catalogue standing at the origin, facing along the track.
    GameObject* Figure(int index) {
        // The prefix has two fixed zeros, so only indexes of one digit give a name of the
        // catalogue's form; the tests use 1 to 6. An unknown name records a failure and returns
        // null, which callers have to check.
        const std::string name = "hero00" + std::to_string(index);
        GameObject* prototype = engine.Template(name);
        EXPECT_NE(prototype, nullptr) << name;
        return prototype ? engine.Instantiate(*prototype, Vec3{}, Quat::Identity()) : nullptr;
    }
    // The body code selects the rule that says which bone an item hangs on, so it is read from the
    // figure itself.
    static const std::string& Body(const GameObject& figure) {
        return figure.GetComponent<HeroController>()->codeBody;
    }
    // Hangs the template's model on the figure by the rule of its body and returns the worn
    // object, or null when there is no rule for that body.
    GameObject* Wear(GameObject& figure, const char* templateName, const char* name) {
        return Modules::SetModelUseItem(&figure, Body(figure), engine.Template(templateName), name, true);
    }
    // Freezes the figure at the start of a clip. Sample writes the pose to the bones at once,
    // without an engine frame, so the time must be set to 0 before it. Call this before measuring
    // anything, since the bones' places depend on the pose.
    static void Pose(GameObject& figure, const std::string& clip) {
        auto* animation = figure.GetComponent<Animation>();
        ASSERT_NE(animation, nullptr);
        AnimationState* state = animation->State(clip);
        ASSERT_NE(state, nullptr) << clip;
        animation->Play(clip);
        state->time = 0;
        animation->Sample();
    }
    // A missing bone records a failure and gives the origin, so the test can go on to its other
    // checks.
    static Vec3 At(GameObject& figure, const char* bone) {
        GameObject* found = Modules::GetChildObject(&figure, bone);
        EXPECT_NE(found, nullptr) << bone;
        return found ? found->transform().position() : Vec3{};
    }
    // The bone's own mesh, without what hangs below it, in world space or in the space of `frame`.
    static Box3 Part(GameObject& figure, const char* bone, const GameObject* frame = nullptr) {
        Box3 b;
        GameObject* found = Modules::GetChildObject(&figure, bone);
        EXPECT_NE(found, nullptr) << bone;
        if (!found) return b;
        // A bone without a mesh leaves the box inside out, and comparisons against it then work
        // with infinite corners.
        if (auto* r = found->GetComponent<MeshRenderer>(); r && r->mesh) {
            for (const Vertex& v : r->mesh->vertices) {
                Vec3 p = found->transform().TransformPoint(v.position);
                if (frame) p = frame->transform().InverseTransformPoint(p);
                b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
                b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
            }
        }
        return b;
    }
};

TEST_F(HeroWornModels, EveryModelGoesOnItsBoneOfEveryHeroWithEveryPartDrawn) {
    const int errors = Log::ErrorCount();  // the templates read without a field error
    for (int index = 1; index <= 6; ++index) {
        GameObject* figure = Figure(index);
        ASSERT_NE(figure, nullptr);
        // The items stay on while the next ones are added, so each figure ends up wearing the
        // whole table at once.
        for (const Worn& w : kWorn) {
            SCOPED_TRACE(std::string(w.templateName) + " on hero00" + std::to_string(index));
            GameObject* worn = Wear(*figure, w.templateName, w.name);
            ASSERT_NE(worn, nullptr) << "no rule for body " << Body(*figure);
            ASSERT_NE(worn->parent(), nullptr);
            EXPECT_EQ(worn->parent()->name, w.bone);
            const auto renderers = worn->GetComponentsInChildren<MeshRenderer>(true);
            EXPECT_FALSE(renderers.empty());
            // A renderer whose mesh did not load would draw nothing, so every single one is
            // checked, not just that the model has some.
            for (const MeshRenderer* r : renderers) EXPECT_TRUE(r->mesh) << r->gameObject()->name;
        }
    }
    EXPECT_EQ(Log::ErrorCount(), errors);
}

TEST_F(HeroWornModels, TheMagnetShoesAndBoardCarryTheirOwnCoinFieldsAndTheBoardIsTheDefault) {
    // Both shoes carry the same kind of field, while the magnet and the board each have their own.
    const std::pair<const char*, TypeMagnet> fields[] = {{"wear/Magnet", TypeMagnet::magnet},
                                                         {"wear/ShoeLeft", TypeMagnet::sneaker},
                                                         {"wear/ShoeRight", TypeMagnet::sneaker},
                                                         {"wear/Hoverboard001", TypeMagnet::hoverboard}};
    for (const auto& [name, type] : fields) {
        const auto* field = engine.Template(name)->GetComponent<MagnetController>();
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->typeMagnet, type) << name;
        // Fast enough that a pulled coin reaches the hero before the track carries it past.
        EXPECT_GE(field->speedMove, 0.5f) << name;
    }
    // Compared with the current codeSkisUse, so this relies on the global still holding its
    // starting value.
    EXPECT_EQ(engine.Template("wear/Hoverboard001")->GetComponent<SkisController>()->idSkis,
              Modules::codeSkisUse);
}

TEST_F(HeroWornModels, EachSitsWhereItsRidePutsTheBody) {
    for (int index = 1; index <= 6; ++index) {
        SCOPED_TRACE("hero00" + std::to_string(index));
        GameObject* figure = Figure(index);
        ASSERT_NE(figure, nullptr);

        Pose(*figure, "hero/runSkis");
        const Box3 board = WorldBox(*Wear(*figure, "wear/Hoverboard001", "Skis"));
        // A riding pose may lift one foot, so the lower sole is the one the deck has to meet.
        const float soles = std::min(Part(*figure, "FootLeft").min.y, Part(*figure, "FootRight").min.y);
        EXPECT_NEAR(board.max.y, soles, 0.15f) << "the deck under the soles";

        for (const Worn& w : {kWorn[0], kWorn[1]}) {
            const Box3 shoe = WorldBox(*Wear(*figure, w.templateName, w.name));
            const Box3 foot = Part(*figure, w.bone);
            // Both boxes lie along the same axes, so holding the two opposite corners of the foot
            // means holding all of its box.
            EXPECT_TRUE(shoe.Holds(foot.min, 0.05f) && shoe.Holds(foot.max, 0.05f))
                << w.name << " covers the foot";
        }

        // In the torso's own space, however far the flight's pose leans it.
        Pose(*figure, "hero/runRocket");
        const GameObject* spine = Modules::GetChildObject(figure, "Spine");
        const Box3 rocket = WorldBox(*Wear(*figure, "wear/Rocket", "Rocket"), spine);
        const Box3 back = Part(*figure, "Spine", spine);
        // Backwards is negative z here, so the rocket's foremost point may pass the back's surface
        // by 0.1 at most. The next two checks make the two overlap in height, which rules out a
        // rocket floating above or below the torso.
        EXPECT_LE(rocket.max.z, back.min.z + 0.1f) << "behind the back";
        EXPECT_GT(rocket.max.y, back.min.y);
        EXPECT_LT(rocket.min.y, back.max.y);

        Pose(*figure, "hero/runMagnet");
        const Box3 magnet = WorldBox(*Wear(*figure, "wear/Magnet", "Magnet"));
        EXPECT_TRUE(magnet.Holds(At(*figure, "HandRight"), 0.15f)) << "in the right hand";

        Pose(*figure, "hero/runCable");
        const Box3 ride = WorldBox(*Wear(*figure, "wear/Cable", "Cable"));
        // The handlebar is the ride's top, at its front.
        for (const char* hand : {"HandLeft", "HandRight"}) {
            const Vec3 at = At(*figure, hand);
            EXPECT_TRUE(ride.Holds(at, 0.1f)) << hand;
            // Allows the hand from 0.4 below the ride's top up to the top itself. The next check
            // does the same along z, from 0.6 behind the front up to the front.
            EXPECT_NEAR(at.y, ride.max.y - 0.2f, 0.2f) << hand << " at the handlebar's height";
            EXPECT_NEAR(at.z, ride.max.z - 0.3f, 0.3f) << hand << " at the front";
        }
        EXPECT_LT(ride.min.y, std::min(Part(*figure, "FootLeft").min.y, Part(*figure, "FootRight").min.y))
            << "under the feet";
    }
}

TEST_F(HeroWornModels, TheBackBoardShowsWhileBoardsAreOwnedAndNoneIsMounted) {
    // The count is global, so it is kept here and put back at the end for the tests that follow.
    const int owned = Modules::totalSkis;
    for (int index = 1; index <= 6; ++index) {
        SCOPED_TRACE("hero00" + std::to_string(index));
        GameObject* figure = Figure(index);
        ASSERT_NE(figure, nullptr);
        auto* check = figure->GetComponent<CheckUseSkis>();
        ASSERT_NE(check, nullptr);
        GameObject* back = check->meshShowSkis.Get();
        ASSERT_NE(back, nullptr);

        Modules::totalSkis = 2;
        // Called directly, so that the board's visibility can be read at once without running an
        // engine frame.
        check->FixedUpdate();
        EXPECT_TRUE(back->activeSelf()) << "owned, none mounted";
        Pose(*figure, "hero/runNormal");
        const GameObject* spine = Modules::GetChildObject(figure, "Spine");
        // Measured in the torso's own space, so the lean of the running pose does not distort the
        // depth and width compared below.
        const Box3 board = WorldBox(*back, spine);
        const Box3 torso = Part(*figure, "Spine", spine);
        EXPECT_LE(board.max.z, torso.min.z + 0.05f) << "behind the back";
        EXPECT_LT(board.max.x - board.min.x, torso.max.x - torso.min.x) << "narrower than the shoulders";

        GameObject* mounted = Wear(*figure, "wear/Hoverboard001", "Skis");
        ASSERT_NE(mounted, nullptr);
        check->FixedUpdate();
        EXPECT_FALSE(back->activeSelf()) << "mounted";
        // The next check follows without a frame, so the mounted board has to be gone immediately;
        // otherwise it would still be found and the back board would stay hidden.
        engine.DestroyImmediate(mounted);
        check->FixedUpdate();
        EXPECT_TRUE(back->activeSelf()) << "taken off again";
        Modules::totalSkis = 0;
        check->FixedUpdate();
        EXPECT_FALSE(back->activeSelf()) << "none owned";
    }
    Modules::totalSkis = owned;
}

// The hero carries off the track's balloon as it stands there, so the bar of that balloon must
// be in the hands of the ride's pose, the envelope above the head.
TEST_F(HeroWornModels, TheTracksBalloonIsRiddenByItsBar) {
    for (int index = 1; index <= 6; ++index) {
        SCOPED_TRACE("hero00" + std::to_string(index));
        GameObject* figure = Figure(index);
        ASSERT_NE(figure, nullptr);
        GameObject* balloon = engine.Instantiate(*engine.Template("track/Balloon"), Vec3{}, Quat::Identity());
        ASSERT_NE(balloon, nullptr);
        // Figure and balloon both stand at the origin without rotation, so the bar's place depends
        // only on the balloon's own model, as when the hero takes it from the track.
        balloon->SetParent(figure, true);
        Pose(*figure, "hero/balloonDriver");
        const Box3 ride = WorldBox(*balloon);
        for (const char* hand : {"HandLeft", "HandRight"}) {
            const Vec3 at = At(*figure, hand);
            // The bar is the lowest part of the balloon, so the bottom of the whole box stands for
            // the bar's height. The next check adds that the hand is also within the box sideways
            // and in depth.
            EXPECT_NEAR(ride.min.y, at.y, 0.25f) << hand;
            EXPECT_TRUE(ride.Holds(at, 0.2f)) << hand;
        }
        // Asks for at least 4 units between the top of the head and the top of the balloon, so an
        // envelope drawn around or below the head would fail.
        EXPECT_GT(ride.max.y, Part(*figure, "Head").max.y + 4) << "the envelope above the head";
    }
}

}  // namespace
}  // namespace tb::testing
