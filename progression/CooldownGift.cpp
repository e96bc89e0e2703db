/*
 * Runs a gift countdown from a saved time stamp and offers a rewarded video once it ends.
 * ShowMessageBox starts a one-second timer on UpdateTime, which sets allowClick, and
 * ButtonViewAdsClick obeys that flag. The derived classes supply the stamp, the texts and what is
 * lost on forfeit.
 */
#include "progression/CooldownGift.h"

#include "flow/DialogSupport.h"
#include "flow/PageMainGame.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "state/Modules.h"

namespace tb {

void CooldownGift::ShowMessageBox() {
    openedFrame_ = engine().time.frameCount;
    const Gift g = gift();
    dialog::SetCaption(textTitle, *g.title);
    dialog::SetCaption(textInfo, *g.info, dialog::FontSet::b);
    dialog::SetCaption(textStatus, OpeningStatus());
    // Cancelling first keeps a reopened dialog from running two timers. The direct call fills in
    // the status now, as the timer first fires a second later.
    CancelInvoke("UpdateTime");
    UpdateTime();
    InvokeRepeating("UpdateTime", 1, 1);
}

void CooldownGift::UpdateTime() {
    const Gift g = gift();
    const double elapsed =
        DateTime::NowSeconds() - static_cast<double>(Modules::LoadOldDateTime(g.stamp).SecondsSinceEpoch());
    // With a limit of 86400 seconds, an elapsed time of -90000 forfeits, while -3600 just restarts
    // the waiting.
    if (elapsed < -static_cast<double>(kTamperSeconds)) {
        Log::Warning(std::string("The device clock reads earlier than the last gift (\"") + g.stamp +
                     "\"); the gift's goods are forfeited");
        Forfeit();
        if (textNumMenu) textNumMenu->text = "0";
        Modules::SaveNewDateTime(g.stamp);
        ButtonCloseClick();
        return;
    }
    if (elapsed < 0) Modules::SaveNewDateTime(g.stamp);
    // With a cooldown of 15, 6 seconds give 0.4 and 15 give 1. A cooldown of zero or less is ready
    // at once, and a negative elapsed time counts as 0.
    const double f = secondsCooldown <= 0 ? 1.0 : std::max(elapsed, 0.0) / secondsCooldown;
    allowClick = f >= 1;
    dialog::SetCaption(textStatus, allowClick ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait);
    SetProgress(allowClick ? 1.0f : static_cast<float>(f));
}

void CooldownGift::ButtonViewAdsClick() {
    dialog::PlayButtonSound();
    if (!allowClick) return;
    const Gift g = gift();
    Modules::SaveNewDateTime(g.stamp);
    // Set before the request, because the static CallReward learns nothing but whether the video
    // was completed.
    Modules::itemBonusViewAds = g.item;
    // Back to waiting at once, so that a second press in the same second asks for no second video.
    UpdateTime();
    if (auto& request = PageMainGame::hooks().requestRewardBasedVideo) {
        request(true, &CooldownGift::CallReward);
    } else {
        Log::Warning("CooldownGift: no advert service in this game; no rewarded video is shown");
    }
}

void CooldownGift::CallReward(bool completed) {
    if (completed) Modules::RewardKeysSkis();
}

void CooldownGift::ButtonCloseClick() {
    dialog::PlayButtonSound();
    CancelInvoke("UpdateTime");
    dialog::SetTrigger(messageBox ? messageBox.Get() : gameObject(), "TriClose");
}

void CooldownGift::Update() {
    // The running timer doubles as the sign that the dialog is open.
    if (IsInvoking("UpdateTime") && dialog::BackKeyDown(*gameObject(), openedFrame_)) ButtonCloseClick();
}

// ---- Hoverboards

CooldownGift::Gift CooldownSkis::gift() const {
    return {"GetSkis", "Skis", &AllLanguages::menuGetHoverboard, &AllLanguages::menuNoteHoverboard};
}

const TextList& CooldownSkis::OpeningStatus() const {
    // Judges by the fill left from the last clock reading; UpdateTime replaces this status moments
    // later.
    return runProgress && runProgress->fillAmount >= 1 ? AllLanguages::menuClickView
                                                       : AllLanguages::menuPleaseWait;
}

void CooldownSkis::SetProgress(float fill) {
    if (runProgress) runProgress->fillAmount = fill;
}

void CooldownSkis::Forfeit() {
    Modules::totalSkis = 0;
    Modules::SaveSkis();
}

void CooldownSkis::Describe(TypeDescriber<CooldownSkis>& d) {
    DescribeCommon(d);
    d.Field("runProgress", &CooldownSkis::runProgress);
}

TB_COMPONENT(CooldownSkis)

// ---- Keys

CooldownGift::Gift CooldownKey::gift() const {
    return {"GetKey", "Key", &AllLanguages::menuGetKeys, &AllLanguages::menuNoteKeys};
}

const TextList& CooldownKey::OpeningStatus() const { return AllLanguages::menuPleaseWait; }

void CooldownKey::Forfeit() {
    Modules::totalKey = 0;
    Modules::SaveKey();
}

void CooldownKey::Describe(TypeDescriber<CooldownKey>& d) { DescribeCommon(d); }

TB_COMPONENT(CooldownKey)

}  // namespace tb
