// Every label of every page and dialog of the game scene, in all eleven languages, measured with
// the real fonts against its rectangle (tests/support/LayoutCheck.h): nothing overflows, no line
// ends inside a word, nothing passes the screen's edge or lies under the advert banner. And the
// check itself catches a label planted too long for its box.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "monetization/ADSController.h"
#include "platform/ads/AdsService.h"
#include "platform/ads/LocalAdsService.h"
#include "platform/animation/Animator.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/FontMeasurer.h"
#include "platform/time/Time.h"
#include "platform/ui/LineBreaks.h"
#include "tests/dialogs/DialogsFixture.h"
#include "tests/support/LayoutCheck.h"
#include "text/AllLanguages.h"

namespace tb::testing {
namespace {

class LayoutCheck : public DialogsTest {
protected:
    LayoutCheck() {
        AdsService::Install(std::make_unique<LocalAdsService>());
        FontLibrary::Instance().SetEngine(&engine);
        UISystem::Of(engine)->SetTextMeasurer(std::make_unique<FontMeasurer>());
        // The menu asks for its banner as the game wires it.
        PageMainGame::hooks().requestBanners = installedPageHooks.requestBanners;
        PageMainGame::hooks().requestInterstitial = installedPageHooks.requestInterstitial;
    }
    ~LayoutCheck() override { AdsService::Install(nullptr); }

    struct Screen {
        std::string name;
        std::function<void()> open;
        std::function<GameObject*()> root;
        std::function<void()> close;
        int settle = 60;  // frames until it is what the player sees (its opening animation has run)
    };

    void Language(int index) {
        GameObject* picker = page->listLanguageBox.Get();
        ASSERT_NE(picker, nullptr);
        picker->SetActive(true);
        ASSERT_TRUE(CallByName(picker, "MessageListLanguage", "ChangeLanguage", index));
        Frames(60);
        picker->SetActive(false);
        page->mesSetting->SetActive(false);
    }

    // A dialog opened by the menu's own button, closed by hiding it. The page and the dialog are
    // taken when the table is made: they live as long as the scene.
    Screen MenuDialog(const std::string& name, void (PageMainGame::*button)(),
                      Handle<GameObject> PageMainGame::*box) {
        PageMainGame* p = page;
        Handle<GameObject> dialog = page->*box;
        return {name, [p, button] { (p->*button)(); }, [dialog] { return dialog.Get(); },
                [dialog] {
                    if (GameObject* o = dialog.Get()) o->SetActive(false);
                }};
    }
    // A dialog opened by activating it and calling its start operation.
    Screen Dialog(const std::string& name, Handle<GameObject> PageMainGame::*box, const char* type,
                  const char* operation) {
        Handle<GameObject> dialog = page->*box;
        return {name,
                [dialog, type, operation] {
                    GameObject* o = dialog.Get();
                    if (!o) return;
                    o->SetActive(true);
                    if (operation) CallByName(o, type, operation);
                    SetTrigger(o, "TriOpen");
                },
                [dialog] { return dialog.Get(); },
                [dialog] {
                    if (GameObject* o = dialog.Get()) o->SetActive(false);
                }};
    }
    // A page the menu switches to, left by the way back to the menu.
    Screen MenuPage(const std::string& name, void (PageMainGame::*button)(),
                    Handle<GameObject> PageMainGame::*container) {
        PageMainGame* p = page;
        Handle<GameObject> shown = page->*container;
        return {name, [p, button] { (p->*button)(); }, [shown] { return shown.Get(); },
                [p] { p->ResetGame(); }};
    }
    // A page the end of a run opens, left by the way back to the menu.
    Screen EndPage(const std::string& name, Handle<GameObject> PageMainGame::*container, const char* type) {
        PageMainGame* p = page;
        Handle<GameObject> shown = page->*container;
        return {name,
                [p, shown, type] {
                    GameObject* o = shown.Get();
                    if (!o) return;
                    p->containMainGame->SetActive(false);
                    o->SetActive(true);
                    CallByName(o->Find("MainCamera"), type, "CallStart");
                },
                [shown] { return shown.Get(); }, [p] { p->ResetGame(); }};
    }
    static Screen Settled(Screen screen, int frames) {
        screen.settle = frames;
        return screen;
    }
    static void SetTrigger(GameObject* o, const char* trigger) {
        if (auto* animator = o->GetComponent<Animator>()) animator->SetTrigger(trigger);
    }

    // The tutorial's hints, one after another, on the run's display.
    std::vector<LayoutProblem> GuideHints() {
        std::vector<LayoutProblem> problems;
        GameObject* play = page->containUIPlay.Get();
        GameObject* guide = page->panelGameGuide.Get();
        if (!play || !guide) return problems;
        page->containUIMenu->SetActive(false);
        play->SetActive(true);
        guide->SetActive(true);
        Text* label = guide->Find("TextGuide") ? guide->Find("TextGuide")->GetComponent<Text>() : nullptr;
        for (TextList* hint :
             {&AllLanguages::playSwipeLeft, &AllLanguages::playSwipeRight, &AllLanguages::playSwipeUp,
              &AllLanguages::playSwipeDown, &AllLanguages::playUseHoverboard, &AllLanguages::playUseHoverbike,
              &AllLanguages::playBeginMove}) {
            if (label) label->text = (*hint)[static_cast<size_t>(Modules::indexLanguage)];
            Frames(2);
            for (LayoutProblem& p : CheckLayout(engine, guide)) problems.push_back(std::move(p));
        }
        guide->SetActive(false);
        play->SetActive(false);
        page->containUIMenu->SetActive(true);
        return problems;
    }

    std::vector<Screen> Screens() {
        using P = PageMainGame;
        return {
            {"menu", [] {}, [this] { return page->containUIMenu.Get(); }, [] {}},
            MenuDialog("settings", &P::ButtonSettingClick, &P::mesSetting),
            Dialog("language picker", &P::listLanguageBox, "MessageListLanguage", "StartShowMessage"),
            MenuDialog("free hoverboard", &P::ButtonSkisMenuClick, &P::getSkisBox),
            MenuDialog("free keys", &P::ButtonKeyMenuClick, &P::getKeysBox),
            MenuDialog("missions", &P::ButtonMissionsClick, &P::missionsBox),
            MenuDialog("challenge", &P::ButtonChallengeClick, &P::challengeBox),
            MenuDialog("rate", &P::ButtonRateClick, &P::rateBox),
            MenuDialog("find opponent", &P::ButtonOnlineClick, &P::findOpponentsBox),
            Dialog("named rooms", &P::networkBox, "MessageNetwork", "CallStart"),
            Dialog("room", &P::roomBox, "MessageRoom", "CallStart"),
            Dialog("first-run bonus", &P::bonusFirstBox, "MessageBonusFirst", nullptr),
            Dialog("saved-data notice", &P::saveNoticeBox, "MessageSaveNotice", nullptr),
            Dialog("pause", &P::mesPauseGame, "MessagePauseGame", "ShowMessageBox"),
            Dialog("buy keys", &P::mesNotEnoughKey, "MessageBuyKeys", "StartShowMessage"),
            Dialog("save me", &P::mesSaveMeBox, "MessageSaveMe", "StartShowMessage"),
            Settled({"resume count",
                     [this] {
                         page->mesPauseGame->SetActive(true);
                         CallByName(page->mesPauseGame.Get(), "MessagePauseGame", "ShowMessageBox");
                         CallByName(page->mesPauseGame.Get(), "MessagePauseGame", "ButtonCloseClick");
                     },
                     [this] { return page->mesCountTime.Get(); },
                     [this] {
                         page->mesCountTime->SetActive(false);
                         page->mesPauseGame->SetActive(false);
                         Time::SetTimeScale(1);
                     }},
                    10),
            EndPage("new best", &P::containHighScore, "PageHighScore"),
            EndPage("mystery box", &P::containOpenBox, "PageOpenMysteryBox"),
            {"advert banner", [] {}, [this] { return engine.Find("HouseBanner(Clone)"); }, [] {}},
            {"interstitial", [] { ADSController::Instance->RequestInterstitial(true); },
             [this] { return engine.Find("HouseInterstitial(Clone)"); },
             [] { ADSController::Instance->DestroyInterstitial(); }},
            {"rewarded video", [] { ADSController::Instance->RequestRewardBasedVideo(true, [](bool) {}); },
             [this] { return engine.Find("HouseRewardedVideo(Clone)"); },
             [this] {
                 auto& ads = static_cast<LocalAdsService&>(AdsService::Current());
                 ads.CloseAd(ADSController::Instance->rewardBasedVideo);
             }},
            MenuPage("shop", &P::ButtonShopClick, &P::containShopItem),
            MenuPage("heroes", &P::ButtonHeroClick, &P::containHeroConstruct),
            MenuPage("leaderboards", &P::ButtonRankingClick, &P::containAchievement),
        };
    }
};

TEST_F(LayoutCheck, EveryPageAndDialogFitsInEveryLanguage) {
    LoadShippedResources(engine);
    ASSERT_FALSE(HasFatalFailure());
    LoadWithDialogs();
    ASSERT_FALSE(HasFatalFailure());
    Frames(60);  // the banner has loaded and shows
    ASSERT_GT(AdsService::Current().BottomStrip(), 0) << "the menu is checked with its banner";

    std::map<std::string, std::string> failures;  // language and screen → problems
    const std::vector<Screen> screens = Screens();
    for (int language = 0; language < 11; ++language) {
        Language(language);
        ASSERT_FALSE(HasFatalFailure());
        const std::string code = AllLanguages::listLangShort[static_cast<size_t>(language)];
        for (const Screen& screen : screens) {
            screen.open();
            Frames(screen.settle);
            GameObject* root = screen.root();
            if (!root || !root->activeInHierarchy()) {
                failures[code + " " + screen.name] = "did not open\n";
            } else if (auto problems = CheckLayout(engine, root); !problems.empty()) {
                failures[code + " " + screen.name] = DescribeProblems(problems);
            }
            screen.close();
            Frames(30);
        }
        if (auto problems = GuideHints(); !problems.empty())
            failures[code + " hints"] = DescribeProblems(problems);
    }
    std::string all;
    for (const auto& [where, problems] : failures) all += "--- " + where + "\n" + problems;
    EXPECT_TRUE(failures.empty()) << all;
}

TEST_F(LayoutCheck, CatchesALabelPlantedTooLongForItsBox) {
    LoadShippedResources(engine);
    ASSERT_FALSE(HasFatalFailure());
    LoadWithDialogs();
    ASSERT_FALSE(HasFatalFailure());
    Frames(60);
    GameObject* shop = page->containUIMenu->Find("Pages/Shop/Label");
    ASSERT_NE(shop, nullptr);
    Text* label = shop->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(CheckLayout(engine, page->containUIMenu.Get()).empty())
        << DescribeProblems(CheckLayout(engine, page->containUIMenu.Get()));

    struct Case {
        const char* plant;
        bool bestFit;
        const char* rule;  // "" when the label's best fit mends it
    } cases[] = {
        {"EINEWIRKLICHSEHRLANGEÜBERSCHRIFT", false, "overflows its box"},
        {"EINE WIRKLICH SEHR LANGE ÜBERSCHRIFT FÜR EINEN KNOPF", false, "overflows its box"},
        {"HERAUSFORDERUNGEN", true, ""},
        {"EINE WIRKLICH SEHR LANGE ÜBERSCHRIFT", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plant) + (c.bestFit ? " with best fit" : " without best fit"));
        label->text = c.plant;
        label->bestFit = c.bestFit;
        Frames(1);
        const auto problems = CheckLayout(engine, page->containUIMenu.Get());
        if (*c.rule == 0) {
            EXPECT_TRUE(problems.empty()) << DescribeProblems(problems);
            EXPECT_LT(label->shownFontSize, label->fontSize);
        } else {
            ASSERT_FALSE(problems.empty());
            EXPECT_NE(problems[0].what.find(c.rule), std::string::npos) << DescribeProblems(problems);
            EXPECT_EQ(problems[0].label, shop->Path());
        }
    }
}

TEST(LineBreaks, WordsStayWholeAndChineseAndJapaneseBreakBetweenCharacters) {
    struct Case {
        const char* text;
        std::vector<size_t> breaks;
    } cases[] = {
        {"TRỰC TUYẾN", {7, 14}},                  // after the space only
        {"ИСПЫТАНИЕ", {18}},                      // one word: no break inside
        {"Нажмите, чтобы играть", {16, 27, 39}},  // after the comma's space
        {"\xE6\x8C\x91\xE6\x88\x98", {3, 6}},     // 挑战: between the two characters
        {"\xE3\x83\xA9\xE3\x83\xB3\xE3\x82\xAD\xE3\x83\xB3\xE3\x82\xB0", {3, 6, 9, 12, 15}},  // ランキング
        {"\xEC\xA7\x80\xEA\xB8\x88 \xED\x94\x8C\xEB\xA0\x88\xEC\x9D\xB4",
         {7, 16}},                          // 지금 플레이: whole words
        {"\xE3\x80\x82\xE3\x80\x82", {6}},  // 。。 closing marks never begin a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LineBreakOpportunities(c.text), c.breaks);
    }
}

}  // namespace
}  // namespace tb::testing

namespace tb::testing {
namespace {

// The advert banner's strip on the menu: the page buttons lay out above it, a tap on it reaches
// the banner and not the button beneath, and its OPEN button opens the shop.
TEST_F(LayoutCheck, TheBannerKeepsItsStripTakesItsTapsAndOpensTheShop) {
    LoadShippedResources(engine);
    ASSERT_FALSE(HasFatalFailure());
    LoadWithDialogs();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* online = page->containUIMenu->Find("Pages/Online");
    ASSERT_NE(online, nullptr);
    const float bottomBefore = online->GetComponent<RectTransform>()->screenRect.y;
    Frames(60);
    GameObject* banner = engine.Find("HouseBanner(Clone)/Frame");
    ASSERT_NE(banner, nullptr);
    const UIRect strip = banner->GetComponent<RectTransform>()->screenRect;
    const UIRect button = online->GetComponent<RectTransform>()->screenRect;
    EXPECT_GE(button.y, strip.yMax() - 0.5f) << "the bottom row sits above the banner";
    EXPECT_NEAR(button.y - bottomBefore, strip.height, 0.5f);

    // Where ONLINE's lower half was, the banner takes the tap.
    UISystem* ui = UISystem::Of(engine);
    GameObject* hit = ui->Raycast({button.x + button.width * 0.5f, strip.y + strip.height * 0.5f});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Path().rfind(banner->Path(), 0), 0u) << hit->Path();

    GameObject* open = engine.Find("HouseBanner(Clone)/Frame/Badge");
    ASSERT_NE(open, nullptr);
    const Vec2 at = open->GetComponent<RectTransform>()->screenRect.center();
    EXPECT_EQ(ui->Raycast(at), open);
    engine.input().QueueTouch(0, TouchPhase::began, at);
    Frames(1);
    engine.input().QueueTouch(0, TouchPhase::ended, at);
    Frames(3);
    EXPECT_FALSE(page->findOpponentsBox->activeSelf()) << "nothing beneath the banner answered";
    EXPECT_TRUE(page->containShopItem->activeSelf()) << "OPEN leads to what the advert offers";
    EXPECT_FALSE(page->containMainGame->activeSelf());

    // Taken back to the menu, the banner's offer waits for the menu itself: not over a dialog.
    page->ResetGame();
    Frames(60);
    page->ButtonSettingClick();
    Frames(30);
    page->ButtonAdvertOffer("shop");
    EXPECT_FALSE(page->containShopItem->activeSelf());
    page->mesSetting->SetActive(false);

    // The house adverts read in the player's language, the banner on the screen as it changes and
    // the interstitial's count-down with its seconds.
    Language(1);
    const Text* title = engine.Find("HouseBanner(Clone)/Frame/Title")->GetComponent<Text>();
    EXPECT_EQ(title->text, AllLanguages::adsBannerTitle[1]);
    ADSController::Instance->RequestInterstitial(true);
    Frames(45);
    GameObject* countdown = engine.Find("HouseInterstitial(Clone)/Card/Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->GetComponent<Text>()->text, "Закрыть можно через 3");
}

}  // namespace
}  // namespace tb::testing
