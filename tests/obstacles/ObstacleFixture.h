#pragma once
// Obstacles on bare scene objects: a hero stand-in at the origin (the horn measures against
// Modules.mainCharacter), one sound player to hear the horn, and the run in `play` with the
// tutorial done.

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "run/BarrierController.h"
#include "state/Modules.h"
#include "tests/state/StateFixture.h"

namespace tb::testing {

class ObstacleTest : public StateTest {
protected:
    static constexpr float kStep = 0.02f;  // one physics step a frame

    ObstacleTest() {
        Modules::gameGuide = "NO";
        Modules::statusGame = StatusGame::play;
    }

    // `objects`: a JSON list of scene objects besides the hero and the sound player.
    void Load(const std::string& objects) {
        Json list = Json::parse(objects);
        list.push_back(Json::parse(R"({"name": "Hero"})"));
        list.push_back(Json::parse(R"({"name": "Sound", "components": [{"type": "AudioSource"}]})"));
        ASSERT_TRUE(engine.LoadSceneFromJson("Obstacles", Json{{"objects", list}}));
        Modules::mainCharacter = engine.Find("Hero");
        Modules::audioSource.clear();
        Modules::audioSource.emplace_back(engine.Find("Sound")->GetComponent<AudioSource>());
    }
    BarrierController* Barrier(const char* path) const {
        GameObject* o = engine.Find(path, true);
        return o ? o->GetComponent<BarrierController>() : nullptr;
    }
    bool Shown(const char* path) const {
        const GameObject* o = engine.Find(path, true);
        return o && o->activeSelf();
    }
    static AudioClipRef Horn() {
        auto clip = std::make_shared<AudioClip>();
        clip->name = "horn";
        clip->samples.assign(static_cast<size_t>(clip->sampleRate) * 10, 0);
        return clip;
    }
    bool HornPlaying() const {
        const AudioSource* player = Modules::audioSource.front().Get();
        return player && player->isPlaying() && player->clip && player->clip->name == "horn";
    }
};

}  // namespace tb::testing
