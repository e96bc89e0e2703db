// The game executable played as a new player would: docs/scripts/shop.script opens the shop from
// the menu, buys a coin pack on the local store's sheet, spends the coins on a hoverboard and an
// upgrade, and goes back by the back key; a second launch on the same data folder has kept it all.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Json.h"
#include "tests/prefs/TempDir.h"
#include "tests/support/ScriptedGame.h"

namespace tb {
namespace {

using testing::ReadJson;
using testing::ReadText;

std::string GameCommand(const testing::TempDir& dir, const std::string& script) {
    return "cd '" + dir.str() + "' && SDL_AUDIODRIVER=dummy TRUNDLEBOLT_ASSETS='" + TB_ASSETS_DIR +
           "' '" TB_BIN_DIR + "/trundlebolt' --headless --prefs prefs --script '" + script +
           "' >> run.log 2>&1";
}

bool ShopShown(const Json& dump) {
    for (const Json& name : dump["active"]) {
        if (name == "ShopItem") return true;
    }
    return false;
}

TEST(ShopScriptTest, ANewPlayerBuysAPackSpendsItAndFindsItAllAtTheNextLaunch) {
    testing::TempDir dir;
    ASSERT_EQ(std::system(GameCommand(dir, TB_SOURCE_DIR "/docs/scripts/shop.script").c_str()), 0)
        << ReadText(dir / "run.log");
    struct Step {
        const char* dump;
        bool shop;
        int coins, boards, rocket;
    };
    const Step steps[] = {
        {"shop-open.json", true, 0, 5, 0},       {"shop-sheet.json", true, 0, 5, 0},
        {"shop-coins.json", true, 5000, 5, 0},   {"shop-board.json", true, 4500, 6, 0},
        {"shop-upgrade.json", true, 4000, 6, 1}, {"shop-closed.json", false, 4000, 6, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dump);
        const Json dump = ReadJson(dir / s.dump);
        ASSERT_TRUE(dump.is_object());
        EXPECT_EQ(ShopShown(dump), s.shop);
        EXPECT_EQ(dump["modules"]["totalCoin"], s.coins);
        EXPECT_EQ(dump["modules"]["totalSkis"], s.boards);
        EXPECT_EQ(dump["modules"]["levelUpgradeRocket"], s.rocket);
    }

    std::ofstream(dir / "again.script") << "at 6.0 dump again.json\n";
    ASSERT_EQ(std::system(GameCommand(dir, dir / "again.script").c_str()), 0) << ReadText(dir / "run.log");
    const Json again = ReadJson(dir / "again.json");
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["modules"]["totalCoin"], 4000);
    EXPECT_EQ(again["modules"]["totalSkis"], 6);
    EXPECT_EQ(again["modules"]["levelUpgradeRocket"], 1);
}

}  // namespace
}  // namespace tb
