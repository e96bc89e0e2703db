#pragma once
// A gameplay-video recording service: start, stop, pause and resume a recording of what the game
// draws, ask whether it records or is paused, take a thumbnail into a texture, play the last
// recording, attach metadata to it and show the sharing dialog. It says once whether recording
// is possible on this machine (ready for recording) and when a shared video finished uploading.
//
// One service is installed for the process (the desktop one, over FFmpeg, by the game executable);
// until then a stand-in that never becomes ready is there, so recording stays off everywhere else.
// Everything here is called, and every notification delivered, on the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tb {

class Texture;

class RecordingService {
public:
    virtual ~RecordingService() = default;

    virtual void StartRecording() = 0;
    virtual void StopRecording() = 0;
    virtual void PauseRecording() = 0;
    virtual void ResumeRecording() = 0;
    // Recording frames now; false while paused.
    virtual bool IsRecording() const = 0;
    virtual bool IsPaused() const = 0;
    // The next recorded frame becomes the thumbnail, shown in the thumbnail texture when one is set.
    virtual void TakeThumbnail() = 0;
    // nullptr: thumbnails go to no texture. The texture must outlive its use or be replaced.
    virtual void SetThumbnailTexture(std::shared_ptr<Texture> texture) = 0;
    virtual void PlayLastRecording() = 0;
    // Goes into the current recording, or into the last one when none is under way.
    virtual void SetMetadata(const std::string& key, const std::string& value) = 0;
    virtual void SetMetadata(const std::string& key, double value);
    virtual void ShowShareDialog() = 0;

    // The notifications. A handler set after the service has said whether it is ready hears that
    // answer at once; setting an empty handler unsubscribes.
    void SetOnReadyForRecording(std::function<void(bool enabled)> handler);
    void SetOnUploadCompleted(std::function<void(const std::string& videoId)> handler);
    std::optional<bool> ready() const { return ready_; }

protected:
    void ReportReady(bool enabled);
    void ReportUploadCompleted(const std::string& videoId);

private:
    std::optional<bool> ready_;
    std::function<void(bool)> onReady_;
    std::function<void(const std::string&)> onUploadCompleted_;
};

// Writes a score or any other number as the shortest text that reads back as the same double.
std::string MetadataNumber(double value);

namespace Recording {

RecordingService& Service();
// Replaces the service; nullptr brings back the stand-in that is never ready.
void Install(std::unique_ptr<RecordingService> service);

}  // namespace Recording

}  // namespace tb
