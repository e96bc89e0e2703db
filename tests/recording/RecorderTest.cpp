// The run video's fail-safe layer on the game scene as it ships, over the recording service's
// double: nothing happens until the service says it is ready, the record button follows only what
// the service did, and the share-video buttons follow whether a recorded video waits to be shared.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/recording/RecordingServiceDouble.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "social/Recorder.h"
#include "tests/mainpage/MainPageFixture.h"

namespace tb::testing {
namespace {

using State = RecordingServiceDouble::State;

class RecorderTest : public MainPageTest {
protected:
    RecorderTest() {
        auto owned = std::make_unique<RecordingServiceDouble>();
        service = owned.get();
        Recording::Install(std::move(owned));
        // The buttons reach the recorder through the game's own wiring.
        PageMainGameHooks& hooks = PageMainGame::hooks();
        hooks.startRecording = installedPageHooks.startRecording;
        hooks.pauseRecording = installedPageHooks.pauseRecording;
        hooks.resumeRecording = installedPageHooks.resumeRecording;
        hooks.stopRecording = installedPageHooks.stopRecording;
        hooks.shareVideo = installedPageHooks.shareVideo;
        Modules::hooks().videoAvailable = installedHooks.videoAvailable;
    }
    ~RecorderTest() override { Recording::Install(nullptr); }

    void LoadGame() {
        Load();
        recorder = Recorder::Instance;
        ASSERT_NE(recorder, nullptr) << "the game scene has no Recorder";
    }
    bool Interactable(const char* path) {
        GameObject* o = engine.Find(path, true);
        EXPECT_NE(o, nullptr) << path;
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        return b && b->interactable;
    }
    Color RecordIcon() const { return page->imgRecordIcon->color; }
    void ClickRecord() { ASSERT_TRUE(UISystem::Of(engine)->Click("Record")); }

    RecordingServiceDouble* service = nullptr;
    Recorder* recorder = nullptr;
};

TEST_F(RecorderTest, AServiceThatIsNeverReadyLeavesEveryOperationFalseAndTheServiceUntouched) {
    LoadGame();
    struct Op {
        const char* name;
        std::function<bool(Recorder&)> call;
    };
    const Op ops[] = {{"StartRecord", [](Recorder& r) { return r.StartRecord(); }},
                      {"PauseRecord", [](Recorder& r) { return r.PauseRecord(); }},
                      {"ResumeRecord", [](Recorder& r) { return r.ResumeRecord(); }},
                      {"StopRecord", [](Recorder& r) { return r.StopRecord(); }},
                      {"ShareRecord", [](Recorder& r) { return r.ShareRecord(); }},
                      {"TakeThumbnail", [](Recorder& r) { return r.TakeThumbnail(); }},
                      {"PlayRecord", [](Recorder& r) { return r.PlayRecord(); }}};
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        EXPECT_FALSE(op.call(*recorder));
    }
    recorder->SetThumbnail(std::make_shared<Texture>(4, 4));
    EXPECT_FALSE(recorder->isAvailableVideo);

    // The record button stays as it is, press after press.
    const Color idle = RecordIcon();
    for (int press = 0; press < 3; ++press) ClickRecord();
    Frames(1);
    EXPECT_EQ(page->statusRecord, 0);
    EXPECT_EQ(RecordIcon(), idle);
    EXPECT_TRUE(service->calls().empty()) << service->calls().front();

    // Every share-video button shows disabled: the menu's, and the pause dialog's in a run.
    EXPECT_FALSE(Interactable("MainGame/Canvas/Menu/ShareVideo"));
    page->ButtonShareVideoClick();
    EXPECT_FALSE(Interactable("MainGame/Canvas/Menu/ShareVideo"));
    StartRun();
    page->ButtonPauseGameClick();
    Frames(2);
    EXPECT_FALSE(Interactable("MainGame/Canvas/MesPauseGame/Card/ButShareVideo"));
    // And the save-me offer's, after a crash.
    Modules::statusGame = StatusGame::over;
    Hero()->ShowBoxSaveMe();
    Frames(2);
    EXPECT_FALSE(Interactable("MainGame/Canvas/MesSaveMeBox/ButShareVideo"));
    EXPECT_TRUE(service->calls().empty()) << service->calls().front();
}

TEST_F(RecorderTest, AReadyServiceAnswersEachOperationByItsRecordingState) {
    LoadGame();
    service->SayReady(true);
    ASSERT_TRUE(recorder->isEnable);
    struct Step {
        const char* name;
        std::function<bool(Recorder&)> call;
        bool result;
        State after;
    };
    const Step steps[] = {
        {"Start", [](Recorder& r) { return r.StartRecord(); }, true, State::recording},
        {"Pause", [](Recorder& r) { return r.PauseRecord(); }, true, State::paused},
        {"Pause while paused", [](Recorder& r) { return r.PauseRecord(); }, false, State::paused},
        {"Resume", [](Recorder& r) { return r.ResumeRecord(); }, true, State::recording},
        {"Resume while recording", [](Recorder& r) { return r.ResumeRecord(); }, false, State::recording},
        {"Stop", [](Recorder& r) { return r.StopRecord(); }, true, State::idle},
        {"Stop while stopped", [](Recorder& r) { return r.StopRecord(); }, false, State::idle},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const size_t callsBefore = service->calls().size();
        EXPECT_EQ(s.call(*recorder), s.result);
        EXPECT_EQ(service->state(), s.after);
        // A refusal reaches nothing; a success is one call of the service.
        EXPECT_EQ(service->calls().size(), callsBefore + (s.result ? 1 : 0));
    }
    const std::vector<std::string> expected = {"StartRecording", "PauseRecording", "ResumeRecording",
                                               "StopRecording"};
    EXPECT_EQ(service->calls(), expected);

    // Stopping a recording that is paused is a stop too.
    service->ClearCalls();
    EXPECT_TRUE(recorder->StartRecord());
    EXPECT_TRUE(recorder->PauseRecord());
    EXPECT_TRUE(recorder->StopRecord());
    EXPECT_EQ(service->state(), State::idle);

    // Thumbnails and playing back only pass through; a thumbnail texture is handed on, or none.
    service->ClearCalls();
    auto texture = std::make_shared<Texture>(4, 4);
    recorder->SetThumbnail(texture);
    EXPECT_TRUE(recorder->TakeThumbnail());
    EXPECT_TRUE(recorder->PlayRecord());
    recorder->SetThumbnail(nullptr);
    const std::vector<std::string> passed = {"SetThumbnailTexture", "TakeThumbnail", "PlayLastRecording",
                                             "SetThumbnailTexture none"};
    EXPECT_EQ(service->calls(), passed);

    // The service can take its word back.
    service->SayReady(false);
    EXPECT_FALSE(recorder->StartRecord());
}

TEST_F(RecorderTest, AReadinessSaidBeforeTheSceneIsHeardByItsRecorder) {
    service->SayReady(true);
    LoadGame();
    EXPECT_TRUE(recorder->isEnable);
    EXPECT_TRUE(recorder->StartRecord());
}

TEST_F(RecorderTest, AVideoWaitsToBeSharedFromItsStartUntilAnUploadCompletes) {
    Modules::totalScore = 1234.5f;
    LoadGame();
    service->SayReady(true);
    EXPECT_FALSE(recorder->isAvailableVideo);
    EXPECT_TRUE(recorder->StartRecord());
    EXPECT_TRUE(recorder->isAvailableVideo);
    EXPECT_TRUE(recorder->StopRecord());
    EXPECT_TRUE(recorder->isAvailableVideo) << "stopping keeps the video";

    // Sharing names the video after the game in the player's language and adds the best score;
    // a sharing dialog that is closed without an upload keeps the video waiting.
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        Modules::indexLanguage = language;
        EXPECT_TRUE(recorder->ShareRecord());
        EXPECT_EQ(service->metadata().at("name"), AllLanguages::notifiTitle[static_cast<size_t>(language)]);
        EXPECT_EQ(service->metadata().at("score"), "1234.5");
        EXPECT_TRUE(recorder->isAvailableVideo);
    }
    EXPECT_FALSE(AllLanguages::notifiTitle[0].empty());
    EXPECT_EQ(service->calls().back(), "ShowShareDialog");

    page->ResetGame();
    EXPECT_TRUE(Interactable("MainGame/Canvas/Menu/ShareVideo"));
    service->SayUploadCompleted("video-17");
    EXPECT_FALSE(recorder->isAvailableVideo);
    page->ResetGame();
    EXPECT_FALSE(Interactable("MainGame/Canvas/Menu/ShareVideo"))
        << "after the upload, until the next recording";

    EXPECT_TRUE(recorder->StartRecord());
    EXPECT_TRUE(recorder->isAvailableVideo);
}

TEST_F(RecorderTest, TheRecordButtonFollowsWhatTheServiceDidAndTheShareButtonsFollowTheVideo) {
    LoadGame();
    service->SayReady(true);
    const Color stop = page->colorRecordStop, start = page->colorRecordStart;
    struct Press {
        int status;
        State state;
        Color icon;
    };
    // Start, pause, resume: the icon is the recording colour while it records.
    const Press presses[] = {
        {1, State::recording, start}, {2, State::paused, stop}, {1, State::recording, start}};
    ASSERT_FALSE(Interactable("MainGame/Canvas/Menu/ShareVideo"));
    for (const Press& p : presses) {
        SCOPED_TRACE(p.status);
        ClickRecord();
        Frames(1);
        EXPECT_EQ(page->statusRecord, p.status);
        EXPECT_EQ(service->state(), p.state);
        EXPECT_EQ(RecordIcon(), p.icon);
        EXPECT_TRUE(Interactable("MainGame/Canvas/Menu/ShareVideo"))
            << "the video can be shared from its start";
    }

    // Back at the menu the video has stopped and can be shared from the menu.
    page->ResetGame();
    Frames(1);
    EXPECT_EQ(page->statusRecord, 0);
    EXPECT_EQ(service->state(), State::idle);
    EXPECT_EQ(RecordIcon(), stop);
    EXPECT_TRUE(Interactable("MainGame/Canvas/Menu/ShareVideo"));

    // Sharing from the pause dialog during a recorded run ends the recording there.
    ClickRecord();
    Frames(1);
    ASSERT_EQ(page->statusRecord, 1);
    StartRun();
    page->ButtonPauseGameClick();
    Frames(2);
    ASSERT_TRUE(Interactable("MainGame/Canvas/MesPauseGame/Card/ButShareVideo"));
    ASSERT_TRUE(UISystem::Of(engine)->Click("ButShareVideo"));
    Frames(1);
    EXPECT_EQ(service->calls().back(), "ShowShareDialog");
    EXPECT_EQ(page->statusRecord, 0);
    EXPECT_EQ(RecordIcon(), stop);

    // A crash ends a recorded run's video, and the save-me offer can share it.
    ASSERT_TRUE(UISystem::Of(engine)->Click("ButtonHome"));
    Frames(1);
    ClickRecord();
    Frames(1);
    StartRun();
    ASSERT_EQ(service->state(), State::recording);
    Modules::statusGame = StatusGame::over;
    Hero()->ShowBoxSaveMe();
    Frames(2);
    EXPECT_EQ(service->state(), State::idle);
    EXPECT_EQ(page->statusRecord, 0);
    EXPECT_TRUE(Interactable("MainGame/Canvas/MesSaveMeBox/ButShareVideo"));
}

}  // namespace
}  // namespace tb::testing
