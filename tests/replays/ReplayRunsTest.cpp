// Replays of the game executable: autopilot sessions recorded in the window build and headless,
// each played back by the other, match checkpoint for checkpoint; a changed input event is found
// at the first checkpoint after it; a damaged or foreign file stops the game before it starts.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/Replay.h"
#include "platform/core/Json.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/SaveLoadData.h"
#include "state/StartUp.h"
#include "tests/prefs/TempDir.h"
#include "tests/support/ScriptedGame.h"

namespace tb::testing {
namespace {

struct Ran {
    int exitCode = -1;
    std::string output;  // stdout and stderr
    Json dump;
};

// The game executable in `folder`, headless or in an offscreen window.
Ran Game(const std::string& folder, const std::string& arguments, bool window = false) {
    const std::string command = "cd '" + folder +
                                "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TRUNDLEBOLT_ASSETS='" +
                                TB_ASSETS_DIR + "' '" TB_BIN_DIR "/trundlebolt' " +
                                (window ? "" : "--headless ") + arguments + " > out.txt 2>&1";
    Ran r;
    const int status = std::system(command.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(folder + "/out.txt");
    std::stringstream text;
    text << out.rdbuf();
    r.output = text.str();
    std::ifstream dump(folder + "/dump.json");
    if (dump) r.dump = Json::parse(dump, nullptr, false);
    return r;
}

// A store with keys for revivals (a fresh one has head starts, which the autopilot flies at the
// start of each run), written as the game writes it.
void StoreWithKeys(const std::string& folder) {
    // The sessions start on threads of their own, and the store and its cipher key are the
    // process's: one store at a time.
    static std::mutex oneAtATime;
    const std::lock_guard<std::mutex> lock(oneAtATime);
    std::unique_ptr<PreferenceStore> store = StartUp::OpenPreferences(folder);
    ASSERT_TRUE(store);
    const std::string previous = SaveLoadData::khoaBiMat;
    SaveLoadData::khoaBiMat = store->deviceIdentifier().substr(0, 5);
    SaveLoadData::SaveData("SaveKey", "6", true);
    SaveLoadData::khoaBiMat = previous;
}

struct Session {
    int seed;
    bool recordInWindow;
    bool replayInWindow;
    double seconds;
};

struct RoundTrip {
    Ran recorded, played;
    Replay replay;
    bool mineUntouched = false;
};

RoundTrip RecordAndReplay(const Session& s) {
    TempDir dir;
    StoreWithKeys(dir / "prefs");
    RoundTrip out;
    out.recorded =
        Game(dir.str(),
             "--prefs prefs --autoplay --autoplay-skill 0.3 --seed " + std::to_string(s.seed) +
                 " --seconds " + std::to_string(s.seconds) + " --record run.replay --dump-state dump.json",
             s.recordInWindow);
    std::string error;
    if (auto file = ReadReplayFile(dir / "run.replay", error)) out.replay = *file;
    out.played = Game(dir.str(), "--prefs mine --replay run.replay --dump-state dump.json", s.replayInWindow);
    out.mineUntouched = !std::filesystem::exists(dir / "mine/prefs.sqlite");
    return out;
}

TEST(ReplayRunsTest, AutopilotSessionsReplayCheckpointForCheckpointAcrossWindowAndHeadless) {
    // The window runs in real time: its sessions are shorter.
    const std::vector<Session> sessions = {
        {3, false, false, 150}, {7, false, false, 150}, {11, false, false, 150},
        {5, false, true, 40},   {6, true, false, 40},   {10, true, false, 40},
    };
    std::vector<std::future<RoundTrip>> running;
    for (const Session& s : sessions) running.push_back(std::async(std::launch::async, RecordAndReplay, s));
    int revivals = 0;
    for (size_t i = 0; i < sessions.size(); ++i) {
        const Session& s = sessions[i];
        SCOPED_TRACE("seed " + std::to_string(s.seed) + ", recorded " +
                     (s.recordInWindow ? "in the window" : "headless") + ", replayed " +
                     (s.replayInWindow ? "in the window" : "headless"));
        const RoundTrip trip = running[i].get();
        ASSERT_EQ(trip.recorded.exitCode, 0) << trip.recorded.output;
        EXPECT_EQ(trip.played.exitCode, 0) << trip.played.output;
        const size_t checkpoints = trip.replay.checkpoints.size();
        EXPECT_EQ(checkpoints, static_cast<size_t>(s.seconds));
        EXPECT_NE(trip.played.output.find(std::to_string(checkpoints) + " checkpoints matched"),
                  std::string::npos)
            << trip.played.output;
        EXPECT_EQ(trip.played.dump["frame"], trip.replay.frames);
        EXPECT_EQ(trip.played.dump["modules"], trip.recorded.dump["modules"]);
        EXPECT_TRUE(trip.mineUntouched) << "the replay played on the given store, not on its own copy";
        // Flights: the head start the autopilot takes at the start of each run.
        bool flew = false;
        for (const ReplayEvent& e : trip.replay.events)
            flew = flew || (e.kind == ReplayEvent::Kind::key && e.key == Key::h && e.down);
        EXPECT_TRUE(flew);
        revivals += trip.recorded.dump["autoplay"]["totals"]["revivals"].get<int>();
    }
    EXPECT_GE(revivals, 2) << "revivals in the recorded sessions";
}

TEST(ReplayRunsTest, LongAutopilotSessionsOfAFreshStoreReplayToTheirEnd) {
    // Long enough for flights with the magnet on: these seeds drifted there (at 495 s and 1209 s)
    // while the autopilot's looks at the track changed what the game's own queries found.
    struct Long {
        int seed;
        int seconds;
    };
    const std::vector<Long> sessions = {{3, 540}, {5, 1230}};
    auto play = [](Long s) {
        TempDir dir;
        RoundTrip out;
        out.recorded =
            Game(dir.str(), "--prefs prefs --autoplay --seed " + std::to_string(s.seed) + " --seconds " +
                                std::to_string(s.seconds) + " --record run.replay");
        out.played = Game(dir.str(), "--replay run.replay");
        return out;
    };
    std::vector<std::future<RoundTrip>> running;
    for (const Long& s : sessions) running.push_back(std::async(std::launch::async, play, s));
    for (size_t i = 0; i < sessions.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(sessions[i].seed));
        const RoundTrip trip = running[i].get();
        ASSERT_EQ(trip.recorded.exitCode, 0) << trip.recorded.output;
        EXPECT_EQ(trip.played.exitCode, 0) << trip.played.output;
        EXPECT_NE(trip.played.output.find(std::to_string(sessions[i].seconds) + " checkpoints matched"),
                  std::string::npos)
            << trip.played.output;
    }
}

TEST(ReplayRunsTest, AChangedSwipeIsReportedAtTheFirstCheckpointAfterIt) {
    TempDir dir;
    const Ran rec = Game(dir.str(), "--prefs prefs --autoplay --seed 4 --seconds 90 --record run.replay");
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    std::string error;
    auto replay = ReadReplayFile(dir / "run.replay", error);
    ASSERT_TRUE(replay) << error;
    // A sideways swipe well into the session and well before a checkpoint, turned the other way.
    size_t changed = 0;
    for (size_t i = 0; i + 2 < replay->events.size(); ++i) {
        const ReplayEvent& b = replay->events[i];
        const ReplayEvent& m = replay->events[i + 1];
        if (b.frame < 40 * 60 || b.kind != ReplayEvent::Kind::touch || b.phase != TouchPhase::began ||
            m.kind != ReplayEvent::Kind::touch || m.finger != b.finger || m.position.x == b.position.x ||
            b.frame % kReplayCheckpointFrames > 30)
            continue;
        changed = i;
        break;
    }
    ASSERT_GT(changed, 0u) << "no sideways swipe to change";
    const ReplayEvent began = replay->events[changed];
    for (size_t k = changed + 1; k < changed + 3; ++k) {
        ReplayEvent& e = replay->events[k];
        e.position.x = 2 * began.position.x - e.position.x;
    }
    ASSERT_TRUE(WriteReplayFile(*replay, dir / "changed.replay", error)) << error;
    const int64_t expected = (began.frame / kReplayCheckpointFrames + 1) * kReplayCheckpointFrames - 1;
    const std::string frames =
        std::to_string(expected - kReplayCheckpointFrames + 1) + "-" + std::to_string(expected);
    const Ran played =
        Game(dir.str(), "--replay changed.replay --trace-state changed.trace --trace-frames " + frames);
    EXPECT_EQ(played.exitCode, 3) << played.output;
    EXPECT_NE(played.output.find("changed.replay: frame " + std::to_string(expected) + " "),
              std::string::npos)
        << "the swipe was at frame " << began.frame << ":\n"
        << played.output;
    EXPECT_NE(played.output.find("differs from the recording in hero"), std::string::npos) << played.output;

    // The untouched recording plays through.
    const Ran same = Game(dir.str(), "--replay run.replay --trace-state same.trace --trace-frames " + frames);
    EXPECT_EQ(same.exitCode, 0) << same.output;

    // Traced over the second before that checkpoint, the two first differ in the frame of the swipe's
    // first changed event (its move), and not before.
    auto lines = [&dir](const char* name) {
        std::vector<std::string> out;
        std::ifstream in(dir / name);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    const std::vector<std::string> changedTrace = lines("changed.trace"), sameTrace = lines("same.trace");
    ASSERT_EQ(sameTrace.size(), static_cast<size_t>(kReplayCheckpointFrames));
    ASSERT_EQ(changedTrace.size(), sameTrace.size());
    EXPECT_EQ(
        sameTrace.front().rfind("frame " + std::to_string(expected - kReplayCheckpointFrames + 1) + " ", 0),
        0u);
    size_t first = 0;
    while (first < sameTrace.size() && sameTrace[first] == changedTrace[first]) ++first;
    ASSERT_LT(first, sameTrace.size());
    EXPECT_EQ(sameTrace[first].rfind("frame " + std::to_string(replay->events[changed + 1].frame) + " ", 0),
              0u)
        << sameTrace[first];
}

TEST(ReplayRunsTest, DamagedOrForeignReplaysStopTheGameWithALine) {
    TempDir dir;
    const Ran rec = Game(dir.str(), "--prefs prefs --seed 2 --seconds 3 --record run.replay");
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    std::string error;
    auto replay = ReadReplayFile(dir / "run.replay", error);
    ASSERT_TRUE(replay) << error;
    std::ifstream in(dir / "run.replay", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    {
        std::ofstream cut(dir / "cut.replay", std::ios::binary);
        cut << bytes.str().substr(0, bytes.str().size() * 2 / 3);
    }
    Replay other = *replay;
    other.gameVersion = "0.0.1";
    ASSERT_TRUE(WriteReplayFile(other, dir / "old.replay", error));
    other = *replay;
    other.assetDigest = "0000000000000000";
    ASSERT_TRUE(WriteReplayFile(other, dir / "data.replay", error));
    struct Case {
        const char* file;
        const char* says;
    };
    for (const Case& c : {Case{"cut.replay", "cut short"}, Case{"old.replay", "game version 0.0.1"},
                          Case{"data.replay", "other game data"}, Case{"missing.replay", "cannot open"}}) {
        SCOPED_TRACE(c.file);
        const Ran played = Game(dir.str(), std::string("--replay ") + c.file);
        EXPECT_EQ(played.exitCode, 2) << played.output;
        EXPECT_NE(played.output.find(c.file), std::string::npos) << played.output;
        EXPECT_NE(played.output.find(c.says), std::string::npos) << played.output;
    }
}

TEST(ReplayRunsTest, AReplayTurnedIntoAScriptPlaysTheSameTaps) {
    TempDir dir;
    // A scripted session: taps and a key, so the script of its replay can be compared line by line.
    {
        std::ofstream script(dir / "play.script");
        script << "at 1.0 tap 240 500\nat 3.0 key h\nat 5.0 quit\n";
    }
    const Ran rec = Game(
        dir.str(), "--prefs prefs --seed 1 --script play.script --record run.replay --dump-state dump.json");
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    const Ran turned = Game(dir.str(), "--replay run.replay --replay-to-script again.script");
    ASSERT_EQ(turned.exitCode, 0) << turned.output;
    std::ifstream in(dir / "again.script");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("tap 240.00 500.00"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("key h"), std::string::npos) << text.str();
    const Ran again = Game(dir.str(), "--prefs prefs2 --seed 1 --script again.script --dump-state dump.json");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.dump["frame"], rec.dump["frame"]);
    EXPECT_EQ(again.dump["modules"], rec.dump["modules"]);
    EXPECT_EQ(again.dump["active"], rec.dump["active"]);
}

TEST(ReplayRunsTest, TheLastAndTheBestRunAreKeptAndPlayBackAsRecorded) {
    TempDir dir;
    // The tutorial run and two more; the last replay holds the whole session, shown from the third.
    const Ran session = Game(dir.str(),
                             "--prefs prefs --autoplay --autoplay-skill 0.3 --seed 3 --autoplay-runs 3 "
                             "--dump-state dump.json");
    ASSERT_EQ(session.exitCode, 0) << session.output;
    std::string error;
    const auto last = ReadReplayFile(dir / "prefs/replays/last.replay", error);
    ASSERT_TRUE(last) << error;
    const auto best = ReadReplayFile(dir / "prefs/replays/best.replay", error);
    ASSERT_TRUE(best) << error;
    const Json& runs = session.dump["autoplay"]["runs"];
    ASSERT_EQ(runs.size(), 3u);
    int64_t bestScore = 0;
    for (const Json& run : runs)
        bestScore = std::max(bestScore, static_cast<int64_t>(run["score"].get<double>()));
    EXPECT_EQ(last->runScore, static_cast<int64_t>(runs.back()["score"].get<double>()));
    EXPECT_EQ(best->runScore, bestScore);
    // The shown part starts half a second before the last run began, after the runs before it.
    const double lastStart = runs.back()["startedAt"].get<double>();
    EXPECT_NEAR(static_cast<double>(last->watchFrom) / 60.0, lastStart - 0.5, 0.5);
    EXPECT_GT(last->watchFrom, static_cast<int64_t>(runs[1]["endedAt"].get<double>() * 60.0));
    EXPECT_LE(last->frames, session.dump["frame"].get<int64_t>() + 1);
    EXPECT_GE(last->checkpoints.size(), static_cast<size_t>(last->frames / 60 - 1));

    for (const char* kept : {"prefs/replays/last.replay", "prefs/replays/best.replay"}) {
        SCOPED_TRACE(kept);
        const Ran played = Game(dir.str(), std::string("--replay ") + kept);
        EXPECT_EQ(played.exitCode, 0) << played.output;
        EXPECT_NE(played.output.find("checkpoints matched"), std::string::npos) << played.output;
    }
}

TEST(ReplayRunsTest, WatchAgainOnTheRunEndPagePlaysTheRunInAGameOfItsOwn) {
    TempDir dir;
    const std::string command = testing::ScriptRunCommand(dir.str(), "watch-again.script");
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "run.log");
    const std::string log = ReadText(dir / "run.log");
    const Json offered = ReadJson(dir / "watch-again-offered.json");
    const Json watching = ReadJson(dir / "watch-again-watching.json");
    EXPECT_TRUE(Shows(offered, "Achievement")) << offered["active"];
    EXPECT_NE(log.find("replay: watching"), std::string::npos) << log;
    // The replay plays every checkpoint of the session up to the run's end, and this game stays on
    // the page while it plays.
    EXPECT_NE(log.find("checkpoints matched"), std::string::npos) << log;
    EXPECT_NE(log.find("replay: the last run was watched"), std::string::npos) << log;
    EXPECT_TRUE(Shows(watching, "Achievement")) << watching["active"];
    EXPECT_EQ(watching["modules"]["totalCoin"], offered["modules"]["totalCoin"]);
}

}  // namespace
}  // namespace tb::testing
