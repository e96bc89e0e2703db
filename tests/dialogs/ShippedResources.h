#pragma once
// The loading screen's resource list and hero catalogue as they ship (assets/scenes/Loading.json),
// loaded on their own: the power-up icons, the sounds and the hoverboards reach the model the way
// they do at start-up, for tests that open the game scene without the loading screen before it.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/Json.h"
#include "platform/engine/Engine.h"

namespace tb::testing {

inline void LoadShippedResources(Engine& engine) {
    std::optional<Json> loading = ReadJsonFile(std::string(TB_ASSETS_DIR) + "/scenes/Loading.json");
    ASSERT_TRUE(loading);
    Json objects = Json::array();
    for (Json object : (*loading)["objects"]) {
        const std::string name = object.value("name", "");
        if (name != "ListResources" && name != "ListCharacterUse") continue;
        // The "wait a moment" caption belongs to the loading screen's canvas, which is not here.
        for (Json& component : object["components"]) component.erase("textWaitAMoment");
        objects.push_back(object);
    }
    ASSERT_EQ(objects.size(), 2u);
    ASSERT_TRUE(engine.LoadSceneFromJson("Resources", Json{{"objects", objects}}));
    engine.Frame(0.02f);  // their Start publishes them
}

}  // namespace tb::testing
