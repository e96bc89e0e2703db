/*
 * Turns a recorded run into a compact binary file and back, and computes the digests that tell
 * whether a playback matches the recording. The layout is a signature, a format version, a header
 * with the saved data, then events and checkpoints in frame order, an end record and a CRC-32.
 * EncodeReplay and DecodeReplay must name the same fields in the same order, and fields added by
 * later versions are read only when the version says they are there. Checkpoints store hashes
 * instead of game state, so a mismatch names the part that differs but not the values.
 */
#include "platform/automation/Replay.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Random.h"
#include "platform/engine/Engine.h"

namespace tb {
namespace {

// Eight characters with no terminating zero, so sizeof gives exactly the length of the signature
// in the file.
constexpr char kMagic[8] = {'T', 'B', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Records after the header: a frame step, then one of these.
enum class Record : uint8_t { touch = 1, key = 2, click = 3, checkpoint = 4, end = 5, action = 6 };
// No field of a replay comes near these; they keep a damaged length from asking for gigabytes.
constexpr uint64_t kMaxText = 1 << 20;
constexpr uint64_t kMaxEntries = 1 << 20;
constexpr int64_t kMaxFrames = int64_t(1) << 40;

// CRC-32 of the first count bytes, using a table of the remainders of all 256 byte values that is
// built on the first call. The count lets the decoder leave out the stored checksum at the end.
uint32_t Crc32(const std::string& bytes, size_t count) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The second argument takes the hash so far, so several pieces can be chained into one hash;
// AssetDigest does this with paths and file digests.
uint64_t Fnv1a(std::string_view bytes, uint64_t h = 0xcbf29ce484222325ull) {
    for (char ch : bytes) {
        h ^= static_cast<uint8_t>(ch);
        h *= 0x100000001b3ull;
    }
    return h;
}

// Builds the file in memory, numbers lowest byte first whatever the machine's own byte order. Its
// methods pair with those of the same name in Reader, and a change to one needs the same change in
// the other.
class Writer {
public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void Fixed(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Seven bits a byte, lowest first, with the top bit set while more follow. 300 becomes 0xAC
    // 0x02: the low seven bits 0x2C with the top bit, then the remaining 2. Values below 128 take
    // one byte.
    void Var(uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<uint8_t>(v));
    }
    // Moves the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. A plain cast would make -1 a ten-byte number.
    void SignedVar(int64_t v) { Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void Float(float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        Fixed(bits, 4);
    }
    void Text(const std::string& s) {
        Var(s.size());
        out_ += s;
    }
    std::string& bytes() { return out_; }

private:
    std::string out_;
};

// Reads what Writer wrote, stopping at the given end, which may lie before the end of the string.
// Each read returns false on failure and callers must stop there, since the output may be half
// filled. It keeps a reference to the bytes, so the string must outlive the reader.
class Reader {
public:
    Reader(const std::string& bytes, size_t end) : bytes_(bytes), end_(end) {}
    bool U8(uint8_t& v) {
        if (at_ >= end_) return Fail("the file ends early");
        v = static_cast<uint8_t>(bytes_[at_++]);
        return true;
    }
    bool Fixed(uint64_t& v, int bytes) {
        v = 0;
        for (int i = 0; i < bytes; ++i) {
            uint8_t b = 0;
            if (!U8(b)) return false;
            v |= uint64_t(b) << (8 * i);
        }
        return true;
    }
    bool Var(uint64_t& v, uint64_t max) {
        v = 0;
        // Ten bytes of seven bits are enough for 64 bits, so a longer run of continuation bytes is
        // refused instead of shifting past the width of the number.
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = 0;
            if (!U8(b)) return false;
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return v <= max || Fail("a number out of range");
        }
        return Fail("a number that never ends");
    }
    bool SignedVar(int64_t& v) {
        uint64_t u = 0;
        if (!Var(u, UINT64_MAX)) return false;
        // Undoes the sign folding: 3 gives 1 ^ -1 = -2, and 4 gives 2 ^ 0 = 2.
        v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
        return true;
    }
    bool Float(float& f) {
        uint64_t bits = 0;
        if (!Fixed(bits, 4)) return false;
        const auto b32 = static_cast<uint32_t>(bits);
        std::memcpy(&f, &b32, 4);
        // Any four bytes form some float, so infinities and NaN are refused here before they reach
        // touch positions.
        return std::isfinite(f) || Fail("a position that is not a number");
    }
    bool Text(std::string& s) {
        uint64_t n = 0;
        if (!Var(n, kMaxText)) return false;
        // The length is checked against the bytes left before anything is copied. at_ never passes
        // end_, so the subtraction cannot wrap.
        if (n > end_ - at_) return Fail("the file ends early");
        s.assign(bytes_, at_, n);
        at_ += n;
        return true;
    }
    // Keeps the first failure, the one nearest the cause, and returns false so that a check can
    // end in "|| Fail(...)".
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = what + " at byte " + std::to_string(at_);
        return false;
    }
    size_t at() const { return at_; }
    const std::string& error() const { return error_; }

private:
    const std::string& bytes_;
    size_t end_;
    size_t at_ = 0;
    std::string error_;
};

// The frame step before a record: frames only go forward.
bool ReadFrame(Reader& r, int64_t& frame) {
    // The step and the frame so far are each at most kMaxFrames, 2^40, so their sum fits in 64
    // bits before the range check below.
    uint64_t step = 0;
    if (!r.Var(step, static_cast<uint64_t>(kMaxFrames))) return false;
    frame += static_cast<int64_t>(step);
    return frame <= kMaxFrames || r.Fail("a frame out of range");
}

// Reads the fields that follow the kind byte, in the order EncodeReplay writes them. The caller
// has already set the frame and ruled out unknown kinds, so the default case sets no error text.
bool ReadEvent(Reader& r, Record kind, ReplayEvent& e) {
    uint8_t b = 0;
    uint64_t v = 0;
    switch (kind) {
        case Record::touch: {
            int64_t finger = 0;
            if (!r.SignedVar(finger) || !r.U8(b) || !r.Float(e.position.x) || !r.Float(e.position.y))
                return false;
            if (finger < INT32_MIN || finger > INT32_MAX) return r.Fail("a finger out of range");
            // Checked as a plain number before the cast. This relies on ended being the last
            // TouchPhase; a phase added after it would be refused here.
            if (b > static_cast<uint8_t>(TouchPhase::ended)) return r.Fail("an unknown touch phase");
            e.kind = ReplayEvent::Kind::touch;
            e.finger = static_cast<int>(finger);
            e.phase = static_cast<TouchPhase>(b);
            return true;
        }
        case Record::key:
            if (!r.Var(v, static_cast<uint64_t>(kLastKey)) || !r.U8(b)) return false;
            if (v == 0 || b > 1) return r.Fail("a bad key event");
            e.kind = ReplayEvent::Kind::key;
            e.key = static_cast<Key>(v);
            e.down = b == 1;
            return true;
        case Record::click:
            e.kind = ReplayEvent::Kind::click;
            return r.Text(e.name);
        case Record::action:
            e.kind = ReplayEvent::Kind::action;
            return r.Text(e.name);
        default:
            return false;
    }
}

}  // namespace

// Events and checkpoints must each be sorted by frame already, because only forward steps can be
// written. Negative sizes and counts are raised to their lowest allowed value first, as the cast
// to unsigned would turn them into huge numbers.
std::string EncodeReplay(const Replay& replay) {
    Writer w;
    for (char c : kMagic) w.U8(static_cast<uint8_t>(c));
    w.Fixed(kReplayFormatVersion, 4);
    w.Text(replay.gameVersion);
    w.Text(replay.assetDigest);
    w.Fixed(replay.seed, 4);
    w.Var(static_cast<uint64_t>(std::max(replay.screenWidth, 0)));
    w.Var(static_cast<uint64_t>(std::max(replay.screenHeight, 0)));
    w.Var(static_cast<uint64_t>(std::max<int64_t>(replay.watchFrom, 0)));
    w.Var(static_cast<uint64_t>(std::max<int64_t>(replay.runScore, 0)));
    w.Var(static_cast<uint64_t>(std::max(replay.piecesPerStep, 1)));
    w.Var(replay.savedData.size());
    for (const auto& [key, value] : replay.savedData) {
        w.Text(key);
        if (const int* n = std::get_if<int>(&value)) {
            w.U8(0);
            w.SignedVar(*n);
        } else {
            w.U8(1);
            w.Text(std::get<std::string>(value));
        }
    }
    // Events and checkpoints interleaved by frame, each after the step from the record before.
    int64_t frame = 0;
    size_t c = 0;
    // Writes the distance from the previous record: records at frames 10, 10 and 25 are stored as
    // steps 10, 0 and 15. A frame behind the current one becomes step 0 and does not move the
    // position back.
    auto step = [&](int64_t at) {
        w.Var(static_cast<uint64_t>(std::max<int64_t>(at - frame, 0)));
        frame = std::max(frame, at);
    };
    auto checkpoint = [&](const ReplayCheckpoint& cp) {
        step(cp.frame);
        w.U8(static_cast<uint8_t>(Record::checkpoint));
        for (uint64_t part : cp.parts) w.Fixed(part, 8);
    };
    for (const ReplayEvent& e : replay.events) {
        // A checkpoint is taken at the end of its frame, after that frame's input.
        while (c < replay.checkpoints.size() && replay.checkpoints[c].frame < e.frame)
            checkpoint(replay.checkpoints[c++]);
        // With an event and a checkpoint both at frame 30, the strict comparison above writes the
        // event first and leaves the checkpoint for a later turn or the final loop.
        step(e.frame);
        switch (e.kind) {
            case ReplayEvent::Kind::touch:
                w.U8(static_cast<uint8_t>(Record::touch));
                w.SignedVar(e.finger);
                w.U8(static_cast<uint8_t>(e.phase));
                w.Float(e.position.x);
                w.Float(e.position.y);
                break;
            case ReplayEvent::Kind::key:
                w.U8(static_cast<uint8_t>(Record::key));
                w.Var(static_cast<uint64_t>(e.key));
                w.U8(e.down ? 1 : 0);
                break;
            case ReplayEvent::Kind::click:
                w.U8(static_cast<uint8_t>(Record::click));
                w.Text(e.name);
                break;
            case ReplayEvent::Kind::action:
                w.U8(static_cast<uint8_t>(Record::action));
                w.Text(e.name);
                break;
        }
    }
    while (c < replay.checkpoints.size()) checkpoint(replay.checkpoints[c++]);
    // The end record's frame is the length of the run, which can lie well after the last input.
    step(replay.frames);
    w.U8(static_cast<uint8_t>(Record::end));
    // The checksum is computed before Fixed appends it, so it covers every byte except its own
    // four.
    w.Fixed(Crc32(w.bytes(), w.bytes().size()), 4);
    return std::move(w.bytes());
}

// Refuses bad input with a reason in error and returns nothing. The order of checks matters:
// signature, least size, version, checksum, then the contents. So by the time fields are parsed
// the bytes are those that were written, though their values are still range checked.
std::optional<Replay> DecodeReplay(const std::string& bytes, const std::string& source, std::string& error) {
    auto refuse = [&](const std::string& why) {
        error = source + ": not a replay this game can play: " + why;
        return std::nullopt;
    };
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return refuse("it does not start as a replay file");
    // The 8 bytes after the signature are the version and the checksum, 4 each. This also keeps
    // the size() - 4 below from wrapping.
    if (bytes.size() < sizeof kMagic + 8)
        return refuse("the file ends early at byte " + std::to_string(bytes.size()));
    // The version before the checksum: a newer format says so rather than look damaged.
    Reader r(bytes, bytes.size() - 4);
    uint64_t skip = 0, version = 0;
    // Two reads of 4 step over the 8 signature bytes, which were compared above.
    r.Fixed(skip, 4);
    r.Fixed(skip, 4);
    r.Fixed(version, 4);
    if (version < 1 || version > kReplayFormatVersion)
        return refuse("format version " + std::to_string(version) + ", this game reads version " +
                      std::to_string(kReplayFormatVersion));
    uint64_t crc = 0;
    Reader tail(bytes, bytes.size());
    // Walks a second reader up to the last four bytes, so the stored checksum is decoded by the
    // same Fixed that reads the other numbers.
    for (size_t i = 0; i < bytes.size() - 4; ++i) {
        uint8_t b;
        tail.U8(b);
    }
    tail.Fixed(crc, 4);
    if (static_cast<uint32_t>(crc) != Crc32(bytes, bytes.size() - 4))
        return refuse("the file is damaged or cut short (its checksum does not match)");

    Replay out;
    uint64_t v = 0, w = 0, h = 0, count = 0;
    if (!r.Text(out.gameVersion) || !r.Text(out.assetDigest) || !r.Fixed(v, 4) || !r.Var(w, 100000) ||
        !r.Var(h, 100000))
        return refuse(r.error());
    out.seed = static_cast<uint32_t>(v);
    out.screenWidth = static_cast<int>(w);
    out.screenHeight = static_cast<int>(h);
    if (w == 0 || h == 0) return refuse("a screen without size");
    // Version 1 files go straight from the screen size to the saved data. For them these members
    // keep the defaults of Replay, as piecesPerStep below does for versions 1 and 2.
    if (version >= 2) {
        uint64_t from = 0, score = 0;
        if (!r.Var(from, static_cast<uint64_t>(kMaxFrames)) ||
            !r.Var(score, static_cast<uint64_t>(INT64_MAX)))
            return refuse(r.error());
        out.watchFrom = static_cast<int64_t>(from);
        out.runScore = static_cast<int64_t>(score);
    }
    if (version >= 3) {
        uint64_t pieces = 0;
        if (!r.Var(pieces, static_cast<uint64_t>(INT32_MAX))) return refuse(r.error());
        if (pieces == 0) return refuse("a loading pace of no pieces a step");
        out.piecesPerStep = static_cast<int>(pieces);
    }
    if (!r.Var(count, kMaxEntries)) return refuse(r.error());
    for (uint64_t i = 0; i < count; ++i) {
        std::string key;
        uint8_t type = 0;
        if (!r.Text(key) || !r.U8(type)) return refuse(r.error());
        // The type byte says how the value follows: 0 for a signed number, 1 for text. These are
        // the tags EncodeReplay writes.
        if (type == 0) {
            int64_t n = 0;
            if (!r.SignedVar(n)) return refuse(r.error());
            if (n < INT32_MIN || n > INT32_MAX) return refuse("a saved number out of range");
            out.savedData.emplace_back(std::move(key), static_cast<int>(n));
        } else if (type == 1) {
            std::string text;
            if (!r.Text(text)) return refuse(r.error());
            out.savedData.emplace_back(std::move(key), std::move(text));
        } else {
            return refuse("an unknown kind of saved value at byte " + std::to_string(r.at()));
        }
    }
    int64_t frame = 0;
    // Leaves only through the end record or a refusal. Bytes that run out without an end record
    // make ReadFrame or U8 fail, so the loop cannot run on.
    for (;;) {
        uint8_t kind = 0;
        if (!ReadFrame(r, frame) || !r.U8(kind)) return refuse(r.error());
        const auto record = static_cast<Record>(kind);
        if (record == Record::end) break;
        if (record == Record::checkpoint) {
            ReplayCheckpoint cp;
            cp.frame = frame;
            for (uint64_t& part : cp.parts)
                if (!r.Fixed(part, 8)) return refuse(r.error());
            out.checkpoints.push_back(cp);
            continue;
        }
        ReplayEvent e;
        e.frame = frame;
        if (record != Record::touch && record != Record::key && record != Record::click &&
            record != Record::action)
            return refuse("an unknown record " + std::to_string(kind) + " at byte " +
                          std::to_string(r.at() - 1));
        if (!ReadEvent(r, record, e)) return refuse(r.error());
        out.events.push_back(std::move(e));
    }
    out.frames = frame;
    // The end record must sit directly before the four checksum bytes.
    if (r.at() != bytes.size() - 4) return refuse("data after the end at byte " + std::to_string(r.at()));
    return out;
}

std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the replay";
        return std::nullopt;
    }
    std::ostringstream all;
    all << file.rdbuf();
    return DecodeReplay(all.str(), path, error);
}

bool WriteReplayFile(const Replay& replay, const std::string& path, std::string& error) {
    // Written beside and renamed, so an earlier replay of that name is never left half-overwritten.
    const std::string temp = path + ".part";
    {
        // The inner block closes the stream before the rename; some systems do not let an open
        // file be renamed.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        const std::string bytes = EncodeReplay(replay);
        // The flush is part of the test because buffered bytes may fail to reach the disk only
        // then, as on a full one.
        if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush()) {
            error = path + ": cannot write the replay";
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = path + ": cannot write the replay: " + ec.message();
        return false;
    }
    return true;
}

// Returns the reason the replay does not fit this game, or an empty string when it fits. The
// version is compared first, so when both differ only the version is reported.
std::string ReplayMismatch(const Replay& replay, const std::string& gameVersion,
                           const std::string& assetDigest) {
    if (replay.gameVersion != gameVersion)
        return "it was recorded by game version " + replay.gameVersion + ", this is version " + gameVersion;
    if (replay.assetDigest != assetDigest)
        return "it was recorded on other game data (asset digest " + replay.assetDigest +
               ", these assets are " + assetDigest + ")";
    return "";
}

// Hashes the game state into the parts of a checkpoint. The index of each part must match its name
// in kReplayParts, which DifferingParts prints. A section that is not found is hashed as an empty
// Json value, so both sides still get a comparable number.
ReplayCheckpoint TakeCheckpoint(Engine& engine) {
    ReplayCheckpoint cp;
    cp.frame = engine.time.frameCount;
    Json hero, track, model;
    for (const auto& [name, writer] : engine.dumpSections()) {
        if (name == "hero") hero = writer();
        if (name == "chunks") track = writer();
        if (name == "modules") model = writer();
    }
    auto hash = [](const Json& j) { return Fnv1a(j.dump()); };
    cp.parts[0] = hash(hero);
    cp.parts[1] = hash(track);
    cp.parts[2] = hash(model.is_object() && model.contains("scorePlayer") ? model["scorePlayer"] : Json());
    cp.parts[3] = hash(model.is_object() && model.contains("coinPlayer") ? model["coinPlayer"] : Json());
    const Pcg32::State random = Random::GetState();
    // The separator keeps pairs apart that would otherwise join to the same digits, such as 12 and
    // 3 against 1 and 23.
    cp.parts[4] = Fnv1a(std::to_string(random.state) + "/" + std::to_string(random.increment));
    // The whole model is hashed as well, so a change in scorePlayer shows in parts 2 and 5, while
    // one elsewhere in the modules shows in part 5 alone.
    cp.parts[5] = hash(model);
    return cp;
}

// Lists the names of the parts whose hashes differ, separated by commas, or gives an empty string
// when all agree. The frames are not compared, so the caller has to pair checkpoints of the same
// frame.
std::string DifferingParts(const ReplayCheckpoint& recorded, const ReplayCheckpoint& now) {
    std::string out;
    for (size_t i = 0; i < kReplayPartCount; ++i) {
        if (recorded.parts[i] == now.parts[i]) continue;
        if (!out.empty()) out += ", ";
        out += kReplayParts[i];
    }
    return out;
}

std::string AssetDigest(const std::vector<std::string>& roots) {
    namespace fs = std::filesystem;
    std::map<std::string, uint64_t> files;  // sorted, so the digest does not follow the folder's order
    for (const std::string& root : roots) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
            std::ifstream file(it->path(), std::ios::binary);
            std::ostringstream all;
            all << file.rdbuf();
            const std::string relative = fs::relative(it->path(), root, ec).generic_string();
            // Keyed by the path within its root, so where the data is installed does not matter.
            // When two roots hold the same relative path, the later root's file replaces the
            // earlier one.
            files[relative] = Fnv1a(all.str());
        }
    }
    uint64_t h = 0xcbf29ce484222325ull;
    for (const auto& [path, digest] : files) {
        // Path and contents both enter the hash, so renaming a file changes the digest even if its
        // bytes stay the same.
        h = Fnv1a(path, h);
        h = Fnv1a(std::string_view(reinterpret_cast<const char*>(&digest), sizeof digest), h);
    }
    // Sixteen hexadecimal digits, padded with zeros, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}

std::string ReplayToScript(const Replay& replay) {
    std::ostringstream out;
    char line[256];
    // Half a frame early: a script command runs in the first frame whose time has reached it, and the
    // frames' times, summed from float steps, drift from exact sixtieths.
    auto at = [](int64_t frame) { return (static_cast<double>(frame) + 0.5) / 60.0; };
    const float sx = 480.0f / static_cast<float>(replay.screenWidth);
    const float sy = 800.0f / static_cast<float>(replay.screenHeight);
    // Scales to a 480 by 800 screen and turns y over. On a 960 by 1600 screen, (240, 400) becomes
    // (120, 600): 240 * 0.5 and (1600 - 400) * 0.5.
    auto reference = [&](Vec2 p) {
        return Vec2{p.x * sx, (static_cast<float>(replay.screenHeight) - p.y) * sy};
    };
    out << "# turned from a replay (seed " << replay.seed << ", game " << replay.gameVersion << ")\n"
        << "# touches become straight drags; play it with --seed " << replay.seed
        << " on a store holding the replay's saved data\n";
    struct Down {
        int64_t frame;
        Vec2 from;
    };
    std::map<int, Down> fingers;
    for (const ReplayEvent& e : replay.events) {
        switch (e.kind) {
            case ReplayEvent::Kind::touch:
                if (e.phase == TouchPhase::began) {
                    // A touch is held back until its end is known, since one script line needs
                    // both points. The phases between write nothing, which is why drags come out
                    // straight.
                    fingers[e.finger] = {e.frame, reference(e.position)};
                } else if (e.phase == TouchPhase::ended) {
                    auto it = fingers.find(e.finger);
                    if (it == fingers.end()) break;
                    const Vec2 to = reference(e.position);
                    const Down d = it->second;
                    fingers.erase(it);
                    // Began at frame 100 and ended at 101 on the same point is a tap. Ended at 102
                    // it becomes a drag that stays in place for 2 / 60 = 0.033333 seconds, which
                    // keeps the length of the hold.
                    if (e.frame <= d.frame + 1 && d.from.x == to.x && d.from.y == to.y) {
                        std::snprintf(line, sizeof line, "at %.6f tap %.2f %.2f\n", at(d.frame), d.from.x,
                                      d.from.y);
                    } else {
                        std::snprintf(line, sizeof line, "at %.6f drag %.2f %.2f %.2f %.2f %.6f\n",
                                      at(d.frame), d.from.x, d.from.y, to.x, to.y,
                                      static_cast<double>(e.frame - d.frame) / 60.0);
                    }
                    out << line;
                }
                break;
            case ReplayEvent::Kind::key:
                // Only the press makes a command; the release is passed over.
                if (e.down) {
                    std::snprintf(line, sizeof line, "at %.6f key %s\n", at(e.frame),
                                  std::string(KeyName(e.key)).c_str());
                    out << line;
                }
                break;
            case ReplayEvent::Kind::click:
                // Names with spaces cannot be written as a script's argument.
                if (e.name.find_first_of(" \t\r\n") != std::string::npos) {
                    out << "# frame " << e.frame << ": a click on a name with spaces, left out\n";
                    break;
                }
                std::snprintf(line, sizeof line, "at %.6f click ", at(e.frame));
                // The name goes straight to the stream, so its length is not limited by the line
                // buffer.
                out << line << e.name << "\n";
                break;
            case ReplayEvent::Kind::action:
                out << "# frame " << e.frame << ": the autopilot's step '" << e.name
                    << "', which no script command makes\n";
                break;
        }
    }
    // Frames count from 0, so a run of 600 frames quits in frame 599, at 599.5 / 60 = 9.991667
    // seconds. An empty replay quits in frame 0.
    std::snprintf(line, sizeof line, "at %.6f quit\n", at(std::max<int64_t>(replay.frames - 1, 0)));
    out << line;
    return out.str();
}

}  // namespace tb
