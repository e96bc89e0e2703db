/*
 * Prepares a replay for playback, fills in the header of a new recording, and reports how either
 * one went. PrepareReplay reads the file and either writes it out as a script or checks it against
 * this build, then copies its saved data into the folder of a ReplayScratch. That object must
 * outlive the game's use of options.prefsDir, since its destructor deletes the folder.
 */
#include "app/ReplaySession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/InstallLayout.h"
#include "app/Options.h"
#include "platform/automation/ReplayRecorder.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/PoolBuilder.h"

namespace tb {

const char* GameVersion() { return TB_GAME_VERSION; }

// ReplayStart stores this digest and PrepareReplay compares against it, so both have to get it
// here, over the same folders.
std::string GameAssetDigest(const std::string& assetsDir) {
    // The generated files the game reads, installed or in the build folder.
    return AssetDigest({assetsDir, FindGameFolders().generated});
}

ReplayScratch::~ReplayScratch() {
    if (path_.empty()) return;
    std::error_code ec;
    // The error code keeps the destructor from throwing; a folder that cannot be removed is left
    // behind.
    std::filesystem::remove_all(path_, ec);
}

bool ReplayScratch::Make(std::string& error) {
    std::error_code ec;
    std::string base = (std::filesystem::temp_directory_path(ec) / "trundlebolt-replay-XXXXXX").string();
    // mkdtemp writes the unique name over the six X characters in place, so it needs the string's
    // own buffer. path_ is set only on success, and the destructor therefore removes nothing that
    // was not made here.
    if (ec || !mkdtemp(base.data())) {
        error = "cannot make a temporary folder for the replay's saved data";
        return false;
    }
    path_ = base;
    return true;
}

int PrepareReplay(Options& options, const std::string& assetsDir, std::optional<Replay>& replay,
                  ReplayScratch& scratch) {
    std::string error;
    replay = ReadReplayFile(options.replayFile, error);
    if (!replay) {
        std::fprintf(stderr, "trundlebolt: %s\n", error.c_str());
        return 2;
    }
    // Comes before the version and asset check, so a replay recorded by another build can still be
    // turned into a script.
    if (!options.replayToScriptFile.empty()) {
        std::ofstream out(options.replayToScriptFile, std::ios::binary | std::ios::trunc);
        out << ReplayToScript(*replay);
        // Flushing brings out a failed write before success is returned; a file that could not be
        // opened is caught here as well.
        if (!out.flush()) {
            std::fprintf(stderr, "trundlebolt: %s: cannot write the script\n",
                         options.replayToScriptFile.c_str());
            return 1;
        }
        return 0;
    }
    const std::string mismatch = ReplayMismatch(*replay, GameVersion(), GameAssetDigest(assetsDir));
    if (!mismatch.empty()) {
        std::fprintf(stderr, "trundlebolt: %s: cannot be replayed: %s\n", options.replayFile.c_str(),
                     mismatch.c_str());
        return 2;
    }
    if (!scratch.Make(error)) {
        std::fprintf(stderr, "trundlebolt: %s\n", error.c_str());
        return 1;
    }
    {
        // The player's own saved data is never touched by a replay.
        PreferenceStore::Options o;
        o.directory = scratch.path();
        // The store lives only in this block, so it is gone before prefsDir is pointed at the same
        // folder.
        std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(o);
        PreferenceStore::Batch batch;
        for (const auto& [key, value] : replay->savedData) {
            if (const int* n = std::get_if<int>(&value))
                batch.SetInt(key, *n);
            else
                batch.SetString(key, std::get<std::string>(value));
        }
        if (!store || !store->Apply(batch) || !store->Flush()) {
            std::fprintf(stderr, "trundlebolt: cannot write the replay's saved data to %s\n",
                         scratch.path().c_str());
            return 1;
        }
    }
    options.prefsDir = scratch.path();
    return -1;
}

Replay ReplayStart(const Engine& engine, const PreferenceStore& prefs, const std::string& assetsDir,
                   uint32_t seed) {
    Replay r;
    r.gameVersion = GameVersion();
    r.assetDigest = GameAssetDigest(assetsDir);
    r.seed = seed;
    r.screenWidth = engine.screen.width;
    r.screenHeight = engine.screen.height;
    r.piecesPerStep = PoolBuilder::piecesPerStep;
    // The entries are copied, so what the session saves later does not alter the recorded start.
    for (auto& [key, value] : prefs.Entries()) r.savedData.emplace_back(key, value);
    return r;
}

bool FinishRecording(ReplayRecorder& recorder, const std::string& file) {
    std::string error;
    const Replay& replay = recorder.Finish();
    if (!WriteReplayFile(replay, file, error)) {
        Log::Error("trundlebolt: " + error);
        return false;
    }
    Log::Info("replay: " + file + ": " + std::to_string(replay.frames) + " frames, " +
              std::to_string(replay.events.size()) + " input events, " +
              std::to_string(replay.checkpoints.size()) + " checkpoints");
    return true;
}

bool ReportReplay(const ReplayPlayer& player, const std::string& file) {
    // Tested first, because a replay that stopped at a difference may also be short of frames and
    // must not pass as merely stopped early.
    if (player.diverged()) {
        std::fprintf(stderr, "trundlebolt: replay %s: %s\n", file.c_str(), player.divergence().c_str());
        return false;
    }
    if (player.framesPlayed() < player.replay().frames) {
        // Closed or stopped early: what was played matched, but it was not all of it.
        std::printf("replay %s: stopped after %lld of %lld frames, %zu checkpoints matched\n", file.c_str(),
                    static_cast<long long>(player.framesPlayed()),
                    static_cast<long long>(player.replay().frames), player.checkpointsMatched());
        return true;
    }
    std::printf("replay %s: %lld frames played, %zu checkpoints matched\n", file.c_str(),
                static_cast<long long>(player.replay().frames), player.checkpointsMatched());
    return true;
}

}  // namespace tb
