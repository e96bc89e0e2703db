// A scene that cannot be built stops the game executable with a line naming it, instead of leaving
// the player on a loading screen that never ends.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tb {
namespace {

namespace fs = std::filesystem;

struct BadScene {
    const char* what;
    const char* nextScene;  // the text of scenes/Next.json, or nullptr for no file at all
    // A substring looked for in the captured output, not a whole line; the last case asks for no
    // more than the scene's name.
    const char* expectedLine;
};

TEST(SceneFailure, TheExecutableStopsWithOneLineNamingTheScene) {
    const BadScene cases[] = {
        {"missing file", nullptr, "Next.json: cannot open file"},
        {"not JSON", "{ \"objects\": [ ", "Next.json: invalid JSON"},
        {"objects of the wrong kind", R"({ "objects": { "name": "x" } })", "expected \"objects\": a list"},
        {"a component type of the wrong kind",
         R"({ "objects": [ { "name": "A", "components": [ { "type": 7 } ] } ] })", "Next"},
    };
    for (const BadScene& c : cases) {
        SCOPED_TRACE(c.what);
        // The process id keeps test processes running at once apart. Clearing the folder first
        // matters for the missing-file case, which a leftover Next.json would spoil.
        fs::path dir = fs::temp_directory_path() / ("tb_scenefail_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "assets" / "scenes");
        // The stream is a temporary, so the file is flushed and closed when the statement ends,
        // before the executable starts. Next is asked for after 0.1, well within the 30 passed as
        // --seconds.
        std::ofstream(dir / "assets" / "scenes" / "Splash.json")
            << R"({ "objects": [ { "name": "Go", "components": [
                 { "type": "LoadSceneAfter", "sceneName": "Next", "delay": 0.1 } ] } ] })";
        if (c.nextScene) std::ofstream(dir / "assets" / "scenes" / "Next.json") << c.nextScene;
        const std::string out = (dir / "out.txt").string();
        const std::string cmd = std::string(TB_BIN_DIR) + "/trundlebolt --headless --seconds 30 --prefs " +
                                (dir / "prefs").string() + " --assets " + (dir / "assets").string() + " > " +
                                out + " 2>&1";
        const int status = std::system(cmd.c_str());
        std::stringstream log;
        log << std::ifstream(out).rdbuf();
        // Depending on the shell, a game killed by a signal appears here as a signal or below as
        // an exit status above 128; either way the test fails.
        ASSERT_TRUE(WIFEXITED(status)) << log.str();
        EXPECT_EQ(WEXITSTATUS(status), 1) << log.str();
        EXPECT_NE(log.str().find(c.expectedLine), std::string::npos) << log.str();
        EXPECT_NE(log.str().find("stopping: scene 'Next'"), std::string::npos) << log.str();
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace tb
