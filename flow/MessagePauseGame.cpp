/*
 * Freezes game time behind the pause box and leaves it by one of two ways. Closing hands the
 * frozen game to the count-down dialog, while going home restores the time scale here and resets
 * the main page. ShowMessageBox has to run at each opening, because it rearms the close button and
 * notes the frame that Update passes on with the back-key test.
 */
#include "flow/MessagePauseGame.h"

#include "flow/DialogSupport.h"
#include "flow/MessageTimeCount.h"
#include "flow/PageMainGame.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/time/Time.h"
#include "state/Modules.h"

namespace tb {

void MessagePauseGame::ShowMessageBox() {
    Modules::SetStatusButShareVideo(butShareVideo.Get());
    UpdateLanguages();
    Time::SetTimeScale(0);
    resuming_ = false;
    openedFrame_ = engine().time.frameCount;
}

void MessagePauseGame::UpdateLanguages() {
    dialog::SetCaption(textSetting, AllLanguages::playSetting);
    dialog::SetCaption(textGoHome, AllLanguages::playGoHome);
    dialog::SetCaption(textButUpVideo, AllLanguages::menuUpVideo);
}

void MessagePauseGame::Update() {
    if (dialog::BackKeyDown(*gameObject(), openedFrame_)) ButtonCloseClick();
}

void MessagePauseGame::ButtonCloseClick() {
    // StartCount makes a new digit at each call, so a second press let through here would leave
    // two of them counting at once.
    if (resuming_) return;
    resuming_ = true;
    dialog::SetTrigger(gameObject(), "TriClose");
    if (GameObject* count = countTimeResume.Get()) {
        count->SetActive(true);
        if (auto* timeCount = count->GetComponent<MessageTimeCount>()) {
            // Set before StartCount, which copies this template as soon as it is called.
            timeCount->effectTimeShow = effectCount;
            timeCount->StartCount();
        }
    } else {
        // Without the count-down nothing would ever give the time back.
        Log::Error("MessagePauseGame: no count-down dialog; the game resumes at once");
        Time::SetTimeScale(1);
    }
    dialog::PlayButtonSound();
}

void MessagePauseGame::ButtonHomeClick() {
    Modules::CheckShowAds();
    // This way out skips the count-down, so the time scale has to be put back here.
    Time::SetTimeScale(1);
    dialog::BookRunForMenu();
    gameObject()->SetActive(false);
    // ResetGame ends in CheckTapNow, which would start a new run at once if this flag were still
    // set.
    Modules::autoTapPlay = false;
    if (PageMainGame* page = PageMainGame::Current()) page->ResetGame();
    dialog::PlayButtonSound();
}

void MessagePauseGame::ButtonShareVideoClick() {
    dialog::PlayButtonSound();
    if (PageMainGame* page = PageMainGame::Current()) page->ButtonUploadVideo(butShareVideo.Get());
}

void MessagePauseGame::Describe(TypeDescriber<MessagePauseGame>& d) {
    using M = MessagePauseGame;
    d.Field("countTimeResume", &M::countTimeResume)
        .Field("effectCount", &M::effectCount)
        .Field("butShareVideo", &M::butShareVideo)
        .Field("textSetting", &M::textSetting)
        .Field("textGoHome", &M::textGoHome)
        .Field("textButUpVideo", &M::textButUpVideo);
    // The strings are the names for calls by name; a renamed method needs its string and its
    // callers changed together.
    d.Operation("ShowMessageBox", &M::ShowMessageBox)
        .Operation("UpdateLanguages", &M::UpdateLanguages)
        .Operation("ButtonCloseClick", &M::ButtonCloseClick)
        .Operation("ButtonHomeClick", &M::ButtonHomeClick)
        .Operation("ButtonShareVideoClick", &M::ButtonShareVideoClick);
}

TB_COMPONENT(MessagePauseGame)

}  // namespace tb
