/*
 * Assigns functions to the shared hook tables through which the game's model, hero and main page
 * reach the track, adverts, the recorder, the race room and sharing. The lambdas look up their
 * controller, manager or recorder when they are called, not when they are installed, so they
 * follow scene changes and hold no pointer to an old object. Where such a target is absent, the
 * hook does nothing, logs a warning, or answers false or null.
 */
#include "app/wiring/WireGame.h"

#include <functional>
#include <utility>

#include "flow/PageMainGame.h"
#include "missions/GoalProgress.h"
#include "monetization/ADSController.h"
#include "online/NetworkMagnager.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/social/SocialNetwork.h"
#include "run/BarrierInformation.h"
#include "run/HeroController.h"
#include "run/TerrainController.h"
#include "social/Recorder.h"
#include "state/GameHooks.h"
#include "state/Modules.h"
#include "text/LanguageChoice.h"

namespace tb {

namespace {

// Prefers the controller on the object tagged MainCamera and searches the whole scene only when
// that object or its component is missing. The result can still be null, and Engine::Current()
// needs an engine, so callers check HasCurrent() first.
TerrainController* SceneTrack() {
    const Engine& engine = Engine::Current();
    const GameObject* camera = engine.FindWithTag("MainCamera");
    TerrainController* track = camera ? camera->GetComponent<TerrainController>() : nullptr;
    return track ? track : engine.FindObjectOfType<TerrainController>();
}

HeroController* HeroOn(GameObject& object) { return object.GetComponent<HeroController>(); }

void WireModel() {
    // Bound by reference: a copy would take the assignments below and leave the shared table
    // unchanged.
    GameHooks& hooks = GameHooks::Get();
    // On false neither output has been written, so the caller must look at the result before using
    // the point or the terrain code.
    hooks.trackPosition = [](std::array<float, 4>& point, std::string& listCodeTerrain) {
        TerrainController* track = Engine::HasCurrent() ? SceneTrack() : nullptr;
        if (!track) return false;
        point = track->GetPointRunTerrain();
        listCodeTerrain = track->listCodeTerrain;
        return true;
    };
    hooks.isHero = [](GameObject& object) { return HeroOn(object) != nullptr; };
    hooks.restartHero = [](GameObject& hero) {
        if (HeroController* runner = HeroOn(hero)) runner->ReStart();
    };
    hooks.heroRunsAgain = [](GameObject& hero) {
        if (HeroController* runner = HeroOn(hero)) runner->statusHero = StatusHero::run;
    };
    // Gives the barrier's parent, the object to remove, or null when the object is no barrier, its
    // parent is gone, or it is marked neverDestroy. A non-null parent implies a non-null barrier,
    // so the last test may read its flag.
    hooks.barrierToClear = [](GameObject& object) -> GameObject* {
        const auto* barrier = object.GetComponent<BarrierInformation>();
        GameObject* parent = barrier ? barrier->parentBarrier.Get() : nullptr;
        return parent && !barrier->neverDestroy ? parent : nullptr;
    };
    hooks.chaser = []() -> GameObject* {
        PageMainGame* page = PageMainGame::Current();
        return page ? page->createEnemyLeft.Get() : nullptr;
    };
    hooks.destroyBanner = [] {
        if (ADSController::Instance) ADSController::Instance->DestroyBanner();
    };
    hooks.showInterstitial = [] {
        if (ADSController::Instance) ADSController::Instance->ShowInterstitial();
    };
}

void WireRunEnd() {
    // Plain function pointers suffice here, since these handlers are static and need no scene
    // object to be found first.
    HeroController::hooks().handleGameOver = &Modules::HandleGameOver;
    PageMainGame::hooks().rewardKeysSkis = &Modules::RewardKeysSkis;
}

// The hero's crash and its fall out of the world both leave the race's room, so that the opponent
// learns of the loss at once.
void WireOnline() {
    HeroController::hooks().cancelRoom = [] {
        if (NetworkMagnager* manager = NetworkMagnager::Current()) manager->CancelRoom();
    };
    HeroController::hooks().resetRoom = [] {
        if (NetworkMagnager* manager = NetworkMagnager::Current()) manager->LeaveRaceLost();
    };
}

void WireAdverts() {
    PageMainGameHooks& page = PageMainGame::hooks();
    page.requestInterstitial = [](bool autoShow) {
        if (ADSController::Instance) {
            ADSController::Instance->RequestInterstitial(autoShow);
        } else {
            Log::Warning("ADSController: no controller in this scene; no interstitial is loaded");
        }
    };
    page.requestBanners = [] {
        if (ADSController::Instance) ADSController::Instance->RequestBanners();
    };
    // The callback is moved on to the controller, which then holds it; this hook never calls done
    // itself.
    page.requestRewardBasedVideo = [](bool autoShow, std::function<void(bool)> done) {
        if (ADSController::Instance) {
            ADSController::Instance->RequestRewardBasedVideo(autoShow, std::move(done));
        } else {
            Log::Warning("ADSController: no controller in this scene; no rewarded video");
        }
    };
}

// The main page's record, stop and share buttons and the share-video buttons' look; without a
// recorder in the scene they answer as a service that is not ready.
void WireRecorder() {
    PageMainGameHooks& page = PageMainGame::hooks();
    // The short circuit guards the null Instance and also supplies the answer: without a recorder
    // the right-hand call is skipped and the page gets false.
    page.startRecording = [] { return Recorder::Instance && Recorder::Instance->StartRecord(); };
    page.pauseRecording = [] { return Recorder::Instance && Recorder::Instance->PauseRecord(); };
    page.resumeRecording = [] { return Recorder::Instance && Recorder::Instance->ResumeRecord(); };
    page.stopRecording = [] { return Recorder::Instance && Recorder::Instance->StopRecord(); };
    page.shareVideo = [] { return Recorder::Instance && Recorder::Instance->ShareRecord(); };
    // This one belongs to the Modules table, not the page's, and reads the flag afresh on each
    // call, so a video that becomes available later is noticed.
    Modules::hooks().videoAvailable = [] {
        return Recorder::Instance && Recorder::Instance->isAvailableVideo;
    };
}

// The main page's share and invite buttons.
void WireSocial() {
    PageMainGameHooks& page = PageMainGame::hooks();
    page.checkReceivedFB = &Modules::CheckReceivedFB;
    page.clickShareFB = &Modules::ClickShareFB;
    page.openAppRequest = [](const std::string& message, const std::string& title) {
        SocialNetwork::Current().AppRequest({.message = message, .title = title}, nullptr);
    };
}

}  // namespace

// The language choice and the goals install their own hooks; the rest are set by the functions
// above. A hook newly added to a table needs an assignment in one of these places, or it keeps
// whatever value the table gave it.
void WireGame() {
    LanguageChoice::InstallHooks();
    WireModel();
    WireRunEnd();
    WireAdverts();
    goals::InstallHooks();
    WireRecorder();
    WireOnline();
    WireSocial();
}

}  // namespace tb
