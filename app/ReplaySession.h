#pragma once
// The game executable's side of replays: what a recording starts from, where a replay's copy of
// the saved data lives, and the lines that tell how a recording or a replay went.

#include <optional>
#include <string>

#include "platform/automation/Replay.h"

namespace tb {

struct Options;
class Engine;
class PreferenceStore;
class ReplayRecorder;
class ReplayPlayer;

// The game version replays carry and check.
const char* GameVersion();
// The digest of the game data under the assets folder and the generated assets.
std::string GameAssetDigest(const std::string& assetsDir);

// A temporary data folder, removed with this object.
class ReplayScratch {
public:
    ReplayScratch() = default;
    ~ReplayScratch();
    ReplayScratch(const ReplayScratch&) = delete;
    ReplayScratch& operator=(const ReplayScratch&) = delete;
    bool Make(std::string& error);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Reads options.replayFile and checks it against this build. With --replay-to-script it writes
// the script and returns 0; on any fault it writes the line and returns the exit status. Otherwise
// it fills `replay`, puts its saved data in a store of `scratch`, points options.prefsDir there
// and returns -1: the game goes on to play it.
int PrepareReplay(Options& options, const std::string& assetsDir, std::optional<Replay>& replay,
                  ReplayScratch& scratch);
// The header of a recording starting now.
Replay ReplayStart(const Engine& engine, const PreferenceStore& prefs, const std::string& assetsDir,
                   uint32_t seed);
bool FinishRecording(ReplayRecorder& recorder, const std::string& file);
// Writes how the replay went; false when it differed from the recording.
bool ReportReplay(const ReplayPlayer& player, const std::string& file);

}  // namespace tb
