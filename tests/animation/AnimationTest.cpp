// Clip animation: curves, wrap modes, bones, events and cross-fades.

#include <gtest/gtest.h>

#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationCurve.h"
#include "tests/animation/AnimationFixture.h"

namespace tb::testing {
namespace {

// Checks clip animation from the bottom up: curves on their own, clips parsed from JSON, names
// accepted by the library, then an Animation component stepped frame by frame on a small
// hierarchy. The component tests mostly add a clip to the engine's library under a name, play it,
// and read back transforms, flags and the probe's event counts. Values read in mid-motion get a
// wide tolerance because they depend on the frame reached; resting poses get a tight one.
struct CurveCase {
    CurveInterpolation interpolation;
    float time;
    float expected;
};

TEST(AnimationCurveTest, InterpolatesBetweenKeysAndHoldsOutside) {
    // Constant holds the earlier key until the next is reached, so 0.75 still gives 0. Hermite
    // with flat tangents is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625. Times of -1
    // and 5 give the value of the first and the last key.
    const CurveCase cases[] = {
        {CurveInterpolation::linear, 0.25f, 0.25f},     {CurveInterpolation::constant, 0.75f, 0.0f},
        {CurveInterpolation::hermite, 0.5f, 0.5f},  // flat tangents: an ease, symmetric
        {CurveInterpolation::hermite, 0.25f, 0.15625f}, {CurveInterpolation::linear, -1.0f, 0.0f},
        {CurveInterpolation::linear, 5.0f, 1.0f},
    };
    for (const auto& c : cases) {
        AnimationCurve curve({{1, 1, 0, 0}, {0, 0, 0, 0}}, c.interpolation);  // unsorted on purpose
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "t=" << c.time;
    }
}

TEST(AnimationCurveTest, ACursorCarriedBetweenCallsGivesTheSameValuesInAnyOrderOfTimes) {
    // Repeated key times (a step) and a key exactly at the sampled times are where a remembered
    // segment could go stale.
    const std::vector<CurveKey> keys = {{0, 0, 0, 1}, {0.5f, 2, 1, -1}, {0.5f, 5, 0, 0},
                                        {1, 1, 2, 0}, {2, 3, 0, 4},     {4, -1, 1, 1}};
    const std::vector<std::vector<float>> sequences = {
        {0.1f, 0.2f, 0.49f, 0.5f, 0.51f, 0.99f, 1, 1.5f, 3.9f, 4, 5},  // forward, one segment at a time
        {3.5f, 1.2f, 0.7f, 0.5f, 0.25f, 0, -1},                        // backward
        {0.3f, 3, 0.6f, 2, 2, 1.99f, 0.5f, 3.1f},                      // jumps both ways and repeats
    };
    for (CurveInterpolation interpolation :
         {CurveInterpolation::linear, CurveInterpolation::constant, CurveInterpolation::hermite}) {
        const AnimationCurve curve(keys, interpolation);
        for (const auto& times : sequences) {
            // One cursor runs through a whole sequence, so a call starts from the segment the
            // previous time left, which may lie ahead of or behind the new time. The call without
            // a cursor is the reference.
            size_t cursor = 0;
            for (float t : times) {
                // Exactly equal, not near: a carried cursor must not change a single bit.
                EXPECT_EQ(curve.Evaluate(t, cursor), curve.Evaluate(t))
                    << "t=" << t << " interpolation " << static_cast<int>(interpolation);
            }
        }
    }
}

// Five faults are planted: an unknown wrap mode, a key whose value is text, a curve without a
// property, a scale key with two numbers and an event without a function. Each must be logged
// while the rest of the clip survives.
TEST(AnimationClipTest, KeepsTheSoundPartsOfBadDataAndLogsTheRest) {
    Log::SetQuiet(true);
    int errors = Log::ErrorCount();
    auto clip = AnimationClip::FromJson(Json::parse(R"({
        "wrapMode": "sideways",
        "curves": [
            { "property": "position.x", "keys": [[0, 0], [2, 4]] },
            { "property": "position.y", "keys": [[0, "high"]] },
            { "keys": [[0, 1]] },
            { "property": "scale", "keys": [[0, [1, 1]], [1, [2, 2, 2]]] }
        ],
        "events": [ { "time": 1 }, { "time": 9, "function": "Late" } ]
    })"),
                                        "bad", "test");
    ASSERT_NE(clip, nullptr);
    // A curve with a bad key is dropped as a whole: the scale curve has a good second key and
    // still does not survive.
    ASSERT_EQ(clip->curves.size(), 1u);
    EXPECT_EQ(clip->curves[0].property, "position.x");
    EXPECT_EQ(clip->wrapMode, WrapMode::once);
    // Without a "length" the clip lasts until its last event.
    ASSERT_EQ(clip->events.size(), 1u);
    EXPECT_FLOAT_EQ(clip->events[0].time, clip->length);
    // The event at 9 lies past the last surviving key at 2, so 9 sets the length and the event can
    // still be reached.
    EXPECT_FLOAT_EQ(clip->length, 9);
    EXPECT_GE(Log::ErrorCount() - errors, 5);
    EXPECT_EQ(AnimationClip::FromJson(Json::array(), "x", "test"), nullptr);
    Log::SetQuiet(false);
}

TEST(AnimationLibraryTest, AcceptsOnlyRelativeAssetNames) {
    // Dots are fine inside a part, as in hero_run-2.v1. Parts that are empty, "." or ".." are
    // refused, because a name made of them could lead out of the asset folder or spell one file in
    // two ways.
    const std::pair<const char*, bool> cases[] = {
        {"ui/DialogOpen", true}, {"hero_run-2.v1", true}, {"../secret", false},
        {"ui/../../x", false},   {"/etc/passwd", false},  {"a//b", false},
        {"a/./b", false},        {"a b", false},          {"", false},
        {"ui/", false},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(AnimationLibrary::IsValidName(name), valid) << name;
}

class ClipTest : public AnimationTest {
protected:
    // A hero with a three-bone chain and an Animation holding the named clips.
    Animation* MakeHero() {
        LoadScene(R"({"objects": [
            {"name": "Hero", "components": [{"type": "Animation", "playAutomatically": false},
                                            {"type": "EventProbe"}],
             "children": [{"name": "Hips", "children": [{"name": "Spine", "children": [{"name": "Head"}]}]}]}
        ]})");
        return engine.Find("Hero")->GetComponent<Animation>();
    }
    AnimationClipRef Clip(const std::string& name, const std::string& json) {
        return AnimationClipRef(library().AddClip(name, Json::parse(json)));
    }
};

TEST_F(ClipTest, OnceClipLastsItsLengthThenStopsOnItsLastPose) {
    Animation* anim = MakeHero();
    AnimationClipRef jump =
        Clip("jump", R"({"curves": [{"property": "position.y", "keys": [[0, 0], [0.5, 2]]}]})");
    EXPECT_FLOAT_EQ(jump->length, 0.5f);
    ASSERT_TRUE(anim->Play(jump));
    Seconds(0.25f);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_TRUE(anim->IsPlaying("jump"));
    EXPECT_NEAR(anim->gameObject()->transform().localPosition().y, 1.0f, 0.05f);
    // 0.25 + 0.3 = 0.55 s is past the end at 0.5, so the clip must apply its final key before it
    // stops. The pose stays at 2 while the state's time goes back to 0.
    Seconds(0.3f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->gameObject()->transform().localPosition().y, 2.0f);  // not left mid-way
    EXPECT_FLOAT_EQ(anim->State("jump")->time, 0.0f);

    // An explicit length outlasts the keys; Play on a stopped clip starts it over.
    AnimationClipRef longer =
        Clip("long", R"({"length": 2, "curves": [{"property": "position.y", "keys": [[0, 0], [0.5, 2]]}]})");
    ASSERT_TRUE(anim->Play(longer));
    Seconds(1.0f);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FALSE(anim->IsPlaying("jump"));
    EXPECT_FALSE(anim->Play("missing"));
}

TEST_F(ClipTest, HoldKeepsPlayingOnTheLastFrameAndSpeedScalesTime) {
    Animation* anim = MakeHero();
    AnimationClipRef pose = Clip(
        "pose", R"({"wrapMode": "hold", "curves": [{"property": "position.x", "keys": [[0, 0], [1, 3]]}]})");
    AnimationState* s = anim->State(pose);
    ASSERT_NE(s, nullptr);
    // Speed is set on the state, not on the clip: 0.25 s at speed 2 covers 0.5 s of a one-second
    // clip, hence 0.5 below.
    s->speed = 2;
    anim->Play(pose);
    Seconds(0.25f);
    EXPECT_NEAR(s->normalizedTime(), 0.5f, 0.02f);
    // The clip's end at 1 is long past, where a once clip would have stopped; hold stays playing
    // with x at the last key's 3.
    Seconds(2);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->gameObject()->transform().localPosition().x, 3.0f);
}

TEST_F(ClipTest, BoneCurvesMoveDescendantsAndSkipMissingBones) {
    Animation* anim = MakeHero();
    // At half time the head is halfway from (0, 1, 0) to (0, 3, 2), which is (0, 2, 1), and the
    // spine has turned 20 of its 40 degrees. The hero has no Hips/Tail; that curve must be skipped
    // without stopping the other two.
    AnimationClipRef wave = Clip("wave", R"({"curves": [
        {"path": "Hips/Spine/Head", "property": "position", "keys": [[0, [0, 1, 0]], [1, [0, 3, 2]]]},
        {"path": "Hips/Spine", "property": "rotation.x", "keys": [[0, 0], [1, 40]]},
        {"path": "Hips/Tail", "property": "position.x", "keys": [[0, 0], [1, 9]]}
    ]})");
    anim->Play(wave);
    Seconds(0.5f);
    GameObject* hero = anim->gameObject();
    Vec3 head = hero->Find("Hips/Spine/Head")->transform().localPosition();
    EXPECT_NEAR(head.y, 2.0f, 0.05f);
    EXPECT_NEAR(head.z, 1.0f, 0.05f);
    EXPECT_NEAR(hero->Find("Hips/Spine")->transform().localEulerAngles().x, 20.0f, 1.0f);
    EXPECT_EQ(hero->transform().localPosition(), Vec3::Zero());
    // The head moves in the world with its rotated parent.
    EXPECT_GT(std::fabs(hero->Find("Hips/Spine/Head")->transform().position().z - head.z), 0.1f);
}

TEST_F(ClipTest, LoopingEventsFireOncePerCycleWithTheirArgument) {
    Animation* anim = MakeHero();
    AnimationClipRef loop = Clip("loop", R"({"length": 1, "wrapMode": "loop",
        "events": [{"time": 0, "function": "Ping"}, {"time": 0.5, "function": "PingWith", "arg": 7}]})");
    anim->Play(loop);
    // Stopping at 2.25 keeps the count away from an event time, where frame rounding could add or
    // lose one. Ping runs at 0, 1 and 2, PingWith at 0.5 and 1.5, and both raise pings, which
    // makes 5.
    Seconds(2.25f);  // events at 0, 0.5, 1, 1.5, 2
    auto* probe = anim->GetComponent<EventProbe>();
    EXPECT_EQ(probe->pings, 5);
    EXPECT_EQ(probe->lastArg, 7);
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(ClipTest, CrossFadeBlendsThenStopsTheOldClip) {
    Animation* anim = MakeHero();
    AnimationClipRef left = Clip(
        "left",
        R"({"wrapMode": "loop", "length": 1, "curves": [{"property": "position.x", "keys": [[0, 0], [1, 0]]}]})");
    AnimationClipRef right = Clip(
        "right",
        R"({"wrapMode": "loop", "length": 1, "curves": [{"property": "position.x", "keys": [[0, 10], [1, 10]]}]})");
    anim->Play(left);
    Frames(1);
    anim->CrossFade(right, 0.5f);
    Seconds(0.25f);
    // Halfway through the fade both clips weigh the same: 0.5 * 0 + 0.5 * 10 = 5. The flat curves
    // make x show the weights alone.
    EXPECT_NEAR(anim->gameObject()->transform().localPosition().x, 5.0f, 0.5f);
    EXPECT_TRUE(anim->IsPlaying("left"));
    // 0.25 + 0.35 = 0.6 s is past the 0.5 s fade, so the old clip must be stopped, not just left
    // with no weight.
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(anim->gameObject()->transform().localPosition().x, 10.0f);
    EXPECT_FALSE(anim->IsPlaying("left"));
}

TEST_F(ClipTest, FieldChannelsDriveRegisteredComponentsAndActiveFlags) {
    Animation* anim = MakeHero();
    // A property of the form Type.field writes a component's field, with 1 read as true for a
    // flag, while active switches the object itself. Constant interpolation keeps Hips on until
    // the key at 0.5.
    AnimationClipRef clip = Clip("fields", R"({"curves": [
        {"property": "Animation.playAutomatically", "keys": [[0, 1]]},
        {"path": "Hips", "property": "active", "keys": [[0, 1], [0.5, 0]], "interpolation": "constant"}
    ], "length": 1})");
    anim->Play(clip);
    Frames(1);
    EXPECT_TRUE(anim->playAutomatically);
    EXPECT_TRUE(anim->gameObject()->Find("Hips")->activeSelf());
    Seconds(0.6f);
    EXPECT_FALSE(anim->gameObject()->Find("Hips")->activeSelf());
}

TEST_F(ClipTest, SceneDataNamesClipFilesAndInlineClips) {
    LoadScene(R"({"objects": [
        {"name": "Box", "components": [{"type": "EventProbe"},
            {"type": "Animation", "clip": {"name": "pop", "curves": [{"property": "scale.x", "keys": [[0, 0], [0.1, 1]]}]},
             "clips": ["ui/DialogOpen", "no/such/clip"]}]}
    ]})");
    auto* anim = engine.Find("Box")->GetComponent<Animation>();
    EXPECT_TRUE(anim->IsPlaying("pop"));  // played when the object woke
    ASSERT_NE(anim->State("ui/DialogOpen"), nullptr);
    EXPECT_FLOAT_EQ(anim->State("ui/DialogOpen")->length(), 0.25f);
    EXPECT_EQ(anim->State("no/such/clip"), nullptr);
    // The reference keeps the name it was given although no clip was found, so writing the scene
    // data back does not lose it.
    EXPECT_EQ(FieldTraits<AnimationClipRef>::Write(anim->clips[1]), "no/such/clip");
}

}  // namespace
}  // namespace tb::testing
