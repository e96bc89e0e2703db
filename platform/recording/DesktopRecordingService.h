#pragma once
// Run videos on the desktop: what the game draws is read back after each frame, scaled and encoded
// as H.264 into an MP4 in the player's videos folder. The main thread only copies the frame into
// a free buffer and queues it; a worker thread scales, encodes and writes, so a frame never waits
// for the encoder (with every buffer still queued, the frame is left out of the video instead).
// Playing the last video and sharing open the file, or its folder, with the desktop's opener.
// There is no upload on the desktop, so no upload ever completes.
//
// Ready for recording once the encoder opened for the screen's size; not ready (and every
// operation harmless) on a machine whose libraries cannot encode H.264 or without a renderer.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/recording/RecordingService.h"
#include "platform/recording/VideoFile.h"

namespace tb {

class Engine;
class RenderSystem;

class DesktopRecordingService : public RecordingService {
public:
    struct Options {
        // Where videos go; "" for the player's videos folder (XDG) with a folder of the game's.
        std::string folder;
        // Hands a file or a folder to the desktop; unset: xdg-open. Called on the worker thread.
        std::function<bool(const std::string& path)> open;
        int maxWidth = 360, maxHeight = 600;
        int framesPerSecond = 30;
        std::string encoder;  // "" for the best H.264 encoder (VideoFormat)
        // Frames that may wait for the encoder at once.
        int queuedFrames = 8;
        // With every buffer queued, the frame waits for the encoder instead of being left out: for
        // runs whose frames are not the player's real time (headless runs, tests).
        bool keepEveryFrame = false;
    };

    explicit DesktopRecordingService(Options options);
    ~DesktopRecordingService() override;

    // Reads what `renderer` draws, at `engine`'s real time, and says whether recording is possible.
    // Once, with the renderer's GL context current; the renderer must outlive the service or Close.
    void Attach(Engine& engine, RenderSystem& renderer);
    // Finishes a recording under way and waits for the worker: at the end of the game.
    void Close();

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

    // After each drawn frame (the renderer calls it): takes the frame if one is due, and hands the
    // worker's results (thumbnails, finished files) to the main thread.
    void OnFrameDrawn();

    const std::string& folder() const { return folder_; }
    // The file being written or, once stopped, the last one; "" before the first recording.
    const std::string& currentFile() const { return currentFile_; }
    VideoFormat format() const { return format_; }
    int64_t framesDropped() const { return framesDropped_; }
    // What recording has cost the main thread: frames read back and the seconds spent on them.
    int64_t framesRead() const { return framesRead_; }
    double readSeconds() const { return readSeconds_; }
    // Blocks until the worker has done everything queued so far (tests, the end of the game).
    void WaitForWorker();

    // The player's videos folder: XDG_VIDEOS_DIR from the user-dirs file, else ~/Videos.
    static std::string UserVideosFolder();
    // The output size for a screen: scaled down to fit the maximum, even in both directions.
    static VideoFormat FormatFor(int screenWidth, int screenHeight, const Options& options);

private:
    enum class State { idle, recording, paused };
    struct Job;
    struct Result;

    void Post(Job job);
    void Work();
    void Run(Job& job);
    void ReadFrame(std::vector<uint8_t>& into, int& width, int& height);
    void FinishCurrent();
    std::string NewFilePath() const;

    Options options_;
    std::string folder_;
    Engine* engine_ = nullptr;
    RenderSystem* renderer_ = nullptr;
    VideoFormat format_;
    bool enabled_ = false;

    // Main thread.
    State state_ = State::idle;
    std::string currentFile_;
    bool lastFinished_ = false;  // currentFile_ names a finished file, not one being written
    VideoMetadata metadata_;
    double elapsed_ = 0, previousTime_ = 0;
    bool havePrevious_ = false;
    int64_t lastPts_ = -1;
    bool thumbnailWanted_ = false;
    std::shared_ptr<Texture> thumbnailTexture_;
    int64_t framesDropped_ = 0;
    int64_t framesRead_ = 0;
    double readSeconds_ = 0;
    std::vector<uint8_t> thumbnailFrame_;

    // Shared with the worker.
    std::mutex mutex_;
    std::condition_variable wake_, idle_, bufferFreed_;
    std::deque<Job> jobs_;
    std::vector<std::vector<uint8_t>> buffers_;
    std::vector<int> freeBuffers_;
    std::vector<Result> results_;
    bool busy_ = false, stopping_ = false;
    std::thread worker_;

    // Worker thread.
    VideoFile file_;
};

}  // namespace tb
