/*
 * Checks how object trees are made from templates, by Instantiate at run time and by a scene that
 * names a template and overrides a field. The HookProbe components hold one reference to an object
 * and one to a component, so the tests can tell whether a copy points into itself, at an outside
 * object or at the template. Their log lines show which objects woke.
 */
#include <gtest/gtest.h>

#include "tests/platform/EngineFixture.h"

namespace tb::testing {
namespace {

TEST_F(EngineTest, TemplateCopyRemapsInnerReferencesAndKeepsOuterOnes) {
    LoadScene(R"({"objects": [{"name": "World"}]})");
    GameObject* world = engine.Find("World");
    // A reference is a path that starts with the root's name, with # before a component type. Both
    // references here point inside the template, so a copy must get targets of its own.
    GameObject* proto = engine.AddTemplate("Coin", Json::parse(R"({
        "tag": "Item", "layer": 0, "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [{"type": "HookProbe", "label": "root", "other": "Coin/Mesh", "peer": "Coin/Mesh#HookProbe"}],
        "children": [{"name": "Mesh", "active": false, "components": [{"type": "HookProbe", "label": "mesh"}]}]})"));
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(TakeLog().empty()) << "templates never wake";

    auto* protoRec = proto->GetComponent<HookProbe>();
    protoRec->fired = 7;  // not serialized: the copy starts from its default
    GameObject* copy = engine.Instantiate(*proto, world);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Coin(Clone)");
    EXPECT_EQ(copy->tag, "Item");
    EXPECT_EQ(copy->parent(), world);
    EXPECT_EQ(copy->transform().localEulerAngles(), (Vec3{0, 90, 0}));

    auto* rec = copy->GetComponent<HookProbe>();
    GameObject* mesh = copy->Find("Mesh");
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->activeSelf());
    EXPECT_EQ(rec->label, "root");
    EXPECT_EQ(rec->fired, 0);
    EXPECT_EQ(rec->other.Get(), mesh);
    EXPECT_EQ(rec->peer.Get(), mesh->GetComponent<HookProbe>());
    EXPECT_EQ(mesh->GetComponent<HookProbe>()->label, "mesh");

    // A reference to something outside the copied hierarchy keeps pointing at it.
    rec->other = world;
    // An instance serves as a source too: other now points outside the tree and stays on world,
    // while peer moves to the Mesh of the second tree.
    GameObject* second = engine.Instantiate(*copy, world);
    EXPECT_EQ(second->name, "Coin(Clone)(Clone)");
    EXPECT_EQ(second->GetComponent<HookProbe>()->other.Get(), world);
    EXPECT_EQ(second->GetComponent<HookProbe>()->peer.Get(), second->Find("Mesh")->GetComponent<HookProbe>());

    // The active copy woke at once; its inactive child did not.
    auto log = TakeLog();
    EXPECT_EQ(Only(log, ".Awake"),
              (std::vector<std::string>{"Coin(Clone).Awake", "Coin(Clone)(Clone).Awake"}));
}

TEST_F(EngineTest, SceneInstancesOfTemplatesTakeOverrides) {
    // Added before the load, since the scene below names the template both as a source and as the
    // target of a reference.
    engine.AddTemplate("Sign", Json::parse(R"({"components": [{"type": "HookProbe", "label": "plain"}],
        "children": [{"name": "Board", "components": [{"type": "HookProbe", "label": "board"}]}]})"));
    LoadScene(R"({"objects": [
        {"template": "Sign", "name": "Sign1", "position": [5, 0, 0], "overrides": {"Board#HookProbe": {"label": "changed"}}},
        {"name": "Watcher", "components": [{"type": "HookProbe", "other": "Sign1/Board", "peer": "template:Sign"}]}]})");
    GameObject* sign = engine.Find("Sign1");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->transform().position(), (Vec3{5, 0, 0}));
    EXPECT_EQ(sign->GetComponent<HookProbe>()->label, "plain");
    // The override key is a path below the instance's root, without the root's name, so Board's
    // label changes and the root keeps "plain".
    EXPECT_EQ(sign->Find("Board")->GetComponent<HookProbe>()->label, "changed");
    auto* watcher = engine.Find("Watcher")->GetComponent<HookProbe>();
    EXPECT_EQ(watcher->other.Get(), sign->Find("Board"));
    // The "template:" prefix reaches the component of the template itself, not that of Sign1.
    EXPECT_EQ(watcher->peer.Get(), engine.Template("Sign")->GetComponent<HookProbe>());
}

}  // namespace
}  // namespace tb::testing
