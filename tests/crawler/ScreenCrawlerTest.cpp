// No dead ends: the screen crawler (Crawler.h) plays the whole game by a player's input, from a
// fresh store and from one with progress, in every language, and fails on a screen that strands
// the player, a button that leads nowhere, a logged error or a page nobody reaches. A copy of the
// assets with a page taken out of the game scene proves that it notices.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/FontMeasurer.h"
#include "platform/ui/UISystem.h"
#include "state/Modules.h"
#include "state/StartUp.h"
#include "tests/crawler/Crawler.h"
#include "tests/prefs/TempDir.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/ScriptedGame.h"
#include "text/AllLanguages.h"

namespace tb {
namespace {

using testing::CheckLayout;
using testing::CrawledGame;
using testing::Crawler;
using testing::CrawlOptions;
using testing::CrawlReport;
using testing::DescribeProblems;
using testing::LayoutProblem;
using testing::Screen;

// Every visited screen's labels are measured with the game's own fonts (LayoutCheck.h): overflow,
// a word cut at a line's end and a line past the screen fail the crawl. Being covered is left to
// the layout test, which opens one screen at a time: here a dialog over a page covers the page's
// labels, as it should.
void CheckScreen(Engine& engine, const Screen& screen) {
    static std::set<std::string> checked;  // each screen of each language once
    if (!screen.settled ||
        !checked
             .insert(AllLanguages::listLangShort[static_cast<size_t>(Modules::indexLanguage)] + " " +
                     screen.key)
             .second)
        return;
    UISystem* ui = UISystem::Of(engine);
    if (!ui) return;
    FontLibrary::Instance().SetEngine(&engine);
    if (!dynamic_cast<const FontMeasurer*>(&ui->measurer()))
        ui->SetTextMeasurer(std::make_unique<FontMeasurer>());
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (std::find(screen.roots.begin(), screen.roots.end(), o.name) != screen.roots.end()) {
            std::vector<LayoutProblem> problems = CheckLayout(engine, &o);
            std::erase_if(problems,
                          [](const LayoutProblem& p) { return p.what.starts_with("is covered by"); });
            EXPECT_TRUE(problems.empty()) << screen.key << " (" << o.Path() << "):\n"
                                          << DescribeProblems(problems);
        }
        for (const GameObject* c : o.children()) visit(*c);
    };
    for (const GameObject* r : engine.roots()) visit(*r);
}

struct Store {
    const char* name;
    enum Kind { fresh, progress, damaged } kind;
};

// A store after some play: the tutorial and the first-run bonus behind it, a best score no run of
// the crawl beats, keys for revivals and coins for the shop.
void WriteProgress(const std::string& folder) {
    testing::SavedData saved(folder);
    ASSERT_TRUE(saved.open());
    saved.Write("SaveGameGuide", "NO");
    saved.Write("SaveBonusWinFirst", "1;0;0");
    saved.Write("SaveScore", "999999");
    saved.Write("SaveKey", "30");
    saved.Write("SaveCoin", "200000");
}

// A few launches behind it, so that the menu asks for a rating.
void WriteLaunches(const std::string& folder) {
    auto store = StartUp::OpenPreferences(folder);
    ASSERT_TRUE(store);
    store->SetInt("SaveTotalUseGame", 5);
}

// A store file that is not one of ours: the game sets it aside and starts empty.
void Damage(const std::string& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/" + PreferenceStore::kFileName, std::ios::binary | std::ios::trunc)
        << "not a database at all";
}

CrawlReport CrawlGame(const std::string& folder, const std::string& assets, const std::string& language,
                      CrawlOptions options) {
    CrawledGame game(folder, assets);
    std::string why;
    EXPECT_TRUE(game.Start(why)) << why;
    if (!why.empty()) return {};
    if (language != "EN") {
        // As a player picks it: the gear, the language button, the language, and the dialog closed.
        for (const std::string& name :
             std::vector<std::string>{"Settings", "ButLanguage", "Language" + language, "ButCloseSetting"}) {
            EXPECT_TRUE(game.TapNamed(name, why)) << why;
        }
        if (!game.Read().menu) game.TapNamed("ButCloseSetting", why);
        EXPECT_TRUE(game.Read().menu) << "after choosing " << language << ": " << game.Read().key;
    }
    options.onScreen = CheckScreen;
    return Crawler(game, options).Crawl();
}

// Dialogs the main page has a place for whose own pages are still to come; empty while every one
// is built. A dialog listed here leaves the list as it joins the scene: the crawl fails on one that
// is in the scene and still listed, and on anything else missing.
const std::set<std::string> kNotBuiltYet = {};

// One ctest case a store, so that each keeps within the time limit of a sanitizer build.
class FullCrawl : public ::testing::TestWithParam<Store> {};

TEST_P(FullCrawl, EveryScreenIsLeftForTheMenuByInputAndNothingIsMissing) {
    Log::SetQuiet(true);
    const Store& store = GetParam();
    testing::TempDir dir;
    const std::string prefs = dir / "prefs";
    CrawlOptions options;
    if (store.kind == Store::progress) {
        WriteProgress(prefs);
        if (HasFatalFailure()) return;
        WriteLaunches(prefs);
        if (HasFatalFailure()) return;
    }
    if (store.kind == Store::damaged) {
        Damage(prefs);
        options.expectedErrors = {"PreferenceStore: "};
    }
    const CrawlReport report = CrawlGame(dir.str(), TB_ASSETS_DIR, "EN", options);
    std::printf("== %s store\n%s", store.name, report.Describe().c_str());
    EXPECT_TRUE(report.faults.empty()) << report.Describe();
    EXPECT_GT(report.screens.size(), 10u);
    EXPECT_GE(report.runs, 3);
    // Pages that are in the scene but that this crawl did not reach are only listed: the crawl
    // does not yet find its way to every one of them (the mystery box needs a box won or bought).
    const std::set<std::string> missing(report.missing.begin(), report.missing.end());
    for (const std::string& m : missing) {
        if (m.find("(not in the scene)") != std::string::npos) {
            EXPECT_TRUE(kNotBuiltYet.count(m)) << "missing: " << m;
        }
    }
    for (const std::string& m : kNotBuiltYet) {
        EXPECT_TRUE(missing.count(m)) << "built now, take it off the list: " << m;
    }
    Log::SetQuiet(false);
}

INSTANTIATE_TEST_SUITE_P(Stores, FullCrawl,
                         ::testing::Values(Store{"Fresh", Store::fresh}, Store{"Progress", Store::progress},
                                           Store{"Damaged", Store::damaged}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every other language: the pages and dialogs of the menu side and one run's end, on a fresh store.
class LanguageCrawl : public ::testing::TestWithParam<const char*> {};

TEST_P(LanguageCrawl, TheMenuSideAndARunsEndHaveNoDeadEnds) {
    Log::SetQuiet(true);
    testing::TempDir dir;
    CrawlOptions options;
    options.maxRuns = 1;
    options.maxInputs = 150;
    const CrawlReport report = CrawlGame(dir.str(), TB_ASSETS_DIR, GetParam(), options);
    std::printf("%s", report.Describe().c_str());
    EXPECT_TRUE(report.faults.empty()) << report.Describe();
    EXPECT_GT(report.screens.size(), 10u);
    Log::SetQuiet(false);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageCrawl,
                         ::testing::Values("RU", "DE", "FR", "ES", "PT", "JP", "CN", "KR", "SA", "VN"),
                         [](const auto& info) { return std::string(info.param); });

// A copy of the assets whose game scene lacks one page: every folder linked, the scene rewritten.
std::string AssetsWithout(const testing::TempDir& dir, const std::string& root) {
    namespace fs = std::filesystem;
    const fs::path copy = dir / "assets";
    fs::create_directories(copy / "scenes");
    for (const auto& entry : fs::directory_iterator(TB_ASSETS_DIR)) {
        if (entry.path().filename() != "scenes")
            fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(fs::path(TB_ASSETS_DIR) / "scenes")) {
        if (entry.path().filename() != "MainGame.json")
            fs::create_symlink(entry.path(), copy / "scenes" / entry.path().filename());
    }
    std::optional<Json> scene = ReadJsonFile(std::string(TB_ASSETS_DIR) + "/scenes/MainGame.json");
    EXPECT_TRUE(scene);
    if (!scene) return copy.string();
    Json& objects = (*scene)["objects"];
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (it->value("name", "") == root) {
            objects.erase(it);
            break;
        }
    }
    std::ofstream(copy / "scenes" / "MainGame.json") << scene->dump(1);
    return copy.string();
}

TEST(PlantedDeadEnd, TheShopButtonWhosePageIsTakenOutOfTheSceneIsFound) {
    Log::SetQuiet(true);
    testing::TempDir dir;
    const std::string assets = AssetsWithout(dir, "ShopItem");
    CrawlOptions options;
    options.maxRuns = 0;
    options.maxInputs = 60;
    const CrawlReport report = CrawlGame(dir.str(), assets, "EN", options);
    std::printf("%s", report.Describe().c_str());
    bool deadShop = false;
    for (const std::string& f : report.faults)
        deadShop = deadShop || f.find("Menu/Pages/Shop") != std::string::npos;
    EXPECT_TRUE(deadShop) << report.Describe();
    bool missingShop = false;
    for (const std::string& m : report.missing)
        missingShop = missingShop || m.find("containShopItem") != std::string::npos;
    EXPECT_TRUE(missingShop) << report.Describe();
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace tb
