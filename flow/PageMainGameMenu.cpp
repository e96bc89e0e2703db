// The main page's menu: the buttons that open pages and dialogs, the rate prompt, the hoverboard
// and key totals, the key texts, the run video buttons and the language refresh.

#include <algorithm>

#include "flow/ButtonStatus.h"
#include "flow/MessagePauseGame.h"
#include "flow/MessageRate.h"
#include "flow/PageMainGame.h"
#include "flow/PageMainGameCalls.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"

namespace tb {
namespace {

// Clamps the language index into the list, so an index of -1 reads the first entry and one of
// kLanguageCount or more reads the last.
const std::string& TextOf(const TextList& list) {
    return list[static_cast<size_t>(std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1))];
}

// Does nothing when the object is null or has no Animator, so a dialog without an opening
// animation still opens through its SetActive call.
void SetTriggerOn(GameObject* object, const char* trigger) {
    if (Animator* animator = object ? object->GetComponent<Animator>() : nullptr)
        animator->SetTrigger(trigger);
}

void PlayButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

// Guards the dialog buttons: a missing dialog leaves a warning in the log, and the caller returns
// with only the click sound played.
bool Present(const Handle<GameObject>& dialog, const char* what) {
    if (dialog) return true;
    Log::Warning(std::string("PageMainGame: the ") + what + " is not in this scene yet");
    return false;
}

// An empty font name keeps the font the text already has. A null strings list changes the font
// only, for texts whose words are put together elsewhere.
void Refresh(const Handle<Text>& text, const std::string& font, const TextList* strings) {
    if (!text) return;
    if (!font.empty() && text->font != font) text->font = font;
    if (strings) text->text = TextOf(*strings);
}

}  // namespace

// Finds the target page by what it can do, not by its type: a component on the container's
// MainCamera object that has a CallStart operation. The loop does not stop at the first match, so
// the last such component is the one used.
void PageMainGame::SwitchToPage(const Handle<GameObject>& container, const char* what) {
    GameObject* camera = container ? container->Find("MainCamera") : nullptr;
    Component* page = nullptr;
    if (camera) {
        for (const auto& c : camera->components()) {
            if (c->type().FindOperation("CallStart")) page = c.get();
        }
    }
    // This test comes before anything is hidden, so a page that cannot be opened leaves the menu
    // on screen.
    if (!page) {
        Log::Warning(std::string("PageMainGame: the ") + what + " page is not built yet");
        return;
    }
    page::SetShown(containMainGame, false);
    container->SetActive(true);
    // CallStart runs last, when the main page is already hidden and the container switched on.
    page->type().Call(*page, "CallStart");
}

void PageMainGame::ButtonRankingClick() {
    PlayButtonSound();
    SwitchToPage(containAchievement, "leaderboards");
}

void PageMainGame::ButtonHeroClick() {
    PlayButtonSound();
    SwitchToPage(containHeroConstruct, "hero");
}

void PageMainGame::ButtonShopClick() {
    PlayButtonSound();
    SwitchToPage(containShopItem, "shop");
}

void PageMainGame::ButtonAdvertOffer(std::string offer) {
    if (offer != "shop") {
        Log::Warning("PageMainGame: an advert offers \"" + offer + "\", which no page of the game shows");
        return;
    }
    // The start animation is tested apart from the status, so an advert opened while hero and
    // chaser run in does not swap the page away under them.
    if (Modules::statusGame != StatusGame::menu || mesAniStart || AnyDialogOpen() || !containMainGame ||
        !containMainGame->activeInHierarchy())
        return;
    ButtonShopClick();
}

void PageMainGame::ButtonOnlineClick() {
    PlayButtonSound();
    if (!Present(findOpponentsBox, "find-opponent dialog")) return;
    findOpponentsBox->SetActive(true);
    CallByName(findOpponentsBox.Get(), "MessageFindOpponent", "CallStart");
    SetTriggerOn(findOpponentsBox.Get(), "TriOpen");
}

void PageMainGame::ButtonSkisMenuClick() {
    PlayButtonSound();
    if (!Present(getSkisBox, "free hoverboard dialog")) return;
    // The cooldown component is called before the box is switched on, so ShowMessageBox must not
    // count on the box being active. The key dialog below keeps the same order.
    CallByName(getSkisBox.Get(), "CooldownSkis", "ShowMessageBox");
    getSkisBox->SetActive(true);
    SetTriggerOn(getSkisBox.Get(), "TriOpen");
}

void PageMainGame::ButtonKeyMenuClick() {
    PlayButtonSound();
    if (!Present(getKeysBox, "free key dialog")) return;
    CallByName(getKeysBox.Get(), "CooldownKey", "ShowMessageBox");
    getKeysBox->SetActive(true);
    SetTriggerOn(getKeysBox.Get(), "TriOpen");
}

void PageMainGame::ButtonMissionsClick() {
    PlayButtonSound();
    if (!Present(missionsBox, "missions dialog")) return;
    // The missions controller sits on the page's own object, not on the dialog. Its texts are
    // brought to the current language before the dialog appears, and StartShowMessage follows once
    // the dialog is active. The challenge dialog works the same way.
    CallByName(gameObject(), "MissionsController", "UpdateLanguage");
    missionsBox->SetActive(true);
    SetTriggerOn(missionsBox.Get(), "TriOpen");
    CallByName(gameObject(), "MissionsController", "StartShowMessage", false);
}

void PageMainGame::ButtonChallengeClick() {
    PlayButtonSound();
    if (!Present(challengeBox, "challenge dialog")) return;
    CallByName(gameObject(), "ChallengeController", "UpdateLanguage");
    challengeBox->SetActive(true);
    SetTriggerOn(challengeBox.Get(), "TriOpen");
    CallByName(gameObject(), "ChallengeController", "StartShowMessage", false);
}

// Also reached from ReadBackKey, when the back key is pressed with the menu in front and no dialog
// open.
void PageMainGame::ButtonSettingClick() {
    PlayButtonSound();
    if (!Present(mesSetting, "settings dialog")) return;
    mesSetting->SetActive(true);
    CallByName(mesSetting.Get(), "MessageSetting", "StartShowMessage");
    SetTriggerOn(mesSetting.Get(), "TriOpen");
}

void PageMainGame::ButtonPauseGameClick() {
    PlayButtonSound();
    // While startViewOnline is set the press gives its sound but no pause dialog. This covers the
    // back key too, since ReadBackKey calls this method during play.
    if (Modules::startViewOnline) return;
    if (!Present(mesPauseGame, "pause dialog")) return;
    mesPauseGame->SetActive(true);
    SetTriggerOn(mesPauseGame.Get(), "TriOpen");
    if (auto* dialog = mesPauseGame->GetComponent<MessagePauseGame>()) dialog->ShowMessageBox();
}

void PageMainGame::ButtonRateClick() {
    PlayButtonSound();
    if (!Present(rateBox, "rate dialog")) return;
    if (auto* dialog = rateBox->GetComponent<MessageRate>()) dialog->StartShowMessage();
    rateBox->SetActive(true);
    SetTriggerOn(rateBox.Get(), "TriOpen");
}

// Adds the checks that ButtonRateClick itself does not make: the prompt opens only from the
// visible menu with no dialog in front. A call that fails a check is dropped, not kept for later.
void PageMainGame::ShowRateBox() {
    if (Modules::statusGame != StatusGame::menu || AnyDialogOpen()) return;
    if (!containMainGame || !containMainGame->activeInHierarchy()) return;
    if (!containUIMenu || !containUIMenu->activeInHierarchy()) return;
    ButtonRateClick();
}

void PageMainGame::ButtonShareFacebook() {
    PlayButtonSound();
    // A logged-in player shares directly through the hook. With no login, or with the login hook
    // unset, the share dialog opens instead.
    if (hooks().checkReceivedFB && hooks().checkReceivedFB()) {
        if (hooks().clickShareFB) hooks().clickShareFB();
        return;
    }
    if (!Present(shareFBBox, "share dialog")) return;
    CallByName(shareFBBox.Get(), "MessageShareFB", "StartShowMessage");
    shareFBBox->SetActive(true);
    SetTriggerOn(shareFBBox.Get(), "TriOpen");
}

void PageMainGame::ButtonInviteFacebook() {
    PlayButtonSound();
    // The invite dialog is shown only while coinMaxInvite is above zero; at zero the app request
    // opens directly with the translated message and title.
    if (Modules::coinMaxInvite > 0) {
        if (!Present(inviteFBBox, "invite dialog")) return;
        CallByName(inviteFBBox.Get(), "MessageInviteFB", "StartShowMessage");
        inviteFBBox->SetActive(true);
        SetTriggerOn(inviteFBBox.Get(), "TriOpen");
        return;
    }
    if (hooks().openAppRequest) {
        hooks().openAppRequest(TextOf(AllLanguages::menuMessageInvite),
                               TextOf(AllLanguages::menuTitleInvite));
    } else {
        Log::Warning("PageMainGame: there is no social network to invite friends through");
    }
}

void PageMainGame::ButtonViewAdsClick() {
    PlayButtonSound();
    // Set before the request because the rewardKeysSkis hook picks what to grant by this value.
    Modules::itemBonusViewAds = "Key";
    if (!hooks().requestRewardBasedVideo) {
        Log::Warning("PageMainGame: there are no rewarded videos in this build");
        return;
    }
    // The video can end after this page is gone, so the callback holds a handle and tests it
    // instead of capturing a bare this pointer.
    Handle<PageMainGame> self(this);
    hooks().requestRewardBasedVideo(true, [self](bool watched) {
        if (self) self->CallReward(watched);
    });
}

void PageMainGame::CallReward(bool watched) {
    if (watched && hooks().rewardKeysSkis) hooks().rewardKeysSkis();
}

// Shows the change since the last call. With oldValueSkis 3 and totalSkis 5 the effect gets 2, the
// label follows 0.3 seconds later, and the old value becomes 5, so a second call shows nothing.
// Outside the menu the old values stay as they are, so changes made during a run add up until the
// next call in the menu.
void PageMainGame::EffectAddSkisKeys() {
    if (Modules::statusGame != StatusGame::menu) return;
    if (Modules::totalSkis != oldValueSkis) {
        ShowAddedTotal(Modules::totalSkis - oldValueSkis, parentSkis, "UpdateNewTotalSkis");
        oldValueSkis = Modules::totalSkis;
    }
    if (Modules::totalKey != oldValueKeys) {
        ShowAddedTotal(Modules::totalKey - oldValueKeys, parentKey, "UpdateNewTotalKey");
        oldValueKeys = Modules::totalKey;
    }
}

// The update is scheduled by name, so the string must match a method that Invoke can find. That
// method reads the total when it runs, so a change within the delay is included.
void PageMainGame::ShowAddedTotal(int difference, const Handle<GameObject>& parent, const char* update) {
    Modules::ShowPanelEffectAddPoint(difference, {0, 0, 0}, parent.Get(), 0.3f);
    Invoke(update, 0.3f);
}

void PageMainGame::UpdateNewTotalSkis() {
    if (textSkis) textSkis->text = std::to_string(Modules::totalSkis);
}

void PageMainGame::UpdateNewTotalKey() {
    if (textKey) textKey->text = std::to_string(Modules::totalKey);
}

void PageMainGame::UpdateKeys() {
    if (textTotalKeySave) textTotalKeySave->text = std::to_string(Modules::totalKey);
}

// Joins translated words and a number, which is why ChangeAllLanguage refreshes only this text's
// font; the words change language at the next call here.
void PageMainGame::UpdateNeedKeys(int total) {
    if (textNeedKeys) textNeedKeys->text = TextOf(AllLanguages::playKeyNeed) + " " + std::to_string(total);
}

void PageMainGame::ChangeAllLanguage() {
    const std::string& fontA = AllLanguages::FontA(Modules::indexLanguage);
    const std::string& fontB = AllLanguages::FontB(Modules::indexLanguage);
    Refresh(textTapToPlay, fontA, &AllLanguages::menuTapToPlay);
    Refresh(textButMission, fontA, &AllLanguages::menuMissions);
    Refresh(textButChallenge, fontA, &AllLanguages::menuChallenge);
    Refresh(textButUpVideo, fontA, &AllLanguages::menuUpVideo);
    Refresh(textButTopRun, fontA, &AllLanguages::menuTopRun);
    Refresh(textButHero, fontA, &AllLanguages::menuHero);
    Refresh(textButShop, fontA, &AllLanguages::menuShop);
    Refresh(textButOnline, fontA, &AllLanguages::menuOnline);
    Refresh(textButApply, fontA, &AllLanguages::menuApply);
    Refresh(textButCancel, fontA, &AllLanguages::menuCancel);
    Refresh(textFindOpponents, fontA, &AllLanguages::menuFindOpponents);
    Refresh(textTitleBonusFirst, fontA, &AllLanguages::playBonusTitle);
    Refresh(textContentBonusFirst, fontB, &AllLanguages::playBonusContent);
    Refresh(textButtonBonusFirst, fontA, &AllLanguages::playBonusButton);
    Refresh(textNoteGetFree, fontB, &AllLanguages::menuGetFree);
    Refresh(textNeedKeys, fontA, nullptr);
    if (panelGameGuide) {
        // The guide text has no handle of its own and is looked up by name under the panel, so
        // renaming that object would leave its font unrefreshed.
        if (GameObject* guide = panelGameGuide->Find("TextGuide")) {
            Handle<Text> text(guide->GetComponent<Text>());
            Refresh(text, fontA, nullptr);
        }
    }
}

// One button steps through the states: 0 to 1 starts, 1 to 2 pauses, 2 to 1 resumes. State and
// icon colour change only when the hook reports success, so an unset hook or a refusal leaves both
// as they were. Getting back to 0 takes ButtonStopRecord or a successful share.
void PageMainGame::ButtonRecord() {
    PlayButtonSound();
    auto tint = [this](const Color& color) {
        if (imgRecordIcon) imgRecordIcon->color = color;
    };
    if (statusRecord == 0) {
        if (hooks().startRecording && hooks().startRecording()) {
            statusRecord = 1;
            tint(colorRecordStart);
            // The menu's share button was set at the last reset, before there was this video.
            Modules::SetStatusButShareVideo(butShareVideo.Get());
        }
    } else if (statusRecord == 1) {
        if (hooks().pauseRecording && hooks().pauseRecording()) {
            statusRecord = 2;
            // A paused recording has the same icon colour as a stopped one; only statusRecord
            // tells them apart.
            tint(colorRecordStop);
        }
    } else if (hooks().resumeRecording && hooks().resumeRecording()) {
        statusRecord = 1;
        tint(colorRecordStart);
    }
}

void PageMainGame::ButtonStopRecord() {
    if (hooks().stopRecording && hooks().stopRecording()) {
        statusRecord = 0;
        if (imgRecordIcon) imgRecordIcon->color = colorRecordStop;
    }
}

void PageMainGame::ButtonShareVideoClick() {
    PlayButtonSound();
    ButtonUploadVideo(butShareVideo.Get());
}

// Availability is asked through the hooks of Modules, the sharing itself through the page's own
// hooks. Without a video the given button is disabled, and a null button is accepted. The record
// state returns to 0 only when the share succeeds.
void PageMainGame::ButtonUploadVideo(GameObject* button) {
    const bool available = Modules::hooks().videoAvailable && Modules::hooks().videoAvailable();
    if (!available) {
        if (auto* status = button ? button->GetComponent<ButtonStatus>() : nullptr) status->Disable();
        return;
    }
    if (hooks().shareVideo && hooks().shareVideo()) {
        statusRecord = 0;
        if (imgRecordIcon) imgRecordIcon->color = colorRecordStop;
    }
}

}  // namespace tb
