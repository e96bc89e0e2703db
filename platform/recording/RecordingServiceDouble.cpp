/*
 * Logs each operation as text and moves a small state machine along with it, so that the calls and
 * the state they lead to can be compared afterwards; nothing is drawn, encoded or written.
 */
#include "platform/recording/RecordingServiceDouble.h"

#include <utility>

namespace tb {

void RecordingServiceDouble::StartRecording() {
    calls_.push_back("StartRecording");
    state_ = State::recording;
}

void RecordingServiceDouble::StopRecording() {
    calls_.push_back("StopRecording");
    state_ = State::idle;
}

void RecordingServiceDouble::PauseRecording() {
    calls_.push_back("PauseRecording");
    // Only a running recording can pause: when idle the call is still logged, but the state stays
    // idle. ResumeRecording is guarded the same way.
    if (state_ == State::recording) state_ = State::paused;
}

void RecordingServiceDouble::ResumeRecording() {
    calls_.push_back("ResumeRecording");
    if (state_ == State::paused) state_ = State::recording;
}

void RecordingServiceDouble::TakeThumbnail() { calls_.push_back("TakeThumbnail"); }

void RecordingServiceDouble::SetThumbnailTexture(std::shared_ptr<Texture> texture) {
    calls_.push_back(texture ? "SetThumbnailTexture" : "SetThumbnailTexture none");
    thumbnailTexture_ = std::move(texture);
}

void RecordingServiceDouble::PlayLastRecording() { calls_.push_back("PlayLastRecording"); }

void RecordingServiceDouble::SetMetadata(const std::string& key, const std::string& value) {
    calls_.push_back("SetMetadata " + key + "=" + value);
    // A key set twice keeps its last value here, while calls_ holds both entries.
    metadata_[key] = value;
}

void RecordingServiceDouble::ShowShareDialog() {
    calls_.push_back("ShowShareDialog");
    // Sharing hands the recording over, so one under way ends, as it does with the real service.
    state_ = State::idle;
}

}  // namespace tb
