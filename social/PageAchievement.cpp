/*
 * Drives the leaderboards page: the score and coins on show, the chosen hero, four ranking tabs
 * and the offer to double a run's coins. CallStart begins each visit and starts two independent
 * chains. One posts the score and then fetches the country, multiplayer and, if its tab is open,
 * world lists; the other works through FacebookController for the friends list. The steps poll by
 * Invoke and meet in flags such as statusPost, isPostDone and isGetDone. Hiding the page cancels
 * the pending calls, and visit_ marks which visit an advert's answer belongs to.
 */
#include "social/PageAchievement.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "flow/DialogSupport.h"
#include "flow/EffectUpScore.h"
#include "flow/PageMainGame.h"
#include "platform/core/Log.h"
#include "platform/core/Rounding.h"
#include "platform/core/Saturate.h"
#include "platform/engine/Engine.h"
#include "run/HeroController.h"
#include "social/FacebookController.h"
#include "social/ScoreService.h"
#include "state/Modules.h"

namespace tb {
namespace {

// The text "Null" in fbID stands for no known user. The component and the network's own login are
// tested too, since a remembered id alone does not allow an exchange.
bool LoggedIn() {
    return Modules::fbID != "Null" && static_cast<bool>(Modules::facebookController) &&
           SocialNetwork::Current().IsLoggedIn();
}

// Gives null both for an empty handle and for a component of another type, so callers need one
// test.
FacebookController* Social(const Handle<Component>& component) {
    return dynamic_cast<FacebookController*>(component.Get());
}

// Uses the counting effect where the label has one; otherwise the rounded number is written at
// once. An empty handle is ignored.
void CountTo(const Handle<Text>& text, float value) {
    EffectUpScore* effect = text ? text->GetComponent<EffectUpScore>() : nullptr;
    if (effect) {
        effect->StartEffect(value);
    } else if (text) {
        text->text = std::to_string(static_cast<long long>(RoundHalfEven(value)));
    }
}

// Scene references may be empty, and such an object is simply skipped.
void Show(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// The loading labels count their dots on the real clock, so a paused game still shows life.
constexpr double kDotSeconds = 0.4;

}  // namespace

// One set of hooks shared by every instance and created at first use. A hook may be unset, so
// callers test it before calling.
PageAchievementHooks& PageAchievement::hooks() {
    static PageAchievementHooks hooks;
    return hooks;
}

GameObject* PageAchievement::Container() const { return Modules::containAchievement.Get(); }

// Tests the whole hierarchy, so the page also counts as closed when a parent of its container is
// inactive.
bool PageAchievement::Open() const {
    GameObject* container = Container();
    return container && container->activeInHierarchy();
}

void PageAchievement::ChangeAllLanguage() {
    using dialog::SetCaption;
    SetCaption(textPlay, AllLanguages::menuPlay);
    SetCaption(textScore, AllLanguages::topScore);
    SetCaption(textDoubleCoin, AllLanguages::topDoubleCoin);
    SetCaption(textNoName, AllLanguages::topNoName);
    SetCaption(textShop, AllLanguages::menuShop);
    SetCaption(textWatchAgain, AllLanguages::replayWatchAgain);
    for (const Handle<Text>* t : {&textTopFriendA, &textTopFriendB, &textTopFriendC})
        SetCaption(*t, AllLanguages::topTopFriend);
    for (const Handle<Text>* t : {&textTopCountryA, &textTopCountryB, &textTopCountryC})
        SetCaption(*t, AllLanguages::topTopCountry);
    for (const Handle<Text>* t : {&textTopWorldA, &textTopWorldB, &textTopWorldC})
        SetCaption(*t, AllLanguages::topTopWorld);
    for (const Handle<Text>* t : {&textTopMultiplayerA, &textTopMultiplayerB, &textTopMultiplayerC})
        SetCaption(*t, AllLanguages::topTopMultiplayer);
    for (const Handle<Text>* t : {&textLoadingA, &textLoadingB, &textLoadingC, &textLoadingD})
        SetCaption(*t, AllLanguages::topLoading);
    SetCaption(textLoginFB, AllLanguages::topLoginFacebook);
    if (textNoteBonus) {
        dialog::SetFont(textNoteBonus);
        const size_t language =
            static_cast<size_t>(std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1));
        // The amount is written out here and equals FacebookController::kLoginBonus; a change to
        // one needs the other.
        textNoteBonus->text =
            AllLanguages::topNoteGetStart[language] + " 10000 " + AllLanguages::topNoteGetEnd[language];
    }
}

// Expects Modules::showScorePlay to be still set when the page follows a run, and clears it, so
// the next visit without a run shows totals.
void PageAchievement::CallStart() {
    // An advert asked for on an earlier visit compares this number and then pays nothing on this
    // one.
    ++visit_;
    openedFrame_ = engine().time.frameCount;
    ChangeAllLanguage();
    // Comes before the Invoke calls below; otherwise the chains of an earlier visit would run
    // beside the new ones.
    CancelInvoke();

    float score = Modules::totalScore;
    float coins = static_cast<float>(Modules::totalCoin);
    const bool afterRun = Modules::showScorePlay;
    // The offer is for the coins of the run that just ended, once.
    offerDouble_ = afterRun && Modules::coinPlayer > 0;
    if (afterRun) {
        // After a run the large figures are that run's own: with 150 coins collected and 2000
        // owned, textHighCoin counts to 150 while textCoin shows 2000.
        score = Modules::scorePlayer;
        coins = static_cast<float>(Modules::coinPlayer);
    }
    Show(buttonDoubleCoin, offerDouble_);
    Show(buttonWatchAgain, afterRun && hooks().canWatchLastRun && hooks().canWatchLastRun());
    if (offerDouble_) Invoke("BlinkDoubleCoin", 0);
    coinsShown_ = static_cast<int>(coins);

    if (textKey) textKey->text = std::to_string(Modules::totalKey);
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
    CountTo(textHighScore, score);
    CountTo(textHighCoin, coins);
    if (fbScore) fbScore->text = std::to_string(RoundToInt(Modules::totalScore));

    // Must run before the flag is cleared on the next line, because ShowHero reads it to choose
    // the dazed model.
    ShowHero();
    Modules::showScorePlay = false;

    // listsAsked_ tells the world tab that this visit's fetches have begun; worldAsked_ keeps the
    // world list to one fetch a visit.
    worldAsked_ = false;
    listsAsked_ = false;
    // A loading label is shown just for a list that has no panel yet; one built on an earlier
    // visit stays in view while it is fetched again.
    ShowLoading(panelLoadingB, !panelTopWorld);
    ShowLoading(panelLoadingC, !panelTopCountry);
    ShowLoading(panelLoadingD, !panelTopMultiplayer);

    if (!fbController) fbController = Modules::facebookController;
    if (FacebookController* social = Social(fbController)) {
        // The controller outlives this page, so its flags may be left from an earlier exchange. A
        // stale isPostDone would start the friends read too early, and a stale isGetDone would
        // attach an old list.
        social->isPostDone = false;
        social->isGetDone = false;
        // Tells the controller that this read is for the page and not for the run's competitors.
        social->getEnemy = false;
        if (GameObject* old = social->panelGetInfo.Get()) engine().Destroy(old);
        social->panelGetInfo = nullptr;
    }
    if (LoggedIn()) {
        Show(panelFBLogin, false);
        ShowLoading(panelLoadingA, true);
    } else {
        Show(panelFBLogin, true);
        ShowLoading(panelLoadingA, false);
    }
    // These three hand over through the controller's flags: the post leads to isPostDone, the read
    // then leads to isGetDone, and the repeating step attaches the finished panel. Each can
    // therefore start now and wait for its turn.
    Invoke("PostScoreFacebook", 0);
    Invoke("GetScoreFacebook", 0);
    InvokeRepeating("GetBoardScoreFacebook", 0, 1);

    // The first post is made here; the chain below asks again if it fails.
    if (Open()) PostScore();
    Invoke("PostScoreWorld", 0);
}

// Replaces the model on show with a copy of the template whose idHero equals codeHeroUse. With no
// match the place stays empty and a warning is logged.
void PageAchievement::ShowHero() {
    if (GameObject* old = mainCharacter.Get()) engine().Destroy(old);
    mainCharacter = nullptr;
    for (const Handle<GameObject>& candidate : Modules::listHeroUse) {
        HeroController* controller = candidate ? candidate->GetComponent<HeroController>() : nullptr;
        if (!controller || controller->idHero != Modules::codeHeroUse) continue;
        // After a run the hero is shown dazed, if its template has such a model.
        const bool dazed = Modules::showScorePlay && controller->modelIdelStun;
        const GameObject& model = dazed ? *controller->modelIdelStun : *candidate;
        GameObject* copy = engine().Instantiate(model, pointShowHero, Quat{});
        if (!copy) return;
        // Under the container the copy is shown and hidden with the page. The scale and the half
        // turn are applied after the parent is set, so they are local to it.
        copy->SetParent(Container(), true);
        copy->transform().SetLocalScale(scaleShowHero);
        copy->transform().SetEulerAngles({0, 180, 0});
        mainCharacter = copy;
        // The menu setup and idle animation are applied to the ordinary model; the dazed one is
        // shown as it is.
        if (!dazed) {
            if (auto* hero = copy->GetComponent<HeroController>()) {
                hero->SetupShowMenu(2);
                hero->CallAniMenu(hero->aniIdleMenu, 1, true);
            }
        }
        return;
    }
    Log::Warning("PageAchievement: no hero template for the chosen hero " + Modules::codeHeroUse);
}

void PageAchievement::ShowLoading(const Handle<GameObject>& indicator, bool shown) { Show(indicator, shown); }

void PageAchievement::PostScore() {
    // The handle is captured in place of this, so an answer that comes after the page is destroyed
    // finds it empty and does nothing.
    ScorePost::Ask([self = Handle<PageAchievement>(this)](bool stored) {
        // A failure does not undo a success of this process: the lists are there to fetch.
        if (self && stored) self->statusPost = true;
    });
}

void PageAchievement::PostScoreWorld() {
    // statusPost is not reset by CallStart, so after one stored post later visits go straight to
    // the lists.
    if (!statusPost) {
        // A failed post is asked again once its back-off is over, or this chain would wait forever.
        if (Open() && ScorePost::Due()) PostScore();
        // Read again because the post may have been answered during the call above; if not, the
        // step returns in a second.
        if (!statusPost) {
            Invoke("PostScoreWorld", 1);
            return;
        }
    }
    // On a closed page the chain ends here; the next CallStart begins a new one.
    if (!Open()) return;
    listsAsked_ = true;
    StartRoutine(GetScoreCountry());
    StartRoutine(GetDataMultiplayer());
    // The world list is fetched now only if its tab is the one open. Otherwise ButtonTopWorldClick
    // fetches it, which is why listsAsked_ is set first.
    if (parentListWorld && parentListWorld->activeSelf()) {
        worldAsked_ = true;
        StartRoutine(GetScore());
    }
}

Routine PageAchievement::GetScore() {
    std::string answer;
    co_await score::RequestText(Modules::linkGet, score::RankingForm(), &answer, Modules::requestTime,
                                Modules::maxTime);
    // The target carries the places to fill: template, parent, position and loading label, with
    // pointers to the panel and avatar members so that the filling code can replace their
    // contents.
    RankingTarget target{
        this,           listTempWorld.Get(), parentListWorld.Get(), pointListWorld, panelLoadingB.Get(),
        &panelTopWorld, &listAvatarWorld};
    // The label returns when nothing was filled and the answer holds no ranking, so an empty tab
    // does not look finished.
    if (!FillRankingList(target, answer) && score::IsEmptyRanking(answer)) ShowLoading(panelLoadingB, true);
}

Routine PageAchievement::GetScoreCountry() {
    std::string answer;
    const std::string country = score::CountryCode();
    co_await score::RequestText(Modules::linkGetCountry, score::RankingForm(&country), &answer,
                                Modules::requestTime, Modules::maxTime);
    // The same steps as the world list, but with the country's own template, parent and members;
    // mixing them would put rows under the wrong tab.
    RankingTarget target{this,
                         listTempCountry.Get(),
                         parentListCountry.Get(),
                         pointListCountry,
                         panelLoadingC.Get(),
                         &panelTopCountry,
                         &listAvatarCountry};
    if (!FillRankingList(target, answer) && score::IsEmptyRanking(answer)) ShowLoading(panelLoadingC, true);
}

Routine PageAchievement::GetDataMultiplayer() {
    std::string answer;
    co_await score::RequestText(Modules::linkGetDataMultiplayer, score::RankingForm(), &answer,
                                Modules::requestTime, Modules::maxTime);
    RankingTarget target{this,
                         listTempMultiplayer.Get(),
                         parentListMultiplayer.Get(),
                         pointListMultiplayer,
                         panelLoadingD.Get(),
                         &panelTopMultiplayer,
                         &listAvatarMultiPlayer};
    // The result is not used here: unlike the other two lists, an empty answer does not bring the
    // loading label back.
    FillRankingList(target, answer);
}

// ---- Friends: the social network's side joins when the player can log in.

void PageAchievement::PostScoreFacebook() {
    // A login may happen while the page is open, so this waits for it, looking once a second.
    if (!LoggedIn()) {
        Invoke("PostScoreFacebook", 1);
        return;
    }
    if (fbAvatar) fbAvatar->sprite = Modules::fbMyAvatar;
    if (fbName) fbName->text = Modules::fbName;
    // Written again because the score may have changed between CallStart and the login.
    if (fbScore) fbScore->text = std::to_string(RoundToInt(Modules::totalScore));
    if (fbIndex) fbIndex->text = "1";
    // The own row, above the friends' list.
    if (fbIndex && fbIndex->gameObject()->parent()) fbIndex->gameObject()->parent()->SetActive(true);
    Show(panelFBLogin, false);
    // true asks for a check of the stored score first, so a higher stored score is kept.
    if (FacebookController* social = Social(fbController)) social->PostScore(true);
}

void PageAchievement::GetScoreFacebook() {
    FacebookController* social = Social(fbController);
    // Also waits when there is no controller, so nothing is read before a post has finished.
    if (!social || !social->isPostDone) {
        Invoke("GetScoreFacebook", 1);
        return;
    }
    social->GetScores();
    // Cleared so that one finished post leads to one friends read.
    social->isPostDone = false;
}

void PageAchievement::GetBoardScoreFacebook() {
    FacebookController* social = Social(fbController);
    // Called every second while the page is open; it does nothing until a read has finished and
    // left a panel.
    if (!social || !social->isGetDone) return;
    GameObject* panel = social->panelGetInfo.Get();
    if (!panel) return;
    // The world position is not kept, so the list takes the tab's layout and is then moved to its
    // set place.
    panel->SetParent(parentListFriend.Get(), false);
    panel->transform().SetLocalPosition(pointListFriend);
    Show(panelFBLogin, false);
    ShowLoading(panelLoadingA, false);
    // Without this the same panel would be attached again every second.
    social->isGetDone = false;
}

void PageAchievement::ButtonLoginFacebook() {
    dialog::PlayButtonSound();
    if (!fbController) fbController = Modules::facebookController;
    FacebookController* social = Social(fbController);
    if (!social) {
        Log::Info("PageAchievement: the social network is not in this game; no login");
        return;
    }
    // The rest of the page needs no notice from here: PostScoreFacebook sees the login on its next
    // try and fills in the player's row.
    social->FBlogin();
}

void PageAchievement::ShowCoinTotal() {
    // Writes the total without the counting effect, for when coins change while the page is open.
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
}

// The component sits on the "MainCamera" object inside the container, so the result is null if
// either is absent.
PageAchievement* PageAchievement::Current() {
    GameObject* container = Modules::containAchievement.Get();
    GameObject* camera = container ? container->Find("MainCamera") : nullptr;
    return camera ? camera->GetComponent<PageAchievement>() : nullptr;
}

// ---- Tabs: one list at a time; the chosen tab's container alone is shown.

void PageAchievement::ShowTab(const Handle<GameObject>& shown) {
    dialog::PlayButtonSound();
    // The tab is recognised by the address of its handle, so callers must pass the member itself;
    // a copy would match none of the four and hide them all.
    for (const Handle<GameObject>* tab :
         {&parentListFriend, &parentListCountry, &parentListWorld, &parentListMultiplayer})
        Show(*tab, tab == &shown);
}

void PageAchievement::ButtonTopFacebookClick() { ShowTab(parentListFriend); }
void PageAchievement::ButtonTopCountryClick() { ShowTab(parentListCountry); }
void PageAchievement::ButtonTopMultiplayerClick() { ShowTab(parentListMultiplayer); }

void PageAchievement::ButtonTopWorldClick() {
    ShowTab(parentListWorld);
    // Fetched when first opened on a visit whose chain has already run; otherwise the chain does it.
    if (listsAsked_ && !worldAsked_ && Open()) {
        // Set before the fetch starts, so further clicks on the tab during the request do not
        // start another.
        worldAsked_ = true;
        StartRoutine(GetScore());
    }
}

// ---- Double coins

void PageAchievement::DoubleCoins() {
    dialog::PlayButtonSound();
    // The offer is tested before anything is asked for, so a click after the payment shows no
    // further advert.
    if (!offerDouble_) return;
    Modules::itemBonusViewAds = "DoubleCoins";
    auto& request = PageMainGame::hooks().requestRewardBasedVideo;
    if (!request) {
        Log::Warning("PageAchievement: no advert service in this game; no rewarded video is shown");
        return;
    }
    // The answer may come after the page is gone or reopened. The handle covers the first case and
    // the visit number the second: an advert from visit 3 pays nothing during visit 4.
    request(true, [self = Handle<PageAchievement>(this), visit = visit_](bool completed) {
        if (self && self->visit_ == visit) self->CallReward(completed);
    });
}

void PageAchievement::CallReward(bool completed) {
    // Pays nothing for an advert that was not completed, on a closed page, or when the offer has
    // been used.
    if (!Open() || !completed || !offerDouble_) return;
    // Withdrawn before the coins are added, so a second answer for the same offer finds nothing to
    // pay.
    offerDouble_ = false;
    // The run's coins are added once more; the sum stops at the limit of int instead of
    // overflowing.
    Modules::totalCoin = SaturatingAdd(Modules::totalCoin, Modules::coinPlayer);
    Modules::SaveCoin();
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
    // Doubled in long long and capped: 150 becomes 300, while 1500000000 would exceed int and
    // becomes INT_MAX.
    coinsShown_ = static_cast<int>(std::min<long long>(2LL * Modules::coinPlayer, INT_MAX));
    CountTo(textHighCoin, static_cast<float>(coinsShown_));
    CancelInvoke("BlinkDoubleCoin");
    Show(buttonDoubleCoin, false);
}

void PageAchievement::BlinkDoubleCoin() {
    // Ends the blinking even if a call was still pending when the offer was withdrawn.
    if (!offerDouble_) return;
    blinkOn_ = !blinkOn_;
    if (imageDoubleCoin) imageDoubleCoin->color = blinkOn_ ? colorBlinkCoinB : colorBlinkCoinA;
    if (textDoubleCoin) textDoubleCoin->color = blinkOn_ ? colorBlinkTextB : colorBlinkTextA;
    // The step schedules itself again, so the colours change twice a second, and CancelInvoke on
    // its name stops it.
    Invoke("BlinkDoubleCoin", 0.5f);
}

// ---- Leaving

void PageAchievement::Leave() {
    // The main page is switched on before this one is switched off, so there is no moment with
    // neither active.
    if (GameObject* main = Modules::containMainGame.Get()) main->SetActive(true);
    if (GameObject* container = Container()) container->SetActive(false);
}

void PageAchievement::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    // Set before the main page is used, so that the page finds the wish to play already recorded.
    Modules::autoTapPlay = true;
    Leave();
    PageMainGame* main = PageMainGame::Current();
    if (!main) {
        Log::Warning("PageAchievement: no main page to play on");
        return;
    }
    // A finished game has to be reset before it can be played again; one that is not over goes
    // straight to the tap check.
    if (Modules::statusGame == StatusGame::over) {
        main->ResetGame();
    } else {
        main->CheckTapNow();
    }
}

void PageAchievement::ButtonGoHomeClick() {
    dialog::PlayButtonSound();
    Leave();
    // Going home also resets a finished game, but leaves autoTapPlay as it is, unlike the play
    // button.
    if (Modules::statusGame == StatusGame::over) {
        if (PageMainGame* main = PageMainGame::Current()) main->ResetGame();
    }
}

void PageAchievement::ButtonShopClick() {
    dialog::PlayButtonSound();
    GameObject* shop = Modules::containShopItem.Get();
    GameObject* camera = shop ? shop->Find("MainCamera") : nullptr;
    Component* page = nullptr;
    if (camera) {
        for (const auto& c : camera->components()) {
            // The shop page is recognised by having a CallStart operation, so its class need not
            // be known here. If several components had one, the last would be taken.
            if (c->type().FindOperation("CallStart")) page = c.get();
        }
    }
    if (!page) {
        // Without a shop the button would strand the player on an empty page.
        Log::Info("PageAchievement: the shop page is not in this game yet");
        return;
    }
    shop->SetActive(true);
    if (GameObject* container = Container()) container->SetActive(false);
    // Called after the shop's objects are active, so its start runs on a visible page.
    page->type().Call(*page, "CallStart");
}

void PageAchievement::ButtonWatchAgainClick() {
    dialog::PlayButtonSound();
    // The replay plays apart from this game, which waits on this page for the player to come back.
    if (!hooks().watchLastRun || !hooks().watchLastRun()) {
        Log::Warning("PageAchievement: the last run's replay cannot be played");
        Show(buttonWatchAgain, false);
    }
}

void PageAchievement::Update() {
    // Handled before the labels, since going home hides this page and leaves nothing to update.
    if (dialog::BackKeyDown(*gameObject(), openedFrame_)) {
        ButtonGoHomeClick();
        return;
    }
    // Gives one to three dots in turn: at 1.0 s, 1.0 / 0.4 is 2.5, which makes three dots, and at
    // 1.3 s the remainder is 0.25, which makes one.
    const int dots = 1 + static_cast<int>(std::fmod(engine().time.unscaledTime / kDotSeconds, 3.0));
    const size_t language = static_cast<size_t>(std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1));
    const std::string loading =
        AllLanguages::topLoading[language] + std::string(static_cast<size_t>(dots), '.');
    for (const Handle<Text>* t : {&textLoadingA, &textLoadingB, &textLoadingC, &textLoadingD}) {
        if (Text* text = t->Get(); text && text->gameObject()->activeInHierarchy()) text->text = loading;
    }
}

// Stops the polling chains and the blinking when the page is hidden; CallStart starts them again.
// Routines already fetching are not touched by this.
void PageAchievement::OnDisable() { CancelInvoke(); }

void PageAchievement::Describe(TypeDescriber<PageAchievement>& d) {
    using P = PageAchievement;
    d.Field("textKey", &P::textKey)
        .Field("textCoin", &P::textCoin)
        .Field("textHighScore", &P::textHighScore)
        .Field("textHighCoin", &P::textHighCoin)
        .Field("pointShowHero", &P::pointShowHero)
        .Field("scaleShowHero", &P::scaleShowHero)
        .Field("fbAvatar", &P::fbAvatar)
        .Field("fbName", &P::fbName)
        .Field("fbScore", &P::fbScore)
        .Field("fbIndex", &P::fbIndex)
        .Field("listTempFriend", &P::listTempFriend)
        .Field("listTempCountry", &P::listTempCountry)
        .Field("listTempWorld", &P::listTempWorld)
        .Field("listTempMultiplayer", &P::listTempMultiplayer)
        .Field("parentListFriend", &P::parentListFriend)
        .Field("parentListCountry", &P::parentListCountry)
        .Field("parentListWorld", &P::parentListWorld)
        .Field("parentListMultiplayer", &P::parentListMultiplayer)
        .Field("panelFBLogin", &P::panelFBLogin)
        .Field("panelLoadingA", &P::panelLoadingA)
        .Field("panelLoadingB", &P::panelLoadingB)
        .Field("panelLoadingC", &P::panelLoadingC)
        .Field("panelLoadingD", &P::panelLoadingD)
        .Field("pointListFriend", &P::pointListFriend)
        .Field("pointListCountry", &P::pointListCountry)
        .Field("pointListWorld", &P::pointListWorld)
        .Field("pointListMultiplayer", &P::pointListMultiplayer)
        .Field("fbController", &P::fbController)
        .Field("panelTopCountry", &P::panelTopCountry)
        .Field("panelTopWorld", &P::panelTopWorld)
        .Field("panelTopMultiplayer", &P::panelTopMultiplayer)
        .Field("mainCharacter", &P::mainCharacter)
        .Field("colorBlinkCoinA", &P::colorBlinkCoinA)
        .Field("colorBlinkCoinB", &P::colorBlinkCoinB)
        .Field("colorBlinkTextA", &P::colorBlinkTextA)
        .Field("colorBlinkTextB", &P::colorBlinkTextB)
        .Field("statusPost", &P::statusPost)
        .Field("textPlay", &P::textPlay)
        .Field("textScore", &P::textScore)
        .Field("textDoubleCoin", &P::textDoubleCoin)
        .Field("textNoName", &P::textNoName)
        .Field("textShop", &P::textShop)
        .Field("buttonWatchAgain", &P::buttonWatchAgain)
        .Field("textWatchAgain", &P::textWatchAgain)
        .Field("textTopFriendA", &P::textTopFriendA)
        .Field("textTopFriendB", &P::textTopFriendB)
        .Field("textTopFriendC", &P::textTopFriendC)
        .Field("textTopCountryA", &P::textTopCountryA)
        .Field("textTopCountryB", &P::textTopCountryB)
        .Field("textTopCountryC", &P::textTopCountryC)
        .Field("textTopWorldA", &P::textTopWorldA)
        .Field("textTopWorldB", &P::textTopWorldB)
        .Field("textTopWorldC", &P::textTopWorldC)
        .Field("textTopMultiplayerA", &P::textTopMultiplayerA)
        .Field("textTopMultiplayerB", &P::textTopMultiplayerB)
        .Field("textTopMultiplayerC", &P::textTopMultiplayerC)
        .Field("textLoginFB", &P::textLoginFB)
        .Field("textNoteBonus", &P::textNoteBonus)
        .Field("textLoadingA", &P::textLoadingA)
        .Field("textLoadingB", &P::textLoadingB)
        .Field("textLoadingC", &P::textLoadingC)
        .Field("textLoadingD", &P::textLoadingD)
        .Field("buttonDoubleCoin", &P::buttonDoubleCoin)
        .Field("imageDoubleCoin", &P::imageDoubleCoin);
    // The steps started by Invoke are listed with the button handlers because they are called by
    // these names; a renamed method must keep its entry and its Invoke calls in step.
    d.Operation("CallStart", &P::CallStart)
        .Operation("ChangeAllLanguage", &P::ChangeAllLanguage)
        .Operation("ButtonLoginFacebook", &P::ButtonLoginFacebook)
        .Operation("ButtonTopFacebookClick", &P::ButtonTopFacebookClick)
        .Operation("ButtonTopCountryClick", &P::ButtonTopCountryClick)
        .Operation("ButtonTopWorldClick", &P::ButtonTopWorldClick)
        .Operation("ButtonTopMultiplayerClick", &P::ButtonTopMultiplayerClick)
        .Operation("DoubleCoins", &P::DoubleCoins)
        .Operation("CallReward", &P::CallReward)
        .Operation("ButtonPlayClick", &P::ButtonPlayClick)
        .Operation("ButtonGoHomeClick", &P::ButtonGoHomeClick)
        .Operation("ButtonShopClick", &P::ButtonShopClick)
        .Operation("ButtonWatchAgainClick", &P::ButtonWatchAgainClick)
        .Operation("PostScoreFacebook", &P::PostScoreFacebook)
        .Operation("GetScoreFacebook", &P::GetScoreFacebook)
        .Operation("GetBoardScoreFacebook", &P::GetBoardScoreFacebook)
        .Operation("PostScoreWorld", &P::PostScoreWorld)
        .Operation("BlinkDoubleCoin", &P::BlinkDoubleCoin);
}

TB_COMPONENT(PageAchievement)

}  // namespace tb
