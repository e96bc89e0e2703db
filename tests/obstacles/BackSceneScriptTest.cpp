// A crash into a driving obstacle, played by the game executable from its script on a store whose
// saved track position starts the run at the chunk with the driving bus: the hero falls backward
// with the cracked-glass kind of crash, and the save-me offer waits the two seconds of that kind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/Json.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/Modules.h"
#include "tests/prefs/TempDir.h"
#include "tests/support/ScriptedGame.h"

namespace tb::testing {
namespace {

TEST(BackSceneScriptTest, TheDrivingBusEndsTheRunWithABackSceneCrash) {
    TempDir dir;
    {
        SavedData saved(dir / "prefs");
        ASSERT_TRUE(saved.open());
        saved.Write("SaveGameGuide", "NO");
        // Without this version mark the game takes the store for an older one and drops the
        // saved track position.
        PreferenceStore::Current()->SetInt("SaveVersionCode", Modules::versionCode);
        // The city street (scene 0) at its sixth code, C07, whose near end is at the hero.
        saved.Write("SaveIndexTypeTerrain", "0");
        saved.Write("SaveIndexRunTerrain", "5");
        saved.Write("SavePointRunTerrain", "25000");
    }
    const std::string command = ScriptRunCommand(dir.str(), "back-scene.script");
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "run.log");
    const Json running = ReadJson(dir / "back-scene-running.json");
    const Json crashed = ReadJson(dir / "back-scene-crashed.json");
    const Json waiting = ReadJson(dir / "back-scene-waiting.json");
    const Json offer = ReadJson(dir / "back-scene-offer.json");
    for (const Json* d : {&running, &crashed, &waiting, &offer}) ASSERT_TRUE(d->is_object());

    ASSERT_EQ(running["modules"]["statusGame"], "play");
    EXPECT_EQ(running["chunks"]["onScreen"][0]["code"], "C07")
        << "the run did not start at the saved position";
    EXPECT_EQ(running["hero"]["numberLaneOld"], 0);

    EXPECT_EQ(crashed["modules"]["statusGame"], "over");
    EXPECT_EQ(crashed["hero"]["statusHero"], "fallB");
    EXPECT_EQ(crashed["hero"]["clip"], "hero/dieBackScene");
    EXPECT_EQ(crashed["chunks"]["onScreen"][0]["code"], "C07");

    // The crash came between 10.5 and 11.3 s (at 11.0 on this seed): a one-second offer (front and
    // back crashes) would be up at 12.6 s, and the chaser's three seconds would not be up at 13.5 s.
    EXPECT_FALSE(Shows(waiting, "MesSaveMeBox"));
    EXPECT_EQ(waiting["modules"]["statusGame"], "over");
    EXPECT_TRUE(Shows(offer, "MesSaveMeBox"));
}

}  // namespace
}  // namespace tb::testing
