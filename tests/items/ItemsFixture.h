#pragma once
// The run hero of the hero tests with the run screen's item pieces: the timer-panel stack, the
// plus-number effect, the coin and multiplier labels, and the real item templates placed on an
// empty track at chosen places.

#include <string>

#include "platform/ui/Text.h"
#include "run/ItemInformation.h"
#include "state/PanelShowUseItem.h"
#include "tests/hero/HeroFixture.h"

namespace tb::testing {

class ItemsTest : public HeroTest {
protected:
    void LoadItems(const std::string& extraObjects = "[]") {
        Json objects = Json::parse(R"([
            {"name": "Items"}, {"name": "Effects"},
            {"name": "Coins", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "0"}]},
            {"name": "XPoint", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "x1"}]}])");
        for (auto& o : Json::parse(extraObjects)) objects.push_back(o);
        Modules::LoadDataSave();  // a launch: the saved copies are keyed to this device from here on
        Load(objects.dump());
        Wire();
    }

    // A new launch reading the saved data back, with the scene references and the run put back.
    void RelaunchInRun() {
        Relaunch();
        Wire();
    }

    void Wire() {
        Modules::statusGame = StatusGame::play;
        Modules::gameGuide = "NO";
        Modules::mainCharacter = hero->gameObject();
        Modules::containMesItems = engine.Find("Items");
        Modules::containEffectAddPoint = engine.Find("Effects");
        Modules::panelShowEatItemsLeft = engine.Template("panelShowEatItemsLeft");
        Modules::panelShowEatItemsRight = engine.Template("panelShowEatItemsRight");
        Modules::panelEffectAddPoint = engine.Template("panelEffectAddPoint");
        Modules::textCoinPlay = engine.Find("Coins")->GetComponent<Text>();
        Modules::textXPointPlay = engine.Find("XPoint")->GetComponent<Text>();
    }

    // A copy of an item template ("track/Coin") at a world position, placed as its chunk would.
    ItemInformation* Place(const std::string& name, Vec3 at) {
        GameObject* prototype = engine.Template(name);
        EXPECT_NE(prototype, nullptr) << name;
        if (!prototype) return nullptr;
        GameObject* copy = engine.Instantiate(*prototype, at, Quat::Identity());
        auto* item = copy->GetComponent<ItemInformation>();
        EXPECT_NE(item, nullptr) << name;
        if (item) item->CallStart();
        return item;
    }

    std::vector<PanelShowUseItem*> Panels() const {
        std::vector<PanelShowUseItem*> out;
        for (GameObject* child : Modules::containMesItems->children()) {
            if (child->isDestroying()) continue;
            if (auto* p = child->GetComponent<PanelShowUseItem>()) out.push_back(p);
        }
        return out;
    }
    PanelShowUseItem* Panel(TypeItems kind) const {
        for (PanelShowUseItem* p : Panels()) {
            if (p->codeItemNow == kind) return p;
        }
        return nullptr;
    }
    // Physics steps of the engine, each a frame of exactly one step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(Time::fixedDeltaTime());
    }
    static bool Shown(const GameObject& o) { return o.activeInHierarchy(); }
    static bool ChildrenShown(const GameObject& o) { return o.child(0) && o.child(0)->activeSelf(); }
};

}  // namespace tb::testing
