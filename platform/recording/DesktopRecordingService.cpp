/*
 * Records the game's screen to video files without encoding on the main thread. After each drawn
 * frame the main thread reads the pixels into one of a fixed set of buffers and queues a job; a
 * single worker thread encodes, names, tags and opens files in the order the jobs were posted.
 * Errors and scaled thumbnails come back through a result list that the main thread empties after
 * each frame. One mutex guards the jobs, the results, the list of free buffers and the worker's
 * flags, while the recording state belongs to the main thread and the open video file to the
 * worker.
 */
#include "platform/recording/DesktopRecordingService.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <utility>
#include <variant>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"

extern char** environ;

namespace tb {
namespace fs = std::filesystem;

namespace {

// Runs `xdg-open path` without a shell, so nothing in the path is read as a command.
bool OpenWithDesktop(const std::string& path) {
    // One of the two is enough, and a variable set to an empty string counts as unset.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland)) {
        Log::Info("Recording: no desktop to open " + path + " on");
        return false;
    }
    const char* argv[] = {"xdg-open", path.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so anything but 0 is a failure. The cast is
    // only needed for its older-style parameter type; the strings are not changed.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        Log::Error("Recording: xdg-open cannot be started to open " + path);
        return false;
    }
    // Waiting collects the child, which would otherwise stay as a zombie. It blocks until xdg-open
    // ends, which is why files are opened as worker jobs. An end by signal counts as a failure
    // too.
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Error("Recording: xdg-open could not open " + path);
        return false;
    }
    return true;
}

// Rounds to the nearest even number, never below 2: 607.5 halves to 303.75, rounds to 304 and
// gives 608.
int Even(double v) { return std::max(2, static_cast<int>(std::lround(v / 2.0)) * 2); }

}  // namespace

// One piece of work for the worker. Paths, format and metadata are copied in, so the main thread
// can change its own at once, for example to start the next recording.
struct DesktopRecordingService::Job {
    struct Open {
        std::string path;
        VideoFormat format;
    };
    // Carries only an index into buffers_, not the pixels. From the moment it is queued until Run
    // returns the index to the free list, that buffer belongs to the worker.
    struct Frame {
        int buffer;
        int width, height;
        int64_t pts;
    };
    struct Finish {
        std::string partPath, path;
        VideoMetadata metadata;
    };
    struct Rewrite {
        std::string path;
        VideoMetadata metadata;
    };
    struct OpenPath {
        std::string path;
    };
    // Holds its own copy of the pixels, because the buffer they came from goes on to the encoder
    // and is then reused.
    struct Thumbnail {
        std::vector<uint8_t> rgba;
        int width, height;
        VideoFormat format;
        std::string pngPath;
    };
    std::variant<Open, Frame, Finish, Rewrite, OpenPath, Thumbnail> what;
};

// Travels from the worker to OnFrameDrawn, since the log of a failure and the texture update are
// left to the main thread.
struct DesktopRecordingService::Result {
    std::string error;  // "" when this is a thumbnail
    std::vector<uint8_t> thumbnail;
    int width = 0, height = 0;
};

DesktopRecordingService::DesktopRecordingService(Options options) : options_(std::move(options)) {
    folder_ =
        options_.folder.empty() ? (fs::path(UserVideosFolder()) / "Trundlebolt").string() : options_.folder;
    // The desktop's opener runs in a folder of its own choosing.
    std::error_code ec;
    folder_ = fs::absolute(folder_, ec).lexically_normal().string();
    if (!options_.open) options_.open = OpenWithDesktop;
    // At least two buffers, so one can be filled while the other is being encoded.
    const int count = std::max(2, options_.queuedFrames);
    buffers_.resize(static_cast<size_t>(count));
    // Filled backwards because buffers are taken from the end: with three, the list is 2, 1, 0 and
    // buffer 0 goes out first.
    for (int i = count - 1; i >= 0; --i) freeBuffers_.push_back(i);
    // Started last, once the opener and the buffers it uses are in place.
    worker_ = std::thread([this] { Work(); });
}

DesktopRecordingService::~DesktopRecordingService() {
    Close();
    {
        // Set under the mutex, so the worker cannot miss it between testing its wait condition and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Finds the user's videos folder from the desktop's user-dirs.dirs, or falls back to "Videos" in
// the home folder when the file or a usable entry is missing. With a home of /home/u, the line
// XDG_VIDEOS_DIR="$HOME/Movies" gives /home/u/Movies.
std::string DesktopRecordingService::UserVideosFolder() {
    const char* homeEnv = std::getenv("HOME");
    const std::string home = homeEnv && *homeEnv ? homeEnv : ".";
    const char* configEnv = std::getenv("XDG_CONFIG_HOME");
    const fs::path config = configEnv && *configEnv ? fs::path(configEnv) : fs::path(home) / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_VIDEOS_DIR=";
        if (!line.starts_with(key)) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // "$HOME" is five characters long; what follows it, slash included, is kept.
        if (value.starts_with("$HOME")) value = home + value.substr(5);
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        // The file sets a folder equal to the home folder to turn the folder off: keep videos out of it.
        if (!value.empty() && value.front() == '/' && fs::path(value) != fs::path(home)) return value;
    }
    return (fs::path(home) / "Videos").string();
}

VideoFormat DesktopRecordingService::FormatFor(int screenWidth, int screenHeight, const Options& options) {
    // The lower bound of 2 also keeps the divisions below from dividing by zero.
    const double w = std::max(screenWidth, 2), h = std::max(screenHeight, 2);
    // The tighter limit sets one scale for both sides, and 1.0 keeps a small screen from being
    // enlarged. A 1366x768 screen limited to 1280x720 scales by about 0.937, and Even turns the
    // resulting height of 719.6 into 720.
    const double scale = std::min({1.0, options.maxWidth / w, options.maxHeight / h});
    VideoFormat f;
    f.width = Even(w * scale);
    f.height = Even(h * scale);
    f.framesPerSecond = options.framesPerSecond;
    f.encoder = options.encoder;
    return f;
}

void DesktopRecordingService::Attach(Engine& engine, RenderSystem& renderer) {
    engine_ = &engine;
    renderer_ = &renderer;
    // The video size is fixed here from the screen's size. Each frame carries its own width and
    // height, so the screen may differ later.
    format_ = FormatFor(engine.screen.width, engine.screen.height, options_);
    std::string error;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        Log::Error("Recording: cannot create the videos folder " + folder_ + ": " + ec.message() +
                   "; recording is off");
    } else if (!VideoFile::CanEncode(format_, error)) {
        Log::Warning("Recording: " + error + "; recording is off");
    } else {
        enabled_ = true;
        Log::Info("Recording: ready, " + VideoFile::EncoderName(format_) + " " +
                  std::to_string(format_.width) + "x" + std::to_string(format_.height) + " at " +
                  std::to_string(format_.framesPerSecond) + " fps into " + folder_);
    }
    // Added even when recording is off; OnFrameDrawn then returns at once. The callback holds a
    // bare pointer to this service, so the service must live as long as the renderer calls it.
    renderer.AddAfterFrame([this] { OnFrameDrawn(); });
    ReportReady(enabled_);
}

std::string DesktopRecordingService::NewFilePath() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path base = fs::path(folder_) / (std::string("trundlebolt-") + stamp);
    fs::path path = base.string() + ".mp4";
    std::error_code ec;
    // A name counts as taken if either the finished video or its part file exists. The second
    // recording within a second gets "-2", the next "-3".
    for (int n = 2; fs::exists(path, ec) || fs::exists(path.string() + ".part", ec); ++n)
        path = base.string() + "-" + std::to_string(n) + ".mp4";
    return path.string();
}

void DesktopRecordingService::StartRecording() {
    if (!enabled_) return;
    // Queues the Finish of the old recording ahead of the Open below, so the worker closes one
    // file before it starts another.
    if (state_ != State::idle) FinishCurrent();
    currentFile_ = NewFilePath();
    lastFinished_ = false;
    metadata_.clear();
    elapsed_ = 0;
    // The first frame then adds no time, and with the last timestamp at -1 its timestamp of 0 is
    // accepted.
    havePrevious_ = false;
    lastPts_ = -1;
    state_ = State::recording;
    // Frames go to a ".part" file, so the final name appears only on a video that was finished.
    Post(Job{Job::Open{currentFile_ + ".part", format_}});
}

// Marks the recording finished as soon as the job is queued, before the file is complete. Later
// jobs may still use currentFile_, because the worker reaches them after this one.
void DesktopRecordingService::FinishCurrent() {
    Post(Job{Job::Finish{currentFile_ + ".part", currentFile_, metadata_}});
    metadata_.clear();
    state_ = State::idle;
    lastFinished_ = true;
}

void DesktopRecordingService::StopRecording() {
    if (state_ != State::idle) FinishCurrent();
}

void DesktopRecordingService::PauseRecording() {
    if (state_ == State::recording) state_ = State::paused;
}

void DesktopRecordingService::ResumeRecording() {
    if (state_ != State::paused) return;
    state_ = State::recording;
    // The pause leaves no gap in the video: its time is not counted.
    havePrevious_ = false;
}

// Only sets a flag; the picture is taken after the next drawn frame, and several requests before
// then give one picture.
void DesktopRecordingService::TakeThumbnail() {
    if (enabled_) thumbnailWanted_ = true;
}

void DesktopRecordingService::SetThumbnailTexture(std::shared_ptr<Texture> texture) {
    thumbnailTexture_ = std::move(texture);
}

void DesktopRecordingService::PlayLastRecording() {
    if (currentFile_.empty() || !lastFinished_) {
        Log::Info("Recording: no finished video to play");
        return;
    }
    Post(Job{Job::OpenPath{currentFile_}});
}

// While recording or paused the values are collected and written when the video is finished, the
// last value of a key winning. Afterwards the finished file is rewritten instead. Before the first
// recording there is no file and the call does nothing.
void DesktopRecordingService::SetMetadata(const std::string& key, const std::string& value) {
    if (state_ != State::idle) {
        metadata_[key] = value;
    } else if (!currentFile_.empty()) {
        Post(Job{Job::Rewrite{currentFile_, VideoMetadata{{key, value}}}});
    }
}

void DesktopRecordingService::ShowShareDialog() {
    // What is shared is a finished file: a recording under way ends here.
    if (state_ != State::idle) FinishCurrent();
    if (currentFile_.empty()) {
        Log::Info("Recording: no video to share");
        return;
    }
    // Opens the folder that holds the video, not the video itself.
    Post(Job{Job::OpenPath{fs::path(currentFile_).parent_path().string()}});
}

void DesktopRecordingService::ReadFrame(std::vector<uint8_t>& into, int& width, int& height) {
    renderer_->ReadScreenInto(into, width, height);
}

// Takes a video frame if one is due, then a thumbnail if one is still wanted, then handles what
// the worker has sent back.
void DesktopRecordingService::OnFrameDrawn() {
    if (!enabled_ || !engine_) return;
    const double now = engine_->time.unscaledTime;
    if (state_ == State::recording) {
        if (havePrevious_) elapsed_ += std::max(0.0, now - previousTime_);
        havePrevious_ = true;
        previousTime_ = now;
        // The timestamp is a count of video frames: at 30 frames per second, 0.05 seconds is 1.5
        // and gives 1. The small addition keeps a sum such as 2.9999999 from falling back to 2.
        const auto pts = static_cast<int64_t>(std::floor(elapsed_ * format_.framesPerSecond + 1e-6));
        // Skips draws that fall within a video frame already taken. A game drawing 60 times a
        // second into a 30 fps video gives 0, 0, 1, 1, so about every second draw is read.
        if (pts > lastPts_) {
            int buffer = -1;
            {
                std::unique_lock lock(mutex_);
                // With keepEveryFrame the game waits for the encoder; the wait releases the mutex
                // so the worker can return a buffer. Otherwise a frame without a free buffer is
                // left out.
                if (options_.keepEveryFrame)
                    bufferFreed_.wait(lock, [this] { return !freeBuffers_.empty(); });
                if (!freeBuffers_.empty()) {
                    buffer = freeBuffers_.back();
                    freeBuffers_.pop_back();
                }
            }
            if (buffer < 0) {
                // Every dropped frame is counted but only the first is logged. lastPts_ stays as
                // it was, so the next draw tries again.
                if (framesDropped_++ == 0)
                    Log::Warning("Recording: the encoder is behind; frames are left out");
            } else {
                // The read waits for the frame to be drawn, as showing it would: that wait is the
                // frame's, not the recording's, so the cost is counted from its end.
                renderer_->FinishDrawing();
                const auto begin = std::chrono::steady_clock::now();
                int w = 0, h = 0;
                // The buffer is the main thread's until it is queued.
                ReadFrame(buffers_[static_cast<size_t>(buffer)], w, h);
                lastPts_ = pts;
                if (thumbnailWanted_) {
                    thumbnailWanted_ = false;
                    // Must come before the Frame job is posted: this copies the pixels while the
                    // buffer still belongs to the main thread.
                    Post(Job{Job::Thumbnail{buffers_[static_cast<size_t>(buffer)], w, h, format_,
                                            currentFile_ + ".png"}});
                }
                Post(Job{Job::Frame{buffer, w, h, pts}});
                ++framesRead_;
                readSeconds_ +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            }
        }
    }
    // Also reached during a recording when this draw gave no video frame, because none was due or
    // no buffer was free.
    if (thumbnailWanted_) {
        // Not recording: the thumbnail is of the screen as it is now.
        thumbnailWanted_ = false;
        int w = 0, h = 0;
        // The member buffer is kept between calls, and the job below receives a copy of it.
        ReadFrame(thumbnailFrame_, w, h);
        const std::string png = (fs::path(folder_) / "thumbnail.png").string();
        Post(Job{Job::Thumbnail{thumbnailFrame_, w, h, format_,
                                currentFile_.empty() ? png : currentFile_ + ".png"}});
    }

    std::vector<Result> results;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short; logging and the texture update then run without holding
        // up the worker.
        results.swap(results_);
    }
    for (Result& r : results) {
        if (!r.error.empty()) {
            Log::Error("Recording: " + r.error);
        } else if (thumbnailTexture_) {
            // With no texture set the picture is dropped here, though the worker has still tried
            // to write its PNG.
            thumbnailTexture_->SetPixels(r.width, r.height, std::move(r.thumbnail));
        }
    }
}

// May be called more than once, as the destructor does after an earlier Close: the second time
// nothing is recording and the wait ends as soon as the worker is idle.
void DesktopRecordingService::Close() {
    if (state_ != State::idle) FinishCurrent();
    WaitForWorker();
}

void DesktopRecordingService::WaitForWorker() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, because the last job leaves it before it runs; busy_ covers
    // that time.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void DesktopRecordingService::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

// Holds the mutex except while a job runs. A stop request ends the loop only once the queue is
// empty, so jobs already posted, such as the Finish of the last video, are still done.
void DesktopRecordingService::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            if (stopping_) break;
            continue;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before the mutex is released, so WaitForWorker never sees an empty queue and an idle
        // worker while a job is in hand.
        busy_ = true;
        lock.unlock();
        Run(job);
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    // A file still open here never got its Finish job, so it is given up.
    if (file_.isOpen()) file_.Abandon();
}

void DesktopRecordingService::Run(Job& job) {
    // Takes the mutex itself, so it must not be called while the mutex is held. Run is entered
    // with it released.
    auto report = [this](std::string error) {
        std::lock_guard lock(mutex_);
        results_.push_back(Result{std::move(error), {}, 0, 0});
    };
    std::string error;
    if (auto* open = std::get_if<Job::Open>(&job.what)) {
        if (file_.isOpen()) file_.Abandon();
        if (!file_.Open(open->path, open->format, error)) report(error);
    } else if (auto* frame = std::get_if<Job::Frame>(&job.what)) {
        const std::vector<uint8_t>& pixels = buffers_[static_cast<size_t>(frame->buffer)];
        // After a failed Open or an earlier encoding error the file is closed and the remaining
        // frames pass without effect, so one failure is reported once and not per frame.
        if (file_.isOpen() &&
            !file_.AddFrame(pixels.data(), frame->width, frame->height, frame->pts, error)) {
            report(error);
            file_.Abandon();
        }
        {
            std::lock_guard lock(mutex_);
            // The buffer goes back whether or not the frame was encoded. Otherwise the pool would
            // run dry, and with keepEveryFrame the main thread would wait for ever.
            freeBuffers_.push_back(frame->buffer);
        }
        bufferFreed_.notify_one();
    } else if (auto* finish = std::get_if<Job::Finish>(&job.what)) {
        std::error_code ec;
        if (!file_.isOpen()) {
            // Opening or encoding failed and was reported: leave no broken file behind.
            fs::remove(finish->partPath, ec);
        } else if (!file_.Finish(finish->metadata, error)) {
            report(error);
            fs::remove(finish->partPath, ec);
        } else {
            // If the rename fails, the finished video stays under its part name.
            fs::rename(finish->partPath, finish->path, ec);
            if (ec)
                report("cannot name the video " + finish->path + ": " + ec.message());
            else
                Log::Info("Recording: video written to " + finish->path);
        }
    } else if (auto* rewrite = std::get_if<Job::Rewrite>(&job.what)) {
        std::error_code ec;
        // A missing file is passed over without a report, as after a recording that failed and was
        // already reported.
        if (fs::exists(rewrite->path, ec) &&
            !VideoFile::RewriteMetadata(rewrite->path, rewrite->metadata, error))
            report(error);
    } else if (auto* openPath = std::get_if<Job::OpenPath>(&job.what)) {
        std::error_code ec;
        if (!fs::exists(openPath->path, ec))
            report("there is no " + openPath->path + " to open");
        else
            options_.open(openPath->path);
    } else if (auto* thumb = std::get_if<Job::Thumbnail>(&job.what)) {
        Result r;
        r.width = thumb->format.width;
        r.height = thumb->format.height;
        // The thumbnail takes the video's size at four bytes a pixel: 1280x720 needs 3,686,400
        // bytes.
        r.thumbnail.resize(static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4);
        if (!ScaleRgba(thumb->rgba.data(), thumb->width, thumb->height, r.thumbnail.data(), r.width,
                       r.height)) {
            report("cannot scale the thumbnail");
            return;
        }
        // Makes every pixel opaque: the alpha bytes are at 3, 7, 11 and so on.
        for (size_t i = 3; i < r.thumbnail.size(); i += 4) r.thumbnail[i] = 255;
        // A PNG that cannot be written is reported, but the picture still goes to the texture. The
        // lock comes after this line because report takes the same mutex.
        if (!PngFile::Write(thumb->pngPath, r.width, r.height, r.thumbnail, error)) report(error);
        std::lock_guard lock(mutex_);
        results_.push_back(std::move(r));
    }
}

}  // namespace tb
