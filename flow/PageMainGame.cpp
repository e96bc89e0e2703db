// The main page's start-up, its return to the menu and the menu characters; the registry entry.

#include "flow/PageMainGame.h"

#include "flow/PageMainGameCalls.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/engine/Engine.h"
#include "run/CameraController.h"
#include "run/HeroController.h"
#include "run/TerrainController.h"
#include "state/Modules.h"

namespace tb {
namespace {
// The hero and the board every store starts with.
constexpr const char* kDefaultCode = "001";
}  // namespace

PageMainGameHooks& PageMainGame::hooks() {
    // One set of hooks for the process, created at first use, so it can be filled before a page
    // exists and outlives the scene.
    static PageMainGameHooks hooks;
    return hooks;
}

PageMainGame* PageMainGame::Current() {
    // The page is looked up again at each call and not cached, so no pointer to a page of an
    // earlier scene can be left over. The result is null without an engine, a tagged camera or the
    // component, and callers have to test it.
    if (!Engine::HasCurrent()) return nullptr;
    GameObject* camera = Engine::Current().FindWithTag("MainCamera");
    return camera ? camera->GetComponent<PageMainGame>() : nullptr;
}

HeroController* PageMainGame::Hero() const {
    GameObject* hero = Modules::mainCharacter.Get();
    // A hero already marked for destruction counts as gone, so callers do not start work on an
    // object that is about to disappear.
    return hero && !hero->isDestroying() ? hero->GetComponent<HeroController>() : nullptr;
}

Animator* PageMainGame::PageAnimator() const { return GetComponent<Animator>(); }

void PageMainGame::Awake() {
    // The unshifted thresholds are kept before UpdateValueSensitivity runs, because
    // ApplySwipeOffset computes from them.
    originSwipeDistX = minSwipeDistX;
    originSwipeDistY = minSwipeDistY;
    // The callbacks below hold a handle and not a bare this: Modules and the engine may call them
    // after the page is gone, and the handle then tests false.
    Handle<PageMainGame> self(this);
    Modules::hooks().applySwipeOffset = [self](int offset) {
        if (self) self->ApplySwipeOffset(offset);
    };
    // Comes after the hook is installed, so that an offset sent from here reaches this page.
    Modules::UpdateValueSensitivity();
    // Done in Awake because Start calls ResetGame, and the code that runs from there finds the
    // page's objects through Modules.
    PublishReferences();
    ChangeAllLanguage();
    // The section stays registered after the page is gone and then answers with the empty dump.
    engine().AddDumpSection("page", [self] { return self ? self->DumpPage() : EmptyPageDump(); });
}

void PageMainGame::Start() {
    // First after 2 seconds and then every 2 seconds. The method is found by its text name, so it
    // must stay registered in Describe.
    InvokeRepeating("EffectAddSkisKeys", 2, 2);
    ResetGame();
}

void PageMainGame::OnDestroy() {
    // The model outlives the scene; the next page installs its own hook.
    Modules::hooks().applySwipeOffset = nullptr;
}

void PageMainGame::ApplySwipeOffset(int offset) {
    // Computed from the kept origin and not from the current value, so offsets do not add up: with
    // an origin of 50, offset 10 gives 60 and a later offset of -10 gives 40, not 50.
    minSwipeDistX = originSwipeDistX + static_cast<float>(offset);
    minSwipeDistY = originSwipeDistY + static_cast<float>(offset);
}

void PageMainGame::PublishReferences() const {
    // Copies the page's handles into Modules, where run code and other dialogs reach them without
    // knowing the page. Each new page overwrites those of the last one. A new shared object needs
    // its line here, or Modules keeps whatever it held before; a field used by the page alone,
    // such as containUIMenu, is not listed.
    Modules::containMainGame = containMainGame;
    Modules::containHeroConstruct = containHeroConstruct;
    Modules::containAchievement = containAchievement;
    Modules::containShopItem = containShopItem;
    // PageHighScore puts its hero model under this object and hides it on the way out to
    // containOpenBox or containAchievement.
    Modules::containHighScore = containHighScore;
    Modules::containOpenBox = containOpenBox;
    Modules::textCoinPlay = textCoinPlay;
    Modules::textScorePlay = textScorePlay;
    Modules::textXPointPlay = textXPointPlay;
    Modules::textHighScore = textHighScore;
    Modules::containMesItems = containMesItems;
    Modules::containButtonBuy = containButtonBuy;
    Modules::containEffectAddPoint = containEffectAddPoint;
    Modules::panelShowEatItemsLeft = panelShowEatItemsLeft;
    Modules::panelShowEatItemsRight = panelShowEatItemsRight;
    Modules::panelEffectAddPoint = panelEffectAddPoint;
    Modules::panelHighScoreNow = panelHighScoreNow;
    Modules::panelViewEnemy = panelViewEnemy;
    Modules::panelGameGuide = panelGameGuide;
    Modules::panelMissions = panelMissions;
    Modules::panelChallenge = panelChallenge;
    Modules::panelBonus = panelBonus;
    Modules::panelCrackGlass = panelCrackGlass;
    Modules::panelBGEffectBonus = panelBGEffectBonus;
    Modules::panelTextEffectBonus = panelTextEffectBonus;
    Modules::panelTextEffectWinLose = panelTextEffectWinLose;
    Modules::parSpeedFly = parSpeedFly;
    Modules::parReborn = parReborn;
    Modules::parSkisCollider = parSkisCollider;
    Modules::mesSaveMeBox = mesSaveMeBox;
    // MessageSaveMe opens this dialog when a revival is refused.
    Modules::mesNotEnoughKey = mesNotEnoughKey;
    Modules::itemShoeLeft = itemShoeLeft;
    Modules::itemShoeRight = itemShoeRight;
    Modules::itemMagnet = itemMagnet;
    Modules::itemRocket = itemRocket;
    Modules::itemCable = itemCable;
    Modules::bonusFirstBox = bonusFirstBox;
    Modules::resultOnlineBox = resultOnlineBox;
    Modules::parentResultOnline = parentResultOnline;
    Modules::panelFakeCity = panelFakeCity;
}

void PageMainGame::ResetGame() {
    // The one way back to the menu, used at the first start and by the pause dialog's home button.
    // It first puts the interface back, then resets the run's state, the track and the camera, and
    // last makes the characters. Both request hooks are optional and are tested before the call.
    if (hooks().requestInterstitial) hooks().requestInterstitial(false);
    if (hooks().requestBanners) hooks().requestBanners();

    if (parSpeedFly) parSpeedFly->Stop();
    Modules::SetStatusButShareVideo(butShareVideo.Get());
    ButtonStopRecord();

    page::SetShown(rateBox, false);
    page::SetShown(containUIMenu, true);
    page::SetShown(containUIPlay, false);
    if (textCoinPlay)
        textCoinPlay->text =
            std::to_string(0);  // not a literal: GCC 12 misreads that assignment (-Wrestrict)

    Modules::PlayAudioClipLoop(Modules::audioBackgrond, gameObject());

    if (Animator* animator = PageAnimator()) {
        animator->SetTrigger("TriReset");
        // Enabled on each return, whatever state the last run left the animator in.
        animator->SetEnabled(true);
    }

    page::SetShown(containMainGame, true);
    // The list holds addresses of the page's own handles. Whichever page the player comes from, it
    // is switched off here so that only the main one remains.
    for (const Handle<GameObject>* other :
         {&containHeroConstruct, &containAchievement, &containShopItem, &containHighScore, &containOpenBox}) {
        page::SetShown(*other, false);
    }

    CallByName(gameObject(), "MissionsController", "StartShowMessage", 0);
    CallByName(gameObject(), "ChallengeController", "StartShowMessage", 0);

    if (textTotalSkis) textTotalSkis->text = std::to_string(Modules::totalSkis);
    if (textTotalKeys) textTotalKeys->text = std::to_string(Modules::totalKey);

    // A start animation or a score-to-beat lookup of the run that just ended must not carry into
    // the menu.
    mesAniStart = false;
    CancelInvoke("CheckAvatarEnemy");

    Modules::ResetGame();

    // The track has to be laid before CreateCharacters, which attaches the police car to the first
    // chunk in listShowTerrain.
    if (auto* track = GetComponent<TerrainController>()) track->ResetTerrain();
    if (auto* camera = GetComponent<CameraController>()) camera->CallStart();
    // Found and called by type name, so this code needs no header for it. Its values are reset
    // first and the component is then switched off.
    if (Component* fog = gameObject()->GetComponent("ChangeHeightFog")) {
        fog->type().Call(*fog, "ResetValue");
        fog->SetEnabled(false);
    }

    CreateCharacters();
    // Has to stay last: it may start a run at once, and that needs the new hero, track and camera.
    CheckTapNow();
}

void PageMainGame::CreateCharacters() {
    // This height is added to everything placed below. With 5, the camera's parent goes to y = 5,
    // the hero to 5.3, and the car and the enemy 5 above their set points.
    const float h = Modules::pointHeroTerrain;
    if (parentCam) parentCam->transform().SetPosition({0, h, 0});

    if (GameObject* old = Modules::mainCharacter.Get()) {
        CallByName(old, "ShadowFixed", "RemoveShadow");
        engine().Destroy(old);
        // Cleared at once, because no new hero may be found below and Modules must not go on
        // pointing at the destroyed one.
        Modules::mainCharacter = nullptr;
    }

    // A saved code that no template has (a hand-edited store, a hero dropped by an update) would
    // leave the menu without a hero and no run could start: the default hero and board stand in.
    const auto heroTemplate = [](const std::string& code) -> GameObject* {
        // Gives the template itself, not a copy, and the first one wins if two share a code. Empty
        // handles and objects without a HeroController are passed over.
        for (const Handle<GameObject>& candidate : Modules::listHeroUse) {
            const HeroController* controller =
                candidate ? candidate->GetComponent<HeroController>() : nullptr;
            if (controller && controller->idHero == code) return candidate.Get();
        }
        return nullptr;
    };
    const auto boardTemplate = [](const std::string& code) -> GameObject* {
        for (const Handle<GameObject>& board : Modules::listSkisUse) {
            // The identifier is read by component and field name, so both texts must match the
            // names the board component registers.
            if (board && page::TextField(board.Get(), "SkisController", "idSkis") == code) return board.Get();
        }
        return nullptr;
    };
    GameObject* heroProto = heroTemplate(Modules::codeHeroUse);
    // The default is looked up only when the saved code has no match, and the inner assignment
    // keeps it for the copy below. If the default is missing too, the saved code is left alone and
    // the error further down is logged.
    if (!heroProto && (heroProto = heroTemplate(kDefaultCode))) {
        Log::Warning("PageMainGame: no hero has the saved code '" + ClipForLog(Modules::codeHeroUse) +
                     "'; the default hero runs");
        // The corrected code is stored as well as used. PageHighScore compares templates with
        // codeHeroUse and would otherwise show no model, and the warning would return at each
        // reset.
        Modules::codeHeroUse = kDefaultCode;
        Modules::SaveBodyHero();
    }
    // An empty list says nothing about the saved code, so it is kept then. It is also replaced
    // only when the default board really exists.
    if (!Modules::listSkisUse.empty() && !boardTemplate(Modules::codeSkisUse) &&
        boardTemplate(kDefaultCode)) {
        Log::Warning("PageMainGame: no board has the saved code '" + ClipForLog(Modules::codeSkisUse) +
                     "'; the default board is used");
        Modules::codeSkisUse = kDefaultCode;
        Modules::SaveSkisHero();
    }
    HeroController* hero = nullptr;
    if (heroProto) {
        // Starts 0.3 above the terrain height and turned half round about the vertical axis.
        GameObject* copy = engine().Instantiate(*heroProto, {0, h + 0.3f, 0}, Quat::Euler({0, 180, 0}),
                                                containMainGame.Get());
        // A failed copy or one without a HeroController leaves hero null, which the steps below
        // test for.
        hero = copy ? copy->GetComponent<HeroController>() : nullptr;
    }
    if (hero) {
        Modules::mainCharacter = hero->gameObject();
        hero->CallAniMenu(hero->aniActionMenu, 1, true);
        // This is the template from the list; no copy of the board is made here.
        if (GameObject* board = boardTemplate(Modules::codeSkisUse)) hero->mySkis = board;
    } else {
        Log::Error("PageMainGame: no hero template has the selected code '" +
                   ClipForLog(Modules::codeHeroUse) + "'");
    }

    // A hide still pending from the last run would otherwise hit the new car.
    CancelInvoke("HideCarPolice");
    if (policeCar) {
        // The old car goes only when there is a template to replace it.
        if (carPolice) engine().Destroy(carPolice.Get());
        auto* track = GetComponent<TerrainController>();
        // The first chunk becomes the car's parent, so the car belongs to that piece of track.
        // With no track or an empty list the car goes under the main page instead.
        GameObject* chunk =
            track && !track->listShowTerrain.empty() ? track->listShowTerrain.front().Get() : nullptr;
        // Made without a parent and attached afterwards, because its point is given in world terms
        // and not relative to a chunk.
        carPolice =
            engine().Instantiate(*policeCar, pointPoliceCar + Vec3{0, h, 0}, Quat::Identity(), nullptr);
        if (carPolice && chunk) carPolice->SetParent(chunk, true);
        if (carPolice && !chunk) carPolice->SetParent(containMainGame.Get(), true);
    }

    // Waits for both the hero and its board; a hero without a matching board simply shows none.
    if (hero && hero->mySkis) {
        Modules::SetModelUseItem(hero->gameObject(), hero->codeBody, hero->mySkis.Get(), "Skis", true);
    }

    if (createEnemyLeft) engine().Destroy(createEnemyLeft.Get());
    // Cleared even when no enemy template is set, so that the handle does not keep the destroyed
    // one.
    createEnemyLeft = nullptr;
    if (enemyLeft) {
        createEnemyLeft = engine().Instantiate(*enemyLeft, pointStartEnemyLeft + Vec3{0, h, 0},
                                               Quat::Identity(), containMainGame.Get());
        page::PlayClip(createEnemyLeft.Get(), aniEnemyIdle);
    }
}

void PageMainGame::CheckTapNow() {
    if (Modules::autoTapPlay) {
        // Cleared before the run starts, so one request gives one run; left set, the next return
        // to the menu would start another by itself.
        Modules::autoTapPlay = false;
        ClickPlayGame(false);
        return;
    }
    // With 2 uses nothing is offered; from 3 on the box is scheduled at each return to the menu
    // until MessageRate sets clickRate to 1. The delay of 1 lets the menu appear first.
    if (Modules::totalUseGame >= 3 && Modules::clickRate == 0) Invoke("ShowRateBox", 1);
}

// Only hides the car; the object stays until CreateCharacters replaces it.
void PageMainGame::HideCarPolice() { page::SetShown(carPolice, false); }

Json PageMainGame::DumpPage() const {
    // A missing panel, child or text component ends as a null guideText and not as an error, so a
    // dump works on a partly built page.
    const GameObject* guide = panelGameGuide ? panelGameGuide->Find("TextGuide") : nullptr;
    const Text* guideText = guide ? guide->GetComponent<Text>() : nullptr;
    // The shown flags use activeInHierarchy, so an object that is itself on but lies under a
    // hidden parent is reported as not shown. A label that is not set gives null, while a label
    // without text gives an empty string.
    return {{"menuShown", containUIMenu && containUIMenu->activeInHierarchy()},
            {"hudShown", containUIPlay && containUIPlay->activeInHierarchy()},
            {"guideShown", panelGameGuide && panelGameGuide->activeInHierarchy()},
            {"guideText", guideText ? Json(guideText->text) : Json(nullptr)},
            {"score", textScorePlay ? Json(textScorePlay->text) : Json(nullptr)},
            {"coins", textCoinPlay ? Json(textCoinPlay->text) : Json(nullptr)},
            {"startAnimation", mesAniStart},
            {"swipeThreshold", {minSwipeDistX, minSwipeDistY}},
            {"boostButtons", containButtonBuy ? containButtonBuy->childCount() : 0}};
}

Json PageMainGame::EmptyPageDump() {
    // Has the same keys as DumpPage, so a reader of the dump need not know whether a page exists;
    // a key added there belongs here too.
    return {{"menuShown", false},      {"hudShown", false},         {"guideShown", false},
            {"guideText", nullptr},    {"score", nullptr},          {"coins", nullptr},
            {"startAnimation", false}, {"swipeThreshold", nullptr}, {"boostButtons", 0}};
}

void PageMainGame::Describe(TypeDescriber<PageMainGame>& d) {
    using P = PageMainGame;
// One field a name, laid out by hand in the groups of the page.
// clang-format off
#define TB_PAGE_FIELD(name) d.Field(#name, &P::name);
    // The macro makes the text key from the member's own name, so the two cannot differ and a
    // misspelt member does not compile. Renaming a member therefore also renames its key for
    // whatever looks the field up by text.
    TB_PAGE_FIELD(containMainGame) TB_PAGE_FIELD(containHeroConstruct) TB_PAGE_FIELD(containAchievement)
    TB_PAGE_FIELD(containShopItem) TB_PAGE_FIELD(containHighScore) TB_PAGE_FIELD(containOpenBox)
    TB_PAGE_FIELD(containUIMenu) TB_PAGE_FIELD(containUIPlay)
    TB_PAGE_FIELD(textTotalSkis) TB_PAGE_FIELD(textTotalKeys) TB_PAGE_FIELD(textCoinPlay) TB_PAGE_FIELD(textScorePlay)
    TB_PAGE_FIELD(textXPointPlay) TB_PAGE_FIELD(textHighScore) TB_PAGE_FIELD(textSkis) TB_PAGE_FIELD(textKey)
    TB_PAGE_FIELD(textNeedKeys) TB_PAGE_FIELD(textTotalKeySave)
    TB_PAGE_FIELD(containMesItems) TB_PAGE_FIELD(containButtonBuy) TB_PAGE_FIELD(containEffectAddPoint)
    TB_PAGE_FIELD(panelShowEatItemsLeft) TB_PAGE_FIELD(panelShowEatItemsRight) TB_PAGE_FIELD(panelShowBuyItems)
    TB_PAGE_FIELD(panelEffectAddPoint) TB_PAGE_FIELD(panelHighScoreNow) TB_PAGE_FIELD(panelViewEnemy)
    TB_PAGE_FIELD(panelGameGuide) TB_PAGE_FIELD(panelMissions) TB_PAGE_FIELD(panelChallenge) TB_PAGE_FIELD(panelBonus)
    TB_PAGE_FIELD(panelCrackGlass) TB_PAGE_FIELD(panelFakeCity) TB_PAGE_FIELD(panelBGEffectBonus)
    TB_PAGE_FIELD(panelTextEffectBonus) TB_PAGE_FIELD(panelTextEffectWinLose) TB_PAGE_FIELD(parentResultOnline)
    TB_PAGE_FIELD(parentSkis) TB_PAGE_FIELD(parentKey) TB_PAGE_FIELD(butShareVideo) TB_PAGE_FIELD(buttonPause)
    TB_PAGE_FIELD(parSpeedFly) TB_PAGE_FIELD(parReborn) TB_PAGE_FIELD(parSkisCollider)
    TB_PAGE_FIELD(itemShoeLeft) TB_PAGE_FIELD(itemShoeRight) TB_PAGE_FIELD(itemMagnet) TB_PAGE_FIELD(itemRocket)
    TB_PAGE_FIELD(itemCable)
    TB_PAGE_FIELD(mesSaveMeBox) TB_PAGE_FIELD(mesPauseGame) TB_PAGE_FIELD(mesCountTime) TB_PAGE_FIELD(mesNotEnoughKey)
    TB_PAGE_FIELD(mesSetting) TB_PAGE_FIELD(getSkisBox) TB_PAGE_FIELD(getKeysBox) TB_PAGE_FIELD(missionsBox)
    TB_PAGE_FIELD(challengeBox) TB_PAGE_FIELD(listLanguageBox) TB_PAGE_FIELD(rateBox) TB_PAGE_FIELD(shareFBBox)
    TB_PAGE_FIELD(inviteFBBox) TB_PAGE_FIELD(networkBox) TB_PAGE_FIELD(roomBox) TB_PAGE_FIELD(bonusFirstBox)
    TB_PAGE_FIELD(findOpponentsBox) TB_PAGE_FIELD(resultOnlineBox) TB_PAGE_FIELD(saveNoticeBox)
    TB_PAGE_FIELD(enemyLeft) TB_PAGE_FIELD(pointStartEnemyLeft) TB_PAGE_FIELD(policeCar) TB_PAGE_FIELD(pointPoliceCar)
    TB_PAGE_FIELD(parentCam) TB_PAGE_FIELD(pointShowHero) TB_PAGE_FIELD(aniEnemyIdle) TB_PAGE_FIELD(aniEnemyRun)
    TB_PAGE_FIELD(imgRecordIcon) TB_PAGE_FIELD(colorRecordStop) TB_PAGE_FIELD(colorRecordStart)
    TB_PAGE_FIELD(textTapToPlay) TB_PAGE_FIELD(textButMission) TB_PAGE_FIELD(textButChallenge)
    TB_PAGE_FIELD(textButTopRun) TB_PAGE_FIELD(textButHero) TB_PAGE_FIELD(textButShop) TB_PAGE_FIELD(textButOnline)
    TB_PAGE_FIELD(textButApply) TB_PAGE_FIELD(textButCancel) TB_PAGE_FIELD(textButUpVideo)
    TB_PAGE_FIELD(textFindOpponents) TB_PAGE_FIELD(textTitleBonusFirst) TB_PAGE_FIELD(textContentBonusFirst)
    TB_PAGE_FIELD(textButtonBonusFirst) TB_PAGE_FIELD(textNoteGetFree)
    TB_PAGE_FIELD(minSwipeDistX) TB_PAGE_FIELD(minSwipeDistY) TB_PAGE_FIELD(originSwipeDistX)
    TB_PAGE_FIELD(originSwipeDistY) TB_PAGE_FIELD(oldValueSkis) TB_PAGE_FIELD(oldValueKeys) TB_PAGE_FIELD(maxTime)
    TB_PAGE_FIELD(Runtime) TB_PAGE_FIELD(mesAniStart) TB_PAGE_FIELD(timeAniStart) TB_PAGE_FIELD(runTimeAniStart)
    TB_PAGE_FIELD(createEnemyLeft) TB_PAGE_FIELD(carPolice) TB_PAGE_FIELD(pointHeroTarget)
    TB_PAGE_FIELD(pointEnemyLeftTarget) TB_PAGE_FIELD(statusRecord) TB_PAGE_FIELD(speedAniStart)
#undef TB_PAGE_FIELD
        // clang-format on
        d.Operation("ClickPlayGame", &P::ClickPlayGame)
            .Operation("StartMainGame", &P::StartMainGame);
    // Operations are written with their text spelled out, so here a renamed method does not carry
    // its name along; the string has to be changed by hand.
    d.Operation("ResetGame", &P::ResetGame).Operation("CheckTapNow", &P::CheckTapNow);
    d.Operation("InputButtonDown", &P::InputButtonDown).Operation("InputButtonStay", &P::InputButtonStay);
    d.Operation("InputButtonUp", &P::InputButtonUp).Operation("ResetDoubleTap", &P::ResetDoubleTap);
    d.Operation("ReCreateButtonItemBuys", &P::ReCreateButtonItemBuys);
    d.Operation("ShowMissionsChallenge", &P::ShowMissionsChallenge);
    d.Operation("ButtonRankingClick", &P::ButtonRankingClick)
        .Operation("ButtonHeroClick", &P::ButtonHeroClick);
    d.Operation("ButtonShopClick", &P::ButtonShopClick).Operation("ButtonOnlineClick", &P::ButtonOnlineClick);
    d.Operation("ButtonAdvertOffer", &P::ButtonAdvertOffer);
    d.Operation("ButtonSkisMenuClick", &P::ButtonSkisMenuClick);
    d.Operation("ButtonKeyMenuClick", &P::ButtonKeyMenuClick);
    d.Operation("ButtonMissionsClick", &P::ButtonMissionsClick);
    d.Operation("ButtonChallengeClick", &P::ButtonChallengeClick);
    d.Operation("ButtonSettingClick", &P::ButtonSettingClick);
    d.Operation("ButtonPauseGameClick", &P::ButtonPauseGameClick);
    d.Operation("ButtonRateClick", &P::ButtonRateClick)
        .Operation("ButtonShareFacebook", &P::ButtonShareFacebook);
    d.Operation("ButtonInviteFacebook", &P::ButtonInviteFacebook);
    d.Operation("ButtonViewAdsClick", &P::ButtonViewAdsClick).Operation("CallReward", &P::CallReward);
    // CheckTapNow schedules this one by the same text.
    d.Operation("ShowRateBox", &P::ShowRateBox);
    // The text that Start gives to InvokeRepeating.
    d.Operation("EffectAddSkisKeys", &P::EffectAddSkisKeys);
    d.Operation("UpdateNewTotalSkis", &P::UpdateNewTotalSkis)
        .Operation("UpdateNewTotalKey", &P::UpdateNewTotalKey);
    d.Operation("UpdateKeys", &P::UpdateKeys).Operation("UpdateNeedKeys", &P::UpdateNeedKeys);
    // Registered so that the captions can be refreshed by name as well as from Awake.
    d.Operation("ChangeAllLanguage", &P::ChangeAllLanguage);
    d.Operation("ButtonRecord", &P::ButtonRecord).Operation("ButtonStopRecord", &P::ButtonStopRecord);
    d.Operation("ButtonUploadVideo", &P::ButtonUploadVideo)
        .Operation("ButtonShareVideoClick", &P::ButtonShareVideoClick);
    // CreateCharacters and ResetGame cancel pending calls by these two names, so a change in one
    // place alone would leave a late call running into the menu.
    d.Operation("HideCarPolice", &P::HideCarPolice).Operation("CheckAvatarEnemy", &P::CheckAvatarEnemy);
    d.Operation("UpdateAvatarEnemy", &P::UpdateAvatarEnemy)
        .Operation("AudoHideChallenge", &P::AudoHideChallenge);
}

TB_COMPONENT(PageMainGame)

}  // namespace tb
