#pragma once
// The game's main page, on the main camera of the game scene next to the track and the run camera.
// It shows the menu while the status is menu, turns touches on its full-screen input area into
// hero commands, starts a run (the start animation of hero and chaser, then the run HUD, the boost
// buttons, the score to beat and the tutorial hint or the banners), puts the scene back into its
// menu state, opens the menu dialogs and pages, and refreshes its texts when the language changes.
//
// Split over files: start-up, reset and the menu characters here; the gestures, the back key and
// the desktop keys in PageMainGameInput.cpp; the start of a run and the HUD in
// PageMainGameStart.cpp; the menu buttons, totals, key texts, run video and language in
// PageMainGameMenu.cpp.
//
// Every other component reaches the page as the PageMainGame on the main camera (Current()).

#include <functional>
#include <string>

#include "flow/GestureReader.h"
#include "platform/animation/AnimationClipRef.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tb {

class Animator;
class HeroController;

// Services of subsystems that are not objects of this scene; WireGame (app/wiring) fills each hook
// in once its subsystem is built. An unset hook leaves its step out.
struct PageMainGameHooks {
    // Adverts: an interstitial loaded for later, the banner, and a rewarded video shown once it has
    // loaded, whose callback says whether it was watched to the end.
    std::function<void(bool showNow)> requestInterstitial;
    std::function<void()> requestBanners;
    std::function<void(bool showWhenLoaded, std::function<void(bool watched)> done)> requestRewardBasedVideo;
    // The reward of a watched video (keys or hoverboards by itemBonusViewAds).
    std::function<void()> rewardKeysSkis;
    // The run-video service: each returns whether the service did it.
    std::function<bool()> startRecording, pauseRecording, resumeRecording, stopRecording, shareVideo;
    // The mission and challenge banners' texts.
    std::function<void()> updateValueMissions, updateValueChallenge;
    // The social network: whether the player is logged in, the share, and the app-request dialog.
    std::function<bool()> checkReceivedFB;
    std::function<void()> clickShareFB;
    std::function<void(const std::string& message, const std::string& title)> openAppRequest;
};

class PageMainGame final : public Component {
public:
    // ---- Page containers
    Handle<GameObject> containMainGame, containHeroConstruct, containAchievement, containShopItem,
        containHighScore, containOpenBox, containUIMenu, containUIPlay;
    // ---- HUD and menu texts
    Handle<Text> textTotalSkis, textTotalKeys, textCoinPlay, textScorePlay, textXPointPlay, textHighScore,
        textSkis, textKey, textNeedKeys, textTotalKeySave;
    // ---- HUD panels and effect parents
    Handle<GameObject> containMesItems, containButtonBuy, containEffectAddPoint, panelShowEatItemsLeft,
        panelShowEatItemsRight, panelShowBuyItems, panelEffectAddPoint, panelHighScoreNow, panelViewEnemy,
        panelGameGuide, panelMissions, panelChallenge, panelBonus, panelCrackGlass, panelFakeCity,
        panelBGEffectBonus, panelTextEffectBonus, panelTextEffectWinLose, parentResultOnline, parentSkis,
        parentKey, butShareVideo, buttonPause;
    // ---- Particle effects and the item models shown on the hero
    Handle<ParticleSystem> parSpeedFly, parReborn, parSkisCollider;
    Handle<GameObject> itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable;
    // ---- Dialogs
    Handle<GameObject> mesSaveMeBox, mesPauseGame, mesCountTime, mesNotEnoughKey, mesSetting, getSkisBox,
        getKeysBox, missionsBox, challengeBox, listLanguageBox, rateBox, shareFBBox, inviteFBBox, networkBox,
        roomBox, bonusFirstBox, findOpponentsBox, resultOnlineBox, saveNoticeBox;
    // ---- Characters
    Handle<GameObject> enemyLeft;  // chaser template
    Vec3 pointStartEnemyLeft;
    Handle<GameObject> policeCar;  // police car template, may be empty
    Vec3 pointPoliceCar;
    Handle<GameObject> parentCam;  // the camera rig
    // Where the hero stands, relative to the track height, when the start animation begins; it
    // walks from there back to its menu place.
    Vec3 pointShowHero{0, 0, -3};
    // The chaser's clips while it waits in the menu and while it runs in at the start.
    AnimationClipRef aniEnemyIdle, aniEnemyRun;
    // ---- Record button
    Handle<Image> imgRecordIcon;
    Color colorRecordStop{1, 1, 1, 1};
    Color colorRecordStart{0.9098f, 0.2196f, 0.3098f, 1};
    // ---- Language-dependent texts
    Handle<Text> textTapToPlay, textButMission, textButChallenge, textButTopRun, textButHero, textButShop,
        textButOnline, textButApply, textButCancel, textButUpVideo, textFindOpponents, textTitleBonusFirst,
        textContentBonusFirst, textButtonBonusFirst, textNoteGetFree;

    // ---- State
    float minSwipeDistX = 50, minSwipeDistY = 50;
    float originSwipeDistX = 50, originSwipeDistY = 50;
    GestureReader gestures;  // startPos, oldTap, firstSwipe, oldSwipe
    int oldValueSkis = 0, oldValueKeys = 0;
    int maxTime = 5;
    int Runtime = 0;
    bool mesAniStart = false;
    float timeAniStart = 1;
    float runTimeAniStart = 0;
    Handle<GameObject> createEnemyLeft;
    Handle<GameObject> carPolice;
    Vec3 pointHeroTarget, pointEnemyLeftTarget;
    int statusRecord = 0;        // 0 not recording, 1 recording, 2 paused
    float speedAniStart = 7.5f;  // units a second of hero and chaser in the start animation

    static PageMainGameHooks& hooks();
    // The page on the main camera, or null.
    static PageMainGame* Current();

    // ---- Run lifecycle
    void ClickPlayGame(bool playAudio);
    void StartMainGame();
    void ResetGame();
    void CheckTapNow();
    void CreateCharacters();
    void ReCreateButtonItemBuys();
    void CreateButtonItemBuys();
    void ShowMissionsChallenge();

    // ---- Gestures: the input area calls these with the pointer the event system is handling.
    void InputButtonDown();
    void InputButtonStay();
    void InputButtonUp();
    // The same with explicit screen pixels (origin bottom left).
    void TouchDown(Vec2 position);
    void TouchHeld(Vec2 position);
    void TouchUp();
    void ResetDoubleTap() { gestures.ResetDoubleTap(); }

    // ---- Menu and HUD buttons
    void ButtonRankingClick();
    void ButtonHeroClick();
    void ButtonShopClick();
    // An advert the player opened: the shop for "shop", from the menu only (a run, another page
    // or a dialog in front stays where it is).
    void ButtonAdvertOffer(std::string offer);
    void ButtonOnlineClick();
    void ButtonSkisMenuClick();
    void ButtonKeyMenuClick();
    void ButtonMissionsClick();
    void ButtonChallengeClick();
    void ButtonSettingClick();
    void ButtonPauseGameClick();
    void ButtonRateClick();
    void ButtonShareFacebook();
    void ButtonInviteFacebook();
    void ButtonViewAdsClick();
    void CallReward(bool watched);
    void ShowRateBox();
    // True when a dialog of the menu or the run is open.
    bool AnyDialogOpen() const;
    void ShowSaveNotice();

    // ---- Totals and texts
    void EffectAddSkisKeys();
    void UpdateNewTotalSkis();
    void UpdateNewTotalKey();
    void UpdateKeys();
    void UpdateNeedKeys(int total);
    void ChangeAllLanguage();

    // ---- Run video
    void ButtonRecord();
    void ButtonStopRecord();
    void ButtonUploadVideo(GameObject* button);
    // The menu's share-video button: ButtonUploadVideo of butShareVideo.
    void ButtonShareVideoClick();

    // ---- Scheduled by name
    void HideCarPolice();
    void CheckAvatarEnemy();
    void UpdateAvatarEnemy();
    void AudoHideChallenge();

    // ---- Engine hooks
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The hero of the run, or null.
    HeroController* Hero() const;
    Json DumpPage() const;
    static Json EmptyPageDump();

    static void Describe(TypeDescriber<PageMainGame>& d);

private:
    void PublishReferences() const;
    void ApplySwipeOffset(int offset);
    void RunStartAnimation(float dt);
    void FinishStartAnimation();
    void PlaceHeroForStart();
    void StartChaserRun();
    void ReadKeys();
    void ReadBackKey();
    void SwitchToPage(const Handle<GameObject>& container, const char* what);
    void OpenDialog(const Handle<GameObject>& dialog, const char* component, const char* operation,
                    bool callFirst, const char* what);
    Animator* PageAnimator() const;
    void ShowAddedTotal(int difference, const Handle<GameObject>& parent, const char* update);
};

}  // namespace tb
