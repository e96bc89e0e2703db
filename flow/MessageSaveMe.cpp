/*
 * Runs the revival offer as a counter of physics steps. StartShowMessage fills the labels, resets
 * the counter and sets mesShow; FixedUpdate then empties the ring until the time is up. The flag
 * mesShow is the gate for the timer and for both answers, and whichever comes first clears it.
 * Running out of time and pressing outside share EndRun.
 */
#include "flow/MessageSaveMe.h"

#include <algorithm>
#include <string>

#include "flow/DialogSupport.h"
#include "flow/PageMainGame.h"
#include "state/Modules.h"

namespace tb {

long long MessageSaveMe::Price(int revivals) {
    // Past 62 revivals the price no longer fits; nobody owns that many keys anyway.
    return 1LL << std::clamp(revivals, 0, 62);
}

void MessageSaveMe::StartShowMessage() {
    Modules::SetStatusButShareVideo(butShareVideo.Get());
    dialog::SetCaption(textSaveMe, AllLanguages::playSaveMe);
    dialog::SetCaption(textButUpVideo, AllLanguages::menuUpVideo);
    dialog::SetFont(totalTextKey);
    if (totalTextKey) totalTextKey->text = std::to_string(Modules::totalKey);
    if (textKey) textKey->text = std::to_string(Price(Modules::timeSaveMe));
    if (iconCooldown) iconCooldown->fillAmount = 1;
    // FixedUpdate adds one per call, so the seconds are converted to that unit first.
    totalTime = Modules::SecondsToTimePerFrame(timeCooldown);
    tunTime = 0;
    mesShow = true;
}

void MessageSaveMe::FixedUpdate() {
    if (!mesShow) return;
    // Tested before counting: with a totalTime of 150, call 150 empties the ring and call 151 ends
    // the run.
    if (tunTime >= totalTime) {
        EndRun();
        return;
    }
    tunTime += 1;
    // With 30 of 150 steps gone the ring is 0.8 full.
    const float fill =
        totalTime > 0 ? 1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime) : 0.0f;
    if (iconCooldown) iconCooldown->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

void MessageSaveMe::ButtonSaveMeClick() {
    // The second test refuses a press in the short time when the ring is already empty but EndRun
    // has not run yet.
    if (!mesShow || tunTime >= totalTime) return;
    dialog::PlayButtonSound();
    if (!Modules::HandleReborn()) {
        if (GameObject* buyKeys = Modules::mesNotEnoughKey.Get()) {
            buyKeys->SetActive(true);
            dialog::SetTrigger(buyKeys, "TriOpen");
            CallByName(buyKeys, "MessageBuyKeys", "StartShowMessage");
        }
    }
    dialog::SetTrigger(gameObject(), "TriClose");
    tunTime = 0;
    // This also stops FixedUpdate, which would otherwise run the time out and end the revived run.
    mesShow = false;
}

void MessageSaveMe::PanelOutsideClick() {
    if (!mesShow) return;
    EndRun();
}

void MessageSaveMe::EndRun() {
    // Cleared before the run is ended, so that neither the timer nor another press can end it
    // twice.
    mesShow = false;
    if (Modules::bonusFirst < 1)
        Modules::ShowBonusFirst();
    else
        Modules::HandleGameOver();
    gameObject()->SetActive(false);
}

void MessageSaveMe::ButtonShareVideoClick() {
    dialog::PlayButtonSound();
    if (PageMainGame* page = PageMainGame::Current()) page->ButtonUploadVideo(butShareVideo.Get());
}

void MessageSaveMe::Describe(TypeDescriber<MessageSaveMe>& d) {
    using M = MessageSaveMe;
    d.Field("iconCooldown", &M::iconCooldown)
        .Field("textKey", &M::textKey)
        .Field("totalTextKey", &M::totalTextKey)
        .Field("timeCooldown", &M::timeCooldown)
        .Field("mesShow", &M::mesShow)
        .Field("totalTime", &M::totalTime)
        .Field("tunTime", &M::tunTime)
        .Field("butShareVideo", &M::butShareVideo)
        .Field("textSaveMe", &M::textSaveMe)
        .Field("textButUpVideo", &M::textButUpVideo);
    d.Operation("StartShowMessage", &M::StartShowMessage)
        .Operation("ButtonSaveMeClick", &M::ButtonSaveMeClick)
        .Operation("PanelOutsideClick", &M::PanelOutsideClick)
        .Operation("ButtonShareVideoClick", &M::ButtonShareVideoClick);
}

TB_COMPONENT(MessageSaveMe)

}  // namespace tb
