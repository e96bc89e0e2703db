// The score booster used by its key at the start of a run, played by the game executable from its
// script: one more score multiplier for the run, the booster spent and saved, and the score growing
// by the raised multiplier against the same run played without a booster.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/Json.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/SaveLoadData.h"
#include "state/StartUp.h"
#include "tests/prefs/TempDir.h"
#include "tests/support/ScriptedGame.h"

namespace tb::testing {
namespace {

// Reads or writes one saved value the way the game does, enciphered with the device's key.
std::string Saved(const std::string& folder, const char* key, const std::string* write = nullptr) {
    std::unique_ptr<PreferenceStore> store = StartUp::OpenPreferences(folder);
    if (!store) return "";
    const std::string previous = SaveLoadData::khoaBiMat;
    SaveLoadData::khoaBiMat = store->deviceIdentifier().substr(0, 5);
    if (write) SaveLoadData::SaveData(key, *write, true);
    std::string value = SaveLoadData::LoadData(key, true);
    SaveLoadData::khoaBiMat = previous;
    return value;
}

Json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return in ? Json::parse(in, nullptr, false) : Json();
}

struct Played {
    Json before, boosted, later;
    std::string savedBoosters;
};

Played Play(int boosters) {
    TempDir dir;
    const std::string prefs = dir / "prefs";
    const std::string count = std::to_string(boosters);
    Saved(prefs, "SaveScoreBooster", &count);
    const std::string command = testing::ScriptRunCommand(dir.str(), "score-booster.script");
    Played p;
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "run.log");
    p.before = ReadJson(dir / "score-booster-before.json");
    p.boosted = ReadJson(dir / "score-booster-boosted.json");
    p.later = ReadJson(dir / "score-booster-later.json");
    p.savedBoosters = Saved(prefs, "SaveScoreBooster");
    return p;
}

double Score(const Json& dump) { return dump["modules"]["scorePlayer"].get<double>(); }

TEST(ScoreBoosterScriptTest, TheBoostersKeyRaisesTheRunsMultiplierByOneAndSpendsTheBooster) {
    const Played with = Play(1);
    const Played without = Play(0);
    for (const Played* p : {&with, &without}) {
        ASSERT_TRUE(p->before.is_object() && p->boosted.is_object() && p->later.is_object());
        ASSERT_EQ(p->later["modules"]["statusGame"], "play") << "the run ended before the last dump";
        EXPECT_EQ(p->before["modules"]["gameGuide"], "NO");
    }
    const int multiplier = with.before["modules"]["xPointPlayer"].get<int>();
    EXPECT_EQ(without.before["modules"]["xPointPlayer"], multiplier);
    EXPECT_EQ(with.boosted["modules"]["xPointPlayer"], multiplier + 1);
    EXPECT_EQ(without.boosted["modules"]["xPointPlayer"], multiplier);
    EXPECT_EQ(with.boosted["modules"]["totalScoreBooster"], 0);
    EXPECT_EQ(with.savedBoosters, "0");

    // The same track at the same speed: over the same ten seconds the score grows by the multiplier.
    const double boostedGain = Score(with.later) - Score(with.boosted);
    const double plainGain = Score(without.later) - Score(without.boosted);
    ASSERT_GT(plainGain, 0);
    EXPECT_NEAR(boostedGain / plainGain, static_cast<double>(multiplier + 1) / multiplier, 0.05);
}

}  // namespace
}  // namespace tb::testing
