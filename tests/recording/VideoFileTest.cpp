// Run videos as files: the desktop recording service over a real renderer in an offscreen window,
// and the game executable recording a headless run. Both need an H.264 encoder in this machine's
// FFmpeg libraries; without one they are skipped and say so, as the game then says it is not ready.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/recording/DesktopRecordingService.h"
#include "platform/recording/VideoFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "tests/prefs/TempDir.h"
#include "tests/render/OffscreenWindow.h"
#include "text/AllLanguages.h"

namespace tb::testing {
namespace {

namespace fs = std::filesystem;

// Skips the test when this machine cannot encode the videos the game writes.
#define TB_NEEDS_ENCODER()                                                                         \
    do {                                                                                           \
        std::string why;                                                                           \
        if (!VideoFile::CanEncode(VideoFormat{}, why))                                             \
            GTEST_SKIP() << "no H.264 encoder in this machine's FFmpeg libraries (" << why << ")"; \
    } while (0)

// Lists the files directly inside a folder whose extension matches, dot included, in no particular
// order. The error code overload makes a missing folder give an empty list instead of an
// exception, so a test can ask about a folder that was never created.
std::vector<std::string> Files(const std::string& folder, const std::string& extension) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == extension) out.push_back(e.path().string());
    return out;
}

// Runs the desktop recording service on a real engine and renderer. The offscreen window is opened
// once for the whole suite, while engine, renderer and service are built anew for each test.
// MakeService is left to the test, since the encoder name differs.
class DesktopRecordingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenOffscreenWindow(window); }
    static void TearDownTestSuite() { window.reset(); }

    void SetUp() override {
        Log::SetQuiet(true);
        engine = std::make_unique<Engine>(TB_ASSETS_DIR);
        // The window writes its size into the engine's screen before the renderer is added, so
        // both work with the same dimensions.
        window->DrawableSize(engine->screen.width, engine->screen.height);
        // The engine owns the renderer; the pointer kept here is valid only until the engine is
        // reset.
        renderer = engine->AddSystem(std::make_unique<RenderSystem>(*engine));
        ASSERT_TRUE(renderer->ok());
        // The plain background gives every pixel a known colour, which the thumbnail test
        // compares.
        ASSERT_TRUE(engine->LoadSceneFromJson("Test", Json::parse(R"({"objects": [
            {"name": "Cam", "components": [{"type": "Camera", "clearFlags": "solidColor",
                                            "backgroundColor": "#3080c0"}]}]})")));
    }
    void MakeService(const std::string& encoder = "") {
        DesktopRecordingService::Options o;
        // Videos go into the test's temporary folder, away from the user's own.
        o.folder = dir / "videos";
        o.encoder = encoder;
        // These frames come faster than real time; the video is to hold every one.
        o.keepEveryFrame = true;
        // Stands in for opening a file or folder on the desktop: it notes the path and reports
        // success. The lock allows the call to come from another thread than the test's.
        o.open = [this](const std::string& path) {
            std::lock_guard lock(openedMutex);
            opened.push_back(path);
            return true;
        };
        service = std::make_unique<DesktopRecordingService>(std::move(o));
        // The callback is set before Attach, so an answer given while attaching is heard; tests
        // read the flag as soon as MakeService returns.
        service->SetOnReadyForRecording([this](bool enabled) { ready = enabled; });
        service->Attach(*engine, *renderer);
    }
    void TearDown() override {
        // The service goes first because it is attached to the engine and the renderer, which the
        // next line destroys.
        service.reset();
        engine.reset();
        Log::SetQuiet(false);
    }
    // Advances engine time in steps of a sixtieth of a second, without waiting in real time.
    // Adding 0.5 rounds to the nearest frame, so 0.2 gives 12 frames even if the product falls
    // slightly short of 12.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine->Frame(1.0f / 60);
    }

    static std::unique_ptr<Window> window;
    TempDir dir;
    std::unique_ptr<Engine> engine;
    RenderSystem* renderer = nullptr;
    std::unique_ptr<DesktopRecordingService> service;
    bool ready = false;
    std::mutex openedMutex;
    std::vector<std::string> opened;
};
// A static member that is not inline needs this one definition outside the class.
std::unique_ptr<Window> DesktopRecordingTest::window;

TEST_F(DesktopRecordingTest, APausedStretchIsLeftOutAndMetadataReachesTheFileBeforeAndAfterItEnds) {
    TB_NEEDS_ENCODER();
    MakeService();
    ASSERT_TRUE(ready);
    EXPECT_EQ(service->format().width, 360);
    EXPECT_EQ(service->format().height, 600);
    service->StartRecording();
    EXPECT_TRUE(service->IsRecording());
    Seconds(1);
    service->PauseRecording();
    EXPECT_TRUE(service->IsPaused());
    EXPECT_FALSE(service->IsRecording());
    Seconds(1);
    service->ResumeRecording();
    Seconds(1);
    // This value arrives while the recording still runs; the score below arrives after the stop,
    // so both ways into the file are covered.
    service->SetMetadata("name", "Trundlebolt");
    service->StopRecording();
    EXPECT_FALSE(service->IsRecording() || service->IsPaused());
    // Set once the file is finished: written into it all the same.
    service->SetMetadata("score", 1234.5);
    // The worker has to be done before the file is read, otherwise the late score might not be in
    // it yet.
    service->WaitForWorker();

    const std::string file = service->currentFile();
    EXPECT_TRUE(Files(dir / "videos", ".part").empty()) << "no unfinished file is left";
    VideoFileInfo info;
    std::string error;
    ASSERT_TRUE(ReadVideoFileInfo(file, info, error)) << error;
    EXPECT_EQ(info.codec, "h264");
    EXPECT_EQ(info.width, 360);
    EXPECT_EQ(info.height, 600);
    // Two seconds recorded of three at 30 frames a second; the first frame after the pause shows
    // the same moment as the last one before it, so one may be left out.
    EXPECT_NEAR(static_cast<double>(info.frames), 60, 1.5);
    EXPECT_NEAR(info.seconds, 2.0, 0.1);
    // Indexing a missing key yields an empty string, so absent metadata fails the comparison
    // instead of throwing.
    EXPECT_EQ(info.metadata["name"], "Trundlebolt");
    EXPECT_EQ(info.metadata["score"], "1234.5");
    // Even with frames arriving faster than real time, keepEveryFrame must leave none out.
    EXPECT_EQ(service->framesDropped(), 0);
}

TEST_F(DesktopRecordingTest, AThumbnailShowsTheScreenAndPlayingAndSharingOpenTheFileAndItsFolder) {
    TB_NEEDS_ENCODER();
    MakeService();
    // Starting at 2 x 2 makes the later size check meaningful: 360 x 600 can only come from the
    // thumbnail.
    auto texture = std::make_shared<Texture>(2, 2);
    service->SetThumbnailTexture(texture);
    service->PlayLastRecording();  // nothing recorded yet: nothing to open
    service->ShowShareDialog();
    service->StartRecording();
    Seconds(0.2);
    service->TakeThumbnail();
    Seconds(0.2);
    // Sharing finishes the recording under way.
    service->ShowShareDialog();
    EXPECT_FALSE(service->IsRecording());
    service->PlayLastRecording();
    // The thumbnail's file and the finished video are both waited for here; the frames after it
    // are for the texture.
    service->WaitForWorker();
    Seconds(0.1);  // the thumbnail reaches its texture on the main thread

    ASSERT_EQ(texture->width(), 360);
    ASSERT_EQ(texture->height(), 600);
    // The centre pixel should show the camera's #3080c0. The red part is 48 / 255, about 0.188,
    // and the tolerance of 0.03 is roughly 8 steps of 255, room for small colour shifts.
    const Color c = texture->GetPixel(180, 300);
    EXPECT_NEAR(c.r, 0x30 / 255.0, 0.03);
    EXPECT_NEAR(c.g, 0x80 / 255.0, 0.03);
    EXPECT_NEAR(c.b, 0xc0 / 255.0, 0.03);
    // The picture lies beside the video, with .png added after the full file name.
    EXPECT_TRUE(fs::exists(service->currentFile() + ".png"));

    std::lock_guard lock(openedMutex);
    // Sharing opened the folder and playing then opened the file, in that order. Exactly two
    // entries also prove that the two calls made before any recording opened nothing.
    const std::vector<std::string> expected = {fs::path(service->currentFile()).parent_path().string(),
                                               service->currentFile()};
    EXPECT_EQ(opened, expected);
}

// As on a machine whose libraries lack the encoder: not ready, and nothing is written or opened.
TEST_F(DesktopRecordingTest, WithoutItsEncoderTheServiceSaysItIsNotReadyAndDoesNothing) {
    // Starting from true means the false below must have come from the service's own callback.
    ready = true;
    MakeService("no-such-encoder");
    EXPECT_FALSE(ready);
    // The optional separates a service that has said no from one that has not answered yet.
    EXPECT_EQ(service->ready(), std::optional<bool>(false));
    service->StartRecording();
    EXPECT_FALSE(service->IsRecording());
    Seconds(0.5);
    service->PauseRecording();
    service->ResumeRecording();
    EXPECT_FALSE(service->IsRecording() || service->IsPaused());
    service->TakeThumbnail();
    service->SetMetadata("name", "Trundlebolt");
    service->StopRecording();
    service->ShowShareDialog();
    service->PlayLastRecording();
    service->WaitForWorker();
    // Half a second of frames was drawn after the refused start, and none of them was read back.
    EXPECT_EQ(service->framesRead(), 0);
    EXPECT_TRUE(Files(dir / "videos", ".mp4").empty());
    EXPECT_TRUE(Files(dir / "videos", ".png").empty());
    std::lock_guard lock(openedMutex);
    EXPECT_TRUE(opened.empty());
}

TEST(VideoFormatTest, TheVideoIsTheScreenScaledDownToFitWithEvenSides) {
    struct Case {
        int w, h, videoW, videoH;
    };
    // The picture must fit into 360 x 600 and is never enlarged for it. 1080 x 1920 shrinks by 600
    // / 1920 to 337.5 x 600, giving 338; 800 x 480 is bound by its width, and 480 x 0.45 is 216.
    // Small screens keep their size apart from odd sides, which go up by one, as 301 x 501 does.
    // An empty screen still gets 2 x 2.
    const Case cases[] = {{480, 800, 360, 600}, {1080, 1920, 338, 600}, {800, 480, 360, 216},
                          {240, 400, 240, 400}, {301, 501, 302, 502},   {0, 0, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const VideoFormat f = DesktopRecordingService::FormatFor(c.w, c.h, {});
        EXPECT_EQ(f.width, c.videoW);
        EXPECT_EQ(f.height, c.videoH);
        EXPECT_EQ(f.framesPerSecond, 30);
    }
}

TEST(UserVideosFolderTest, TheFolderComesFromTheUserDirsFileOrIsVideosAtHome) {
    TempDir home;
    fs::create_directories(home / ".config");
    struct Case {
        const char* file;  // nullptr: no user-dirs file
        std::string folder;
    };
    // The cases cover $HOME being replaced by the home folder, comments and other folders' lines
    // being passed over, and the fallback to Videos.
    const Case cases[] = {
        {nullptr, home / "Videos"},
        {"XDG_VIDEOS_DIR=\"$HOME/Filme\"\n", home / "Filme"},
        {"# set by the desktop\nXDG_MUSIC_DIR=\"/srv/music\"\nXDG_VIDEOS_DIR=\"/srv/videos\"\n",
         "/srv/videos"},
        // A folder set to the home folder is turned off, and a relative one is not a folder.
        {"XDG_VIDEOS_DIR=\"$HOME/\"\n", home / "Videos"},
        {"XDG_VIDEOS_DIR=\"Videos\"\n", home / "Videos"},
    };
    const char* oldHome = std::getenv("HOME");
    // The value is copied because setenv may invalidate the pointer getenv returned.
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.str().c_str(), 1);
    // With this variable unset the configuration is looked for in .config under HOME, which now is
    // the temporary folder.
    unsetenv("XDG_CONFIG_HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        // Removing the file first keeps one case's setting out of the next and gives the nullptr
        // case its missing file.
        fs::remove(home / ".config/user-dirs.dirs");
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // folder is asked for.
        if (c.file) std::ofstream(home / ".config/user-dirs.dirs") << c.file;
        EXPECT_EQ(DesktopRecordingService::UserVideosFolder(), c.folder);
    }
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

TEST(VideoRunTest, AHeadlessRunRecordsThreeSecondsIntoAnMp4WithTheGamesNameAndTheBestScore) {
    TB_NEEDS_ENCODER();
    TempDir dir;
    // Changing into the temporary folder first makes the relative prefs, videos and run.log paths
    // land there, so the run starts with no saved data.
    const std::string command = "cd '" + dir.str() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                "TRUNDLEBOLT_ASSETS='" + TB_ASSETS_DIR +
                                "' '" TB_BIN_DIR
                                "/trundlebolt' --headless --prefs prefs --videos videos --seed 1 --script '" +
                                TB_SOURCE_DIR + "/docs/scripts/record.script' > run.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n(see " << dir / "run.log"
                                               << ")";

    const std::vector<std::string> videos = Files(dir / "videos", ".mp4");
    ASSERT_EQ(videos.size(), 1u);
    VideoFileInfo info;
    std::string error;
    ASSERT_TRUE(ReadVideoFileInfo(videos[0], info, error)) << error;
    EXPECT_EQ(info.codec, "h264");
    EXPECT_EQ(info.width, 360);
    EXPECT_EQ(info.height, 600);
    // Three seconds at 30 frames a second make 90, with two frames allowed for where the recording
    // starts and stops.
    EXPECT_NEAR(static_cast<double>(info.frames), 90, 2);
    EXPECT_NEAR(info.seconds, 3.0, 0.1);

    // The game ran in a process of its own, so this one has to load the same texts before it can
    // compare the name.
    AllLanguages::Load(std::string(TB_ASSETS_DIR) + "/texts", 0);
    EXPECT_EQ(info.metadata["name"], AllLanguages::notifiTitle[0]);
    // Without this check, a missing name and an empty title would count as equal.
    EXPECT_FALSE(info.metadata["name"].empty());
    EXPECT_EQ(info.metadata["score"], "100") << "the best score of a fresh store";
}

}  // namespace
}  // namespace tb::testing
