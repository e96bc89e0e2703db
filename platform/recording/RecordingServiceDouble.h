#pragma once
// The recording service as the tests see it: it keeps the calls made to it, in order, and a
// recording state that follows them as a real service's would, and says it is ready, or that an
// upload completed, only when the test tells it to. Until then it is never ready, which is also
// how the process starts before a real service is installed.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/recording/RecordingService.h"

namespace tb {

class RecordingServiceDouble : public RecordingService {
public:
    enum class State { idle, recording, paused };

    void StartRecording() override;
    void StopRecording() override;
    void PauseRecording() override;
    void ResumeRecording() override;
    bool IsRecording() const override { return state_ == State::recording; }
    bool IsPaused() const override { return state_ == State::paused; }
    void TakeThumbnail() override;
    void SetThumbnailTexture(std::shared_ptr<Texture> texture) override;
    void PlayLastRecording() override;
    using RecordingService::SetMetadata;
    void SetMetadata(const std::string& key, const std::string& value) override;
    void ShowShareDialog() override;

    // The service's notifications, when the test wants them.
    void SayReady(bool enabled) { ReportReady(enabled); }
    void SayUploadCompleted(const std::string& videoId) { ReportUploadCompleted(videoId); }

    // Every operation that changes something or asks for something, by name ("StartRecording",
    // "SetMetadata name=Trundlebolt"); the two state questions are not kept.
    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    State state() const { return state_; }
    const std::map<std::string, std::string>& metadata() const { return metadata_; }
    const std::shared_ptr<Texture>& thumbnailTexture() const { return thumbnailTexture_; }

private:
    State state_ = State::idle;
    std::vector<std::string> calls_;
    std::map<std::string, std::string> metadata_;
    std::shared_ptr<Texture> thumbnailTexture_;
};

}  // namespace tb
