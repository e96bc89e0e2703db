#pragma once
// Replays (docs/automation.md): a run stored as where it started (seed, saved data, screen) and
// every input event with its frame, plus a checkpoint every second, a hash of each part of the
// run's state. Played back frame for frame, the same input gives the same checkpoints; the first
// one that differs names the frame and the part.
//
// The file is binary, little-endian, with a CRC-32 of everything before it at the end, so a
// damaged or cut file is refused as a whole before any of it is played.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace tb {

class Engine;

// Version 2 added the watched run (watchFrom, runScore), version 3 the loading pace
// (piecesPerStep); older files still play.
inline constexpr uint32_t kReplayFormatVersion = 3;
// A checkpoint every second of frames at 60 frames a second.
inline constexpr int64_t kReplayCheckpointFrames = 60;

struct ReplayEvent {
    // action: a step the automation takes where the game has no button for it yet, by name.
    enum class Kind : uint8_t { touch = 1, key = 2, click = 3, action = 4 };
    int64_t frame = 0;
    Kind kind = Kind::touch;
    int finger = 0;
    TouchPhase phase = TouchPhase::began;
    Vec2 position;  // screen pixels, origin bottom left, on the recorded screen
    Key key = Key::none;
    bool down = false;
    std::string name;  // the button of a click, the name of an action
    bool operator==(const ReplayEvent&) const = default;
};

// The parts of the state a checkpoint hashes, in this order.
inline constexpr const char* kReplayParts[] = {"hero", "track", "score", "coins", "random", "model"};
inline constexpr size_t kReplayPartCount = std::size(kReplayParts);

struct ReplayCheckpoint {
    int64_t frame = 0;  // the frame it was taken at the end of
    uint64_t parts[kReplayPartCount] = {};
    bool operator==(const ReplayCheckpoint&) const = default;
};

struct Replay {
    std::string gameVersion;
    std::string assetDigest;
    uint32_t seed = 0;
    int screenWidth = 480;
    int screenHeight = 800;
    // The saved data when the recording began: key, whole number or text.
    std::vector<std::pair<std::string, std::variant<int, std::string>>> savedData;
    std::vector<ReplayEvent> events;            // in the order they reached the input
    std::vector<ReplayCheckpoint> checkpoints;  // in frame order
    int64_t frames = 0;                         // frames run when the recording ended
    // The replay of one run is the session up to that run's end, since only a session played from
    // start-up repeats exactly: the frames before `watchFrom` are played unseen, then the run is
    // shown. 0 shows the whole session.
    int64_t watchFrom = 0;
    int64_t runScore = 0;  // the watched run's score, by which the best run's replay is kept
    // How many pieces of its pools the loading screen built a physics step: the window builds them
    // all at once, a headless session one a step, and the frames after differ with it.
    int piecesPerStep = 1;
    bool operator==(const Replay&) const = default;
};

std::string EncodeReplay(const Replay& replay);
// Refuses anything but a whole, undamaged file of this format: `error` says what and where,
// with `source` (the file name) in front.
std::optional<Replay> DecodeReplay(const std::string& bytes, const std::string& source, std::string& error);
std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error);
bool WriteReplayFile(const Replay& replay, const std::string& path, std::string& error);

// Why a replay cannot be played by this build ("" when it can).
std::string ReplayMismatch(const Replay& replay, const std::string& gameVersion,
                           const std::string& assetDigest);

// The checkpoint of the engine's state now (the hero, track and model from the state dump, the
// game's random generator).
ReplayCheckpoint TakeCheckpoint(Engine& engine);
// The names of the parts in which two checkpoints differ, joined by ", ".
std::string DifferingParts(const ReplayCheckpoint& recorded, const ReplayCheckpoint& now);

// A digest of the data files under the asset roots (their relative paths and contents): the game's
// behaviour follows them, so a replay recorded on other data cannot play the same.
std::string AssetDigest(const std::vector<std::string>& roots);

// The automation script that plays the same input (touches as drags and taps at their frames'
// times, keys, clicks), for editing a recorded run by hand. Positions are turned into the
// script's reference coordinates.
std::string ReplayToScript(const Replay& replay);

}  // namespace tb
