#pragma once
// The game scene as it ships, with the in-run dialogs and the new-best page from their templates
// where the scene does not hold them yet, wired to the main page and the model the way the scene
// wires them.

#include <optional>
#include <string>
#include <vector>

#include "flow/MessagePauseGame.h"
#include "flow/MessageSaveMe.h"
#include "flow/PageHighScore.h"
#include "platform/core/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/CreatePoolTerrains.h"
#include "social/RankingList.h"
#include "tests/dialogs/ShippedResources.h"
#include "tests/mainpage/MainPageFixture.h"

namespace tb::testing {

class DialogsTest : public MainPageTest {
protected:
    static constexpr float kStep = 0.02f;  // one physics step a frame

    // The rows a filled list panel (a leaderboard) shows: "index name score", in screen order.
    static std::vector<std::string> Rows(const GameObject* panel) {
        std::vector<std::string> out;
        GameObject* content = panel ? FindDescendant(const_cast<GameObject*>(panel), "Content") : nullptr;
        if (!content) return out;
        for (GameObject* row : content->children()) {
            if (!row->activeSelf()) continue;
            auto text = [&](const char* name) {
                GameObject* child = row->Find(name);
                const Text* t = child ? child->GetComponent<Text>() : nullptr;
                return t ? t->text : std::string("?");
            };
            out.push_back(text("Index") + " " + text("Name") + " " + text("Score"));
        }
        return out;
    }

    // withTrack: the chunk pool as the loading screen builds it, so the run scrolls and scores.
    void LoadWithDialogs(bool withTrack = false) {
        if (withTrack) {
            BuildPool();
            if (HasFatalFailure()) return;
        }
        Modules::listHeroUse = {engine.Template("hero001")};
        ASSERT_TRUE(engine.LoadSceneFromJson("MainGame", SceneWithDialogs()));
        GameObject* ground = engine.CreateObject("Ground");
        ground->layer = engine.layers().NameToLayer("KZP-Terrain");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent("BoxCollider");
        page::SetField(ground, "BoxCollider", "size", Json::array({30, 1, 400}));
        camera = engine.FindWithTag("MainCamera");
        page = camera->GetComponent<PageMainGame>();
        ASSERT_NE(page, nullptr);
        Frames(2);
        ASSERT_TRUE(page->mesSaveMeBox && page->mesPauseGame && page->mesNotEnoughKey &&
                    page->containHighScore);
        saveMe = page->mesSaveMeBox->GetComponent<MessageSaveMe>();
        pause = page->mesPauseGame->GetComponent<MessagePauseGame>();
        highScorePage = page->containHighScore->GetComponentInChildren<PageHighScore>(true);
        ASSERT_TRUE(saveMe && pause && highScorePage);
        ASSERT_EQ(pause->countTimeResume.Get(), page->mesCountTime.Get());
    }

    // The game as it is after the loading screen (its resources and the track), and a run started
    // with the tutorial done.
    void StartShippedRun() {
        LoadShippedResources(engine);
        if (HasFatalFailure()) return;
        LoadWithDialogs(true);
        if (HasFatalFailure()) return;
        Modules::gameGuide = "NO";
        StartRun();
    }

    // The hero's side of a fatal crash: the status over, then the save-me offer opened.
    void CrashAndOffer() {
        Modules::statusGame = StatusGame::over;
        ASSERT_NE(Hero(), nullptr);
        Hero()->ShowBoxSaveMe();
        ASSERT_TRUE(saveMe->mesShow);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }
    // A press as a player makes it, at the button's centre through the hit test: a dialog that
    // is still opening is waited for (up to a second), as a player waits for it to show.
    bool Click(const std::string& name) {
        std::string why;
        for (int i = 0; i < 50; ++i) {
            if (UISystem::Of(engine)->Click(name, &why)) return true;
            if (why.find("not on screen") == std::string::npos) break;
            Steps(1);
        }
        std::printf("click %s: %s\n", name.c_str(), why.c_str());
        return false;
    }
    // A tap on a part of the named control that nothing covers (a backdrop beside its card): the
    // first point of a grid over it that the hit test gives to it.
    bool TapBeside(const std::string& name) {
        UISystem* ui = UISystem::Of(engine);
        ui->Refresh();
        for (Button* b : engine.FindObjectsOfType<Button>()) {
            if (b->gameObject()->name != name) continue;
            const auto* rt = b->gameObject()->GetComponent<RectTransform>();
            if (!rt) continue;
            for (int i = 1; i < 10; ++i) {
                for (int j = 1; j < 10; ++j) {
                    const Vec2 p{rt->screenRect.x + rt->screenRect.width * static_cast<float>(i) / 10,
                                 rt->screenRect.y + rt->screenRect.height * static_cast<float>(j) / 10};
                    if (ui->PressTargetAt(p) == b) return b->Press();
                }
            }
        }
        return false;
    }
    std::string Saved(const char* key) const { return store->GetString(key).value_or("<absent>"); }

    MessageSaveMe* saveMe = nullptr;
    MessagePauseGame* pause = nullptr;
    PageHighScore* highScorePage = nullptr;

private:
    void BuildPool() {
        const Json pool = Json::parse(R"({"objects": [{"name": "PoolTerrains", "survives": true,
            "components": [{"type": "CreatePoolTerrains", "fileScenes": "track/Scenes.json"}]}]})");
        ASSERT_TRUE(engine.LoadSceneFromJson("Loading", pool));
        Modules::poolTerrains = engine.Find("PoolTerrains");
        auto* builder = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
        ASSERT_NE(builder, nullptr);
        builder->CallStart();
        for (int i = 0; i < 2000 && builder->GetPercent() < 1; ++i) engine.Frame(kStep);
        ASSERT_GE(builder->GetPercent(), 1);
    }
    // The game scene with the dialogs of MainGameDialogs.json, unless it holds them already.
    Json SceneWithDialogs() const {
        std::optional<Json> scene = ReadJsonFile(std::string(TB_ASSETS_DIR) + "/scenes/MainGame.json");
        std::optional<Json> dialogs =
            ReadJsonFile(std::string(TB_SOURCE_DIR) + "/tests/dialogs/MainGameDialogs.json");
        EXPECT_TRUE(scene && dialogs);
        if (!scene || !dialogs) return Json::object();
        Json& objects = (*scene)["objects"];
        Json* canvas = nullptr;
        Json* pageData = nullptr;
        for (Json& root : objects) {
            if (root.value("name", "") == "MainGame") {
                for (Json& child : root["children"]) {
                    if (child.value("name", "") == "Canvas") canvas = &child;
                }
            }
            if (root.value("name", "") == "CameraRig") {
                for (Json& component : root["children"][0]["components"]) {
                    if (component.value("type", "") == "PageMainGame") pageData = &component;
                }
            }
        }
        EXPECT_TRUE(canvas && pageData);
        if (!canvas || !pageData || pageData->contains("mesSaveMeBox")) return *scene;
        for (const Json& dialog : (*dialogs)["canvas"]) (*canvas)["children"].push_back(dialog);
        for (const Json& replacement : (*dialogs)["roots"]) {
            for (Json& root : objects) {
                if (root.value("name", "") == replacement["name"]) root = replacement;
            }
        }
        for (const auto& [field, value] : (*dialogs)["pageFields"].items()) (*pageData)[field] = value;
        return *scene;
    }
};

}  // namespace tb::testing
