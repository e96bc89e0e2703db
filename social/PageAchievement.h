#pragma once
// The leaderboards page, after every run and from the menu, the hero page and the shop: the key
// and coin totals, the best score and coins (right after a run, that run's), the player's hero on
// a stage (dazed after a run), the offer to double the run's coins for a rewarded video, and four
// ranking tabs: friends (the social network's), the own country, the world and the online races.
//
// Opening it posts the player's score (ScorePost) and fetches the lists once the post is stored;
// after one stored post in this process later visits fetch at once and keep the old lists on
// screen until new ones arrive. While the score server cannot be reached the tabs keep their
// loading indicators and the post is asked again after its back-off. The page is left by its play,
// home and shop buttons or the back key (home).

#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "social/RankingList.h"

namespace tb {

// The game executable's side of the page: the replay of the run that just ended.
struct PageAchievementHooks {
    std::function<bool()> canWatchLastRun;  // a replay of the run that just ended is kept
    std::function<bool()> watchLastRun;     // starts playing it; false when it cannot
};

class PageAchievement : public Component {
public:
    static PageAchievementHooks& hooks();

    Handle<Text> textKey, textCoin;
    Handle<Text> textHighScore, textHighCoin;  // carry an EffectUpScore
    Vec3 pointShowHero;
    Vec3 scaleShowHero{1, 1, 1};
    Handle<Image> fbAvatar;
    Handle<Text> fbName, fbScore, fbIndex;
    Handle<GameObject> listTempFriend, listTempCountry, listTempWorld, listTempMultiplayer;
    Handle<GameObject> parentListFriend, parentListCountry, parentListWorld, parentListMultiplayer;
    Handle<GameObject> panelFBLogin;
    Handle<GameObject> panelLoadingA, panelLoadingB, panelLoadingC, panelLoadingD;
    Vec3 pointListFriend, pointListCountry, pointListWorld, pointListMultiplayer;
    Handle<Component> fbController;
    Handle<GameObject> panelTopCountry, panelTopWorld, panelTopMultiplayer;
    Handle<GameObject> mainCharacter;
    Color colorBlinkCoinA{1, 1, 1, 1}, colorBlinkCoinB{0, 1, 0, 1};
    Color colorBlinkTextA{0, 0, 0, 1}, colorBlinkTextB{1, 1, 1, 1};
    RankingPictures listAvatarCountry, listAvatarWorld, listAvatarMultiPlayer;
    bool statusPost = false;
    Handle<Text> textPlay, textScore, textDoubleCoin, textNoName;
    Handle<Text> textShop;  // the shop button's label
    Handle<Text> textTopFriendA, textTopFriendB, textTopFriendC;
    Handle<Text> textTopCountryA, textTopCountryB, textTopCountryC;
    Handle<Text> textTopWorldA, textTopWorldB, textTopWorldC;
    Handle<Text> textTopMultiplayerA, textTopMultiplayerB, textTopMultiplayerC;
    Handle<Text> textLoginFB, textNoteBonus;
    Handle<Text> textLoadingA, textLoadingB, textLoadingC, textLoadingD;
    Handle<GameObject> buttonDoubleCoin;  // shown while the run's coins may be doubled
    Handle<Image> imageDoubleCoin;        // its background, which blinks
    Handle<GameObject> buttonWatchAgain;  // shown after a run whose replay is kept
    Handle<Text> textWatchAgain;

    void CallStart();
    void ChangeAllLanguage();
    void ButtonLoginFacebook();
    void ButtonTopFacebookClick();
    void ButtonTopCountryClick();
    void ButtonTopWorldClick();
    void ButtonTopMultiplayerClick();
    void DoubleCoins();
    void CallReward(bool completed);
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonShopClick();
    void ButtonWatchAgainClick();
    void PostScoreFacebook();
    void GetScoreFacebook();
    void GetBoardScoreFacebook();
    void PostScoreWorld();
    void BlinkDoubleCoin();

    void Update() override;
    void OnDisable() override;

    // The coin total on the page (the social login's bonus lands while it is open).
    void ShowCoinTotal();
    // The page on the leaderboards container's "MainCamera", if the scene has one.
    static PageAchievement* Current();

    // Whether the run's coins may still be doubled on this visit.
    bool doubleCoinsOffered() const { return offerDouble_; }

    static void Describe(TypeDescriber<PageAchievement>& d);

private:
    void PostScore();
    Routine GetScore();
    Routine GetScoreCountry();
    Routine GetDataMultiplayer();
    void ShowTab(const Handle<GameObject>& shown);
    void ShowHero();
    void ShowLoading(const Handle<GameObject>& indicator, bool shown);
    void Leave();
    GameObject* Container() const;
    bool Open() const;

    long long openedFrame_ = -1;
    unsigned visit_ = 0;
    bool offerDouble_ = false;
    bool blinkOn_ = false;
    bool worldAsked_ = false;  // the world list was fetched on this visit
    bool listsAsked_ = false;  // the chain has fetched this visit's lists
    int coinsShown_ = 0;       // the coins the counter runs to
};

}  // namespace tb
