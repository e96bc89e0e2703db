// The replay file: what is written reads back the same, and a damaged, cut or foreign file is
// refused with a line saying what and where, never a crash. The fuzz is bounded in count and in
// time, so it fits CI under the sanitizers too.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>

#include "platform/automation/Replay.h"
#include "platform/automation/Script.h"
#include "platform/core/Pcg32.h"

namespace tb::testing {
namespace {

Replay Sample() {
    Replay r;
    r.gameVersion = "0.1.0";
    r.assetDigest = "00112233aabbccdd";
    r.seed = 4294967295u;
    r.screenWidth = 480;
    r.screenHeight = 800;
    r.savedData = {{"coins", 250},
                   {"negative", -2147483647 - 1},
                   {"name", std::string("Ünïcode \"quoted\"\n")},
                   {"empty", std::string()}};
    auto touch = [](int64_t frame, int finger, TouchPhase phase, Vec2 p) {
        ReplayEvent e;
        e.frame = frame;
        e.kind = ReplayEvent::Kind::touch;
        e.finger = finger;
        e.phase = phase;
        e.position = p;
        return e;
    };
    r.events.push_back(touch(0, 1000, TouchPhase::began, {240, 370}));
    r.events.push_back(touch(1, 1000, TouchPhase::moved, {90.5f, 370}));
    r.events.push_back(touch(2, 1000, TouchPhase::ended, {90.5f, 370}));
    r.events.push_back(touch(2, -7, TouchPhase::began, {0, 0}));  // two events in one frame
    ReplayEvent key;
    key.frame = 59;  // the frame of a checkpoint: input comes first
    key.kind = ReplayEvent::Kind::key;
    key.key = Key::h;
    key.down = true;
    r.events.push_back(key);
    key.down = false;
    r.events.push_back(key);
    ReplayEvent click;
    click.frame = 400000;
    click.kind = ReplayEvent::Kind::click;
    click.name = "TapToPlay";
    r.events.push_back(click);
    for (int64_t f = 59; f < 400100; f += 60) {
        ReplayCheckpoint cp;
        cp.frame = f;
        for (size_t i = 0; i < kReplayPartCount; ++i)
            cp.parts[i] = static_cast<uint64_t>(f) * 0x9E3779B97F4A7C15ull + i;
        r.checkpoints.push_back(cp);
    }
    r.frames = 400100;
    r.watchFrom = 399000;
    r.runScore = 1234567;
    r.piecesPerStep = 1 << 20;
    return r;
}

// The CRC-32 the format ends with (the zlib polynomial), put after `body`.
std::string WithChecksum(std::string body) {
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : body) {
        c ^= static_cast<uint8_t>(ch);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    c ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>(c >> (8 * i)));
    return body;
}

TEST(ReplayFormatTest, WhatIsWrittenReadsBackTheSame) {
    const Replay r = Sample();
    std::string error;
    const auto back = DecodeReplay(EncodeReplay(r), "sample.replay", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);

    const Replay empty;  // a session that ended before its first frame
    const auto none = DecodeReplay(EncodeReplay(empty), "empty.replay", error);
    ASSERT_TRUE(none) << error;
    EXPECT_EQ(*none, empty);
}

TEST(ReplayFormatTest, AnotherVersionOrOtherDataIsRefusedByName) {
    const Replay r = Sample();
    EXPECT_EQ(ReplayMismatch(r, "0.1.0", "00112233aabbccdd"), "");
    const std::string version = ReplayMismatch(r, "0.2.0", "00112233aabbccdd");
    EXPECT_NE(version.find("0.1.0"), std::string::npos) << version;
    EXPECT_NE(version.find("0.2.0"), std::string::npos) << version;
    const std::string data = ReplayMismatch(r, "0.1.0", "ffffffffffffffff");
    EXPECT_NE(data.find("game data"), std::string::npos) << data;

    // A newer format says so rather than look damaged.
    std::string bytes = EncodeReplay(r);
    bytes[8] = static_cast<char>(kReplayFormatVersion + 1);
    std::string error;
    EXPECT_FALSE(DecodeReplay(bytes, "new.replay", error));
    EXPECT_NE(error.find("format version " + std::to_string(kReplayFormatVersion + 1)), std::string::npos)
        << error;
}

TEST(ReplayFormatTest, AFileOfTheFirstVersionStillPlaysWholeAsASession) {
    // Version 1 had no watched run: the same file without its two numbers after the screen.
    Replay r = Sample();
    r.watchFrom = 0;
    r.runScore = 0;
    r.piecesPerStep = 1;
    std::string bytes = EncodeReplay(r);
    const size_t screenEnd = 8 + 4 + 1 + r.gameVersion.size() + 1 + r.assetDigest.size() + 4 + 2 + 2;
    ASSERT_EQ(bytes.substr(screenEnd, 3), std::string("\0\0\1", 3));
    bytes.erase(screenEnd, 3);
    bytes[8] = 1;
    std::string error;
    const auto back = DecodeReplay(WithChecksum(bytes.substr(0, bytes.size() - 4)), "old.replay", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);
}

TEST(ReplayFormatTest, AFileOfTheSecondVersionPlaysAtOnePieceAStep) {
    // Version 2 had no loading pace: every session then built its pools one piece a step.
    Replay r = Sample();
    r.piecesPerStep = 1;
    std::string bytes = EncodeReplay(r);
    const size_t paceAt = 8 + 4 + 1 + r.gameVersion.size() + 1 + r.assetDigest.size() + 4 + 2 + 2 + 3 + 3;
    ASSERT_EQ(bytes[paceAt], '\1');
    bytes.erase(paceAt, 1);
    bytes[8] = 2;
    std::string error;
    const auto back = DecodeReplay(WithChecksum(bytes.substr(0, bytes.size() - 4)), "v2.replay", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);
}

TEST(ReplayFormatTest, DamagedOrCutFilesAreRefusedWithALineNamingTheFile) {
    const std::string good = EncodeReplay(Sample());
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", "does not start as a replay"},
        {"another file", "{\"time\": 1}", "does not start as a replay"},
        {"cut in the header", good.substr(0, 10), "ends early"},
        {"cut in the records", good.substr(0, good.size() / 2), "checksum"},
        {"last byte lost", good.substr(0, good.size() - 1), "checksum"},
        {"one bit flipped",
         [&] {
             std::string b = good;
             b[b.size() / 3] = static_cast<char>(b[b.size() / 3] ^ 0x10);
             return b;
         }(),
         "checksum"},
        {"bytes after the end", good + "x", "checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(DecodeReplay(c.bytes, "run.replay", error));
        EXPECT_EQ(error.rfind("run.replay: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(ReadReplayFile("/nonexistent/run.replay", error));
    EXPECT_NE(error.find("/nonexistent/run.replay"), std::string::npos) << error;
}

// The checksum turns away nearly every damaged file, so the fuzz also gives every mutated file a
// right checksum: the reader behind it must refuse or accept it without reading out of bounds.
TEST(ReplayFormatTest, FuzzedFilesAreRefusedOrReadNeverACrash) {
    const std::string good = EncodeReplay(Sample());
    auto withChecksum = [](std::string body) {
        // The CRC-32 the format ends with (the zlib polynomial), so the mutated bytes get past it.
        uint32_t c = 0xFFFFFFFFu;
        for (char ch : body) {
            c ^= static_cast<uint8_t>(ch);
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        c ^= 0xFFFFFFFFu;
        for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>(c >> (8 * i)));
        return body;
    };
    Pcg32 random(36);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int tried = 0, refused = 0;
    for (; tried < 20000 && std::chrono::steady_clock::now() < deadline; ++tried) {
        std::string body = good.substr(0, good.size() - 4);
        const uint32_t kind = random.Below(3);
        if (kind == 0) {
            body.resize(random.Below(static_cast<uint32_t>(body.size()) + 1));
        } else {
            const int changes = 1 + static_cast<int>(random.Below(4));
            for (int c = 0; c < changes && !body.empty(); ++c) {
                const uint32_t at = random.Below(static_cast<uint32_t>(body.size()));
                body[at] = kind == 1 ? static_cast<char>(random.Below(256)) : static_cast<char>(0xFF);
            }
        }
        std::string error;
        const bool checked = random.Below(2) == 0;
        if (!DecodeReplay(checked ? withChecksum(body) : body, "fuzz.replay", error)) {
            ++refused;
            EXPECT_FALSE(error.empty());
        }
    }
    // A bounded time, not a count: a sanitizer build on a busy machine tries a tenth as many.
    EXPECT_GT(tried, 20);
    EXPECT_GT(refused, tried / 2);
    std::cout << "tried " << tried << ", refused " << refused << "\n";
}

TEST(ReplayFormatTest, AScriptOfTheReplayParsesAndPlaysTheSameGestures) {
    const Replay r = Sample();
    const std::string text = ReplayToScript(r);
    std::string error;
    const auto script = ParseScript(text, "replay.script", error);
    ASSERT_TRUE(script) << error << "\n" << text;
    ASSERT_EQ(script->commands.size(), 4u) << text;
    // The swipe: from frame 0 to 2, in reference coordinates (origin top left).
    EXPECT_EQ(script->commands[0].verb, "drag");
    EXPECT_NEAR(script->commands[0].at, 0.5 / 60.0, 1e-6);
    EXPECT_FLOAT_EQ(script->commands[0].numbers[0], 240);
    EXPECT_FLOAT_EQ(script->commands[0].numbers[1], 430);
    EXPECT_FLOAT_EQ(script->commands[0].numbers[2], 90.5f);
    EXPECT_NEAR(script->commands[0].numbers[4], 2.0 / 60.0, 1e-6);
    EXPECT_EQ(script->commands[1].verb, "key");
    EXPECT_EQ(script->commands[1].args[0], "h");
    EXPECT_EQ(script->commands[2].verb, "click");
    EXPECT_EQ(script->commands[2].args[0], "TapToPlay");
    EXPECT_EQ(script->commands.back().verb, "quit");
}

}  // namespace
}  // namespace tb::testing
