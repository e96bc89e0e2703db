// The child search, models attached to hero bones, and the renderer and layer switches.

#include "platform/render/MeshRenderer.h"
#include "state/ItemAddHero.h"
#include "state/Modules.h"
#include "tests/state/StateFixture.h"

namespace tb::testing {
namespace {

// Checks how Modules finds objects by name, hangs model copies on hero bones, removes or hides
// them, and switches renderers and layers over a whole subtree. The fixture supplies a hero with a
// small skeleton and a board template whose rules say which bone, place, angle and scale each body
// code uses. Attached models are later found again by the name given when attaching, so removing
// and hiding rest on the same search that the first test pins down. Positions, angles and scales
// are rounded to three decimals before comparing, because turning and scaling leave small float
// errors that exact equality would reject.
Vec3 Rounded(Vec3 v) {
    auto r = [](float x) { return std::round(x * 1000.0f) / 1000.0f; };
    return {r(v.x), r(v.y), r(v.z)};
}

class ModelAttachTest : public StateTest {
protected:
    void SetUp() override {
        // Bones: Hips/Spine/Hand and Hips/Foot; the hero is turned and scaled so that any world
        // transform kept by mistake shows.
        ASSERT_TRUE(engine.LoadSceneFromJson("Test", Json::parse(R"({ "objects": [
          { "name": "Hero", "position": [5, 0, 2], "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [
            { "name": "Hips", "position": [0, 1, 0], "children": [
              { "name": "Spine", "children": [ { "name": "Hand", "position": [0.5, 0, 0] } ] },
              { "name": "Foot", "position": [0, -1, 0.2], "rotation": [10, 0, 0] } ] } ] } ] })")));
        hero = engine.Find("Hero");
        // The template's own scale of 2 on z lets the tests tell its scale from the rule's. Body
        // 002 has two rules on purpose, the first with a bone that does not exist, and body 003 is
        // the one with an angle and a scale.
        board = engine.AddTemplate("Board", Json::parse(R"({ "scale": [1, 1, 2],
          "components": [ { "type": "ItemAddHero", "setupItem": [
            { "codeBody": "001", "nameBoneAdd": "Hand", "localPoint": [0, 0.1, 0] },
            { "codeBody": "002", "nameBoneAdd": "Missing", "localPoint": [0, 0, 0] },
            { "codeBody": "002", "nameBoneAdd": "Foot", "localPoint": [0, 0, 0] },
            { "codeBody": "003", "nameBoneAdd": "Foot", "localPoint": [0, -0.1, 0.3], "localAngle": [0, 90, 0],
              "localScale": [1.5, 1, 0.5] } ] } ],
          "children": [ { "name": "Deck", "components": [ { "type": "MeshRenderer" } ] } ] })"));
        ASSERT_NE(board, nullptr);
    }

    GameObject* hero = nullptr;
    GameObject* board = nullptr;
};

TEST_F(ModelAttachTest, TheChildSearchLooksAtAChildBeforeItsDescendantsAndEarlierSubtreesFirst) {
    // Three objects named Y carry different tags, so the tag shows which order the search took.
    // Going level by level would return "root's", and looking at all of A's children before their
    // descendants would return "A's".
    ASSERT_TRUE(engine.LoadSceneFromJson("Tree", Json::parse(R"({ "objects": [ { "name": "Root", "children": [
        { "name": "A", "children": [ { "name": "X", "children": [ { "name": "Y", "tag": "deep" } ] },
                                     { "name": "Y", "tag": "A's" } ] },
        { "name": "Y", "tag": "root's" },
        { "name": "Off", "active": false, "children": [ { "name": "Z" } ] } ] } ] })")));
    GameObject* root = engine.Find("Root");
    EXPECT_EQ(Modules::GetChildObject(root, "Y")->tag, "deep");  // A's subtree comes before Root's own Y
    EXPECT_EQ(Modules::GetChildObject(root->Find("A"), "X"), root->Find("A/X"));
    EXPECT_EQ(Modules::GetChildObject(root, "Z"), root->Find("Off/Z"));  // hidden objects count
    EXPECT_EQ(Modules::GetChildObject(root, "Root"), nullptr);           // only descendants
    EXPECT_EQ(Modules::GetChildObject(root, "Nothing"), nullptr);
    EXPECT_EQ(Modules::GetChildObject(nullptr, "Y"), nullptr);
}

TEST_F(ModelAttachTest, ACopyHangsOnTheFirstRuleBoneAtTheRulesPlace) {
    GameObject* skis = Modules::SetModelUseItem(hero, "003", board, "Skis", true);
    ASSERT_NE(skis, nullptr);
    GameObject* foot = hero->Find("Hips/Foot");
    EXPECT_EQ(skis->parent(), foot);
    EXPECT_EQ(skis->name, "Skis");
    // These values are relative to the bone. The hero's position, quarter turn and scale of 2 must
    // not show in them, as they would if the copy had kept its world transform.
    EXPECT_EQ(Rounded(skis->transform().localPosition()), (Vec3{0, -0.1f, 0.3f}));
    EXPECT_EQ(Rounded(skis->transform().localEulerAngles()), (Vec3{0, 90, 0}));
    EXPECT_EQ(Rounded(skis->transform().localScale()),
              (Vec3{1.5f, 1, 1}));  // the template's (1, 1, 2) times the rule's
    EXPECT_NE(skis->Find("Deck"), nullptr);
    EXPECT_TRUE(skis->activeInHierarchy());

    GameObject* unscaled = Modules::SetModelUseItem(hero, "003", board, "Spare", false);
    ASSERT_NE(unscaled, nullptr);
    // With the last argument false the rule's scale is left out and the copy keeps the template's
    // (1, 1, 2). The earlier copy's scaling has not changed the template either.
    EXPECT_EQ(Rounded(unscaled->transform().localScale()), (Vec3{1, 1, 2}));

    // Body 002: its first rule names a bone the hero lacks, so nothing is attached even though the
    // second rule's bone is there.
    EXPECT_EQ(Modules::SetModelUseItem(hero, "002", board, "Skis", true), nullptr);
    // The remaining ways to get nothing: a body code without a rule, a template without the
    // ItemAddHero component, no hero and no template.
    EXPECT_EQ(Modules::SetModelUseItem(hero, "009", board, "Skis", true), nullptr);
    GameObject* plain = engine.AddTemplate("Plain", Json::parse(R"({ })"));
    EXPECT_EQ(Modules::SetModelUseItem(hero, "001", plain, "Skis", true), nullptr);
    EXPECT_EQ(Modules::SetModelUseItem(nullptr, "001", board, "Skis", true), nullptr);
    EXPECT_EQ(Modules::SetModelUseItem(hero, "001", nullptr, "Skis", true), nullptr);
    // Just Skis and Spare hang here. A third child would mean that a failed call had left a copy
    // behind, for instance through body 002's second rule.
    EXPECT_EQ(foot->childCount(), 2);
}

TEST_F(ModelAttachTest, ARemovedModelIsGoneAtOnceForTheSearchAndAReplacementCanBeHidden) {
    GameObject* old = Modules::SetModelUseItem(hero, "001", board, "Skis", true);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->parent(), hero->Find("Hips/Spine/Hand"));

    // The hero page swaps boards in one frame: remove, attach anew, then hide for a flight.
    Modules::RemoveModelUseItem(hero, "Skis");
    // The old model is only marked at this point; it leaves the hand when the next frame runs,
    // which the child count further down confirms.
    EXPECT_TRUE(old->isDestroying());
    GameObject* fresh = Modules::SetModelUseItem(hero, "003", board, "Skis", true);
    // The hand comes before the foot in search order, so the old Skis would be met first. Getting
    // the new one shows that the search passes over objects being destroyed; otherwise the wrong
    // model would be hidden.
    EXPECT_EQ(Modules::HideModelUseItem(hero, "Skis"), fresh);
    EXPECT_FALSE(fresh->activeSelf());

    engine.Frame(1.0f / 60);
    // The replacement is inactive by now and must still be found, or a hidden model could not be
    // shown or removed by name.
    EXPECT_EQ(Modules::GetChildObject(hero, "Skis"), fresh);
    EXPECT_EQ(hero->Find("Hips/Spine/Hand")->childCount(), 0);
    // A name that is not on the hero gives null when hiding and is ignored when removing, as is a
    // missing hero, so callers need not check first.
    EXPECT_EQ(Modules::HideModelUseItem(hero, "Rocket"), nullptr);
    Modules::RemoveModelUseItem(hero, "Rocket");
    Modules::RemoveModelUseItem(nullptr, "Skis");
}

TEST_F(ModelAttachTest, RenderersSwitchOverTheWholeModelExceptTheNamedSubtrees) {
    ASSERT_TRUE(engine.LoadSceneFromJson("Model", Json::parse(R"({ "objects": [
      { "name": "Model", "components": [ { "type": "MeshRenderer" } ], "children": [
        { "name": "Body", "components": [ { "type": "MeshRenderer" } ], "children": [
          { "name": "Skis", "components": [ { "type": "MeshRenderer" } ], "children": [
            { "name": "Glow", "components": [ { "type": "MeshRenderer" } ] } ] },
          { "name": "Head", "components": [ { "type": "MeshRenderer" } ] } ] } ] } ] })")));
    GameObject* model = engine.Find("Model");
    // An empty path stands for the model itself, since the root's own renderer has to switch as
    // well.
    auto enabled = [&](const char* path) {
        GameObject* o = *path ? model->Find(path) : model;
        return o->GetComponent<MeshRenderer>()->enabled();
    };
    // The exception covers the named object and everything below it: Glow stays on although only
    // Skis is listed.
    Modules::SetAllRenderer(model, {"Skis"}, false);
    EXPECT_FALSE(enabled(""));
    EXPECT_FALSE(enabled("Body"));
    EXPECT_FALSE(enabled("Body/Head"));
    EXPECT_TRUE(enabled("Body/Skis"));
    EXPECT_TRUE(enabled("Body/Skis/Glow"));

    // Starting lower down with no exceptions switches off what the first call spared, so every
    // renderer is off before the next call turns them on again.
    Modules::SetAllRenderer(model->Find("Body"), {}, false);
    EXPECT_FALSE(enabled("Body/Skis/Glow"));
    Modules::SetAllRenderer(model, {"Head"}, true);
    EXPECT_TRUE(enabled("Body/Skis/Glow"));
    // An excepted subtree is left as it was and not set to the opposite value. Head stays off here
    // because the earlier calls switched it off.
    EXPECT_FALSE(enabled("Body/Head"));
    Modules::SetAllRenderer(nullptr, {}, true);
}

TEST_F(ModelAttachTest, LayersGoToTheObjectAndOnRequestToEveryDescendant) {
    const int ui = engine.layers().NameToLayer("UI");
    // Objects start on layer 0, so the UI layer must have another number for the checks below to
    // prove a change.
    ASSERT_GT(ui, 0);
    GameObject* hips = hero->Find("Hips");
    Modules::SetLayer(hero, "UI", false);
    EXPECT_EQ(hero->layer, ui);
    // Without the last argument set, the change stops at the object itself and its children keep
    // their layer.
    EXPECT_EQ(hips->layer, 0);

    Modules::SetLayer(hero, "UI", true);
    EXPECT_EQ(hips->layer, ui);
    EXPECT_EQ(hero->Find("Hips/Spine/Hand")->layer, ui);

    // The error count runs on across calls, so the test compares it with the value taken just
    // before.
    const int errors = Log::ErrorCount();
    Modules::SetLayer(hero, "NoSuchLayer", true);
    // One error is expected for the whole call, not one for each of the hero's five objects, and
    // the layers set earlier must stay in place.
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_EQ(hero->Find("Hips/Foot")->layer, ui);
    Modules::SetLayer(nullptr, "UI", true);
}

}  // namespace
}  // namespace tb::testing
