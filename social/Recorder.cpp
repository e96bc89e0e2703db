/*
 * Passes recording requests on to the recording service, behind a gate the service itself opens
 * and closes. Awake registers two callbacks that reach the component through the static Instance:
 * one sets isEnable, the other clears isAvailableVideo once an upload completes. The operations
 * test isEnable before they touch the service, and OnDestroy takes the callbacks back.
 */
#include "social/Recorder.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/recording/RecordingService.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"

namespace tb {

void Recorder::Awake() {
    // Set before the callbacks are registered: a readiness answer given during registration would
    // find Instance null and be dropped.
    Instance = this;
    RecordingService& service = Recording::Service();
    service.SetOnUploadCompleted([](const std::string& videoId) {
        Log::Info("Recorder: video " + videoId + " uploaded");
        if (Instance) Instance->isAvailableVideo = false;
    });
    // Last, because a service that has already answered answers again right away.
    service.SetOnReadyForRecording([](bool enabled) {
        if (Instance) Instance->OnReadyForRecording(enabled);
    });
}

void Recorder::OnDestroy() {
    // A later Recorder's Awake replaces Instance and both callbacks, so destroying the earlier one
    // must leave them alone.
    if (Instance != this) return;
    Instance = nullptr;
    Recording::Service().SetOnReadyForRecording(nullptr);
    Recording::Service().SetOnUploadCompleted(nullptr);
}

void Recorder::OnReadyForRecording(bool enabled) { isEnable = enabled; }

bool Recorder::StartRecord() {
    if (!isEnable) return false;
    Recording::Service().StartRecording();
    isAvailableVideo = true;
    return true;
}

bool Recorder::StopRecord() {
    if (!isEnable) return false;
    RecordingService& service = Recording::Service();
    // A paused recording is still open and can be stopped too.
    if (!service.IsRecording() && !service.IsPaused()) return false;
    service.StopRecording();
    return true;
}

bool Recorder::PauseRecord() {
    if (!isEnable || !Recording::Service().IsRecording()) return false;
    Recording::Service().PauseRecording();
    return true;
}

bool Recorder::ResumeRecord() {
    if (!isEnable || !Recording::Service().IsPaused()) return false;
    Recording::Service().ResumeRecording();
    return true;
}

bool Recorder::ShareRecord() {
    if (!isEnable) return false;
    RecordingService& service = Recording::Service();
    AllLanguages::EnsureLoaded();
    // The range is checked while the index is signed: -1 cast to size_t would be a huge index. Out
    // of range, language 0 names the video.
    const int language =
        Modules::indexLanguage >= 0 && Modules::indexLanguage < kLanguageCount ? Modules::indexLanguage : 0;
    service.SetMetadata("name", AllLanguages::notifiTitle[static_cast<size_t>(language)]);
    service.SetMetadata("score", static_cast<double>(Modules::totalScore));
    service.ShowShareDialog();
    return true;
}

bool Recorder::TakeThumbnail() {
    if (!isEnable) return false;
    Recording::Service().TakeThumbnail();
    return true;
}

bool Recorder::PlayRecord() {
    if (!isEnable) return false;
    Recording::Service().PlayLastRecording();
    return true;
}

void Recorder::SetThumbnail(std::shared_ptr<Texture> texture) {
    if (isEnable) Recording::Service().SetThumbnailTexture(std::move(texture));
}

void Recorder::Describe(TypeDescriber<Recorder>& d) {
    d.Field("isEnable", &Recorder::isEnable).Field("isAvailableVideo", &Recorder::isAvailableVideo);
}

TB_COMPONENT(Recorder)

}  // namespace tb
