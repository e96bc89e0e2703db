#pragma once
// The game scene as it ships (the leaderboards page, the share and invite dialogs) with the
// social-network object of the loading scene, which lives on into it, over a social network the
// test installs: the scripted double, or the client of a real social service on loopback.

#include <memory>
#include <string>
#include <utility>

#include "platform/social/ScriptedSocialNetwork.h"
#include "social/FacebookController.h"
#include "social/PageAchievement.h"
#include "tests/dialogs/DialogsFixture.h"

namespace tb::testing {

class SocialNetworkTest : public DialogsTest {
protected:
    ~SocialNetworkTest() override { SocialNetwork::Install(nullptr); }

    // Loads the loading scene's social-network object as it ships, then the game scene.
    void LoadGame() {
        std::optional<Json> loading = ReadJsonFile(std::string(TB_ASSETS_DIR) + "/scenes/Loading.json");
        ASSERT_TRUE(loading);
        Json scene = {{"objects", Json::array()}};
        for (const Json& object : (*loading)["objects"]) {
            if (object.value("name", "") == "SocialNetwork") scene["objects"].push_back(object);
        }
        ASSERT_EQ(scene["objects"].size(), 1u) << "Loading.json has no SocialNetwork object";
        ASSERT_TRUE(engine.LoadSceneFromJson("Loading", scene));
        Frames(1);
        LoadWithDialogs();
        if (HasFatalFailure()) return;
        social = FacebookController::Current();
        ASSERT_NE(social, nullptr);
        ASSERT_EQ(Modules::facebookController.Get(), social);
        board = page->containAchievement->GetComponentInChildren<PageAchievement>(true);
        ASSERT_NE(board, nullptr);
    }

    FacebookController* social = nullptr;
    PageAchievement* board = nullptr;
};

class ScriptedSocialTest : public SocialNetworkTest {
protected:
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedSocialNetwork>();
        net = scripted.get();
        SocialNetwork::Install(std::move(scripted));
        LoadGame();
    }
    ScriptedSocialNetwork* net = nullptr;
};

}  // namespace tb::testing
