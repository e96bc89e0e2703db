// The main page's input: the gestures of the full-screen input area, the back key and the desktop
// keys, and the per-frame work (the start animation).

#include "flow/MessageSaveNotice.h"
#include "flow/PageMainGame.h"
#include "flow/PageMainGameCalls.h"
#include "platform/ads/HouseAdView.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UISystem.h"
#include "run/HeroController.h"
#include "state/Modules.h"

namespace tb {
namespace {

constexpr float kDoubleTapWindow = 0.25f;

Vec2 ScreenSize(const Engine& engine) {
    return {static_cast<float>(engine.screen.width), static_cast<float>(engine.screen.height)};
}

const PointerEventData* CurrentPointer(const Engine& engine) {
    const UISystem* ui = UISystem::Of(engine);
    const EventSystem* events = ui ? ui->eventSystem() : nullptr;
    return events ? events->currentPointer() : nullptr;
}

void UseSkis(GameObject* hero) {
    if (!hero) return;
    if (!page::CallOperation(hero, "UseSkis"))
        Log::Warning("PageMainGame: the hero cannot take the hoverboard yet");
}

void Send(HeroController& hero, SwipeDirection direction, bool checkMoreMove) {
    switch (direction) {
        case SwipeDirection::left:
            hero.MoveLeft(checkMoreMove);
            break;
        case SwipeDirection::right:
            hero.MoveRight(checkMoreMove);
            break;
        case SwipeDirection::up:
            hero.MoveUp(checkMoreMove);
            break;
        case SwipeDirection::down:
            hero.MoveDown(checkMoreMove);
            break;
        case SwipeDirection::none:
            break;
    }
}

}  // namespace

void PageMainGame::InputButtonDown() {
    if (const PointerEventData* p = CurrentPointer(engine())) TouchDown(p->position);
}

void PageMainGame::InputButtonStay() {
    if (const PointerEventData* p = CurrentPointer(engine())) TouchHeld(p->position);
}

void PageMainGame::InputButtonUp() { TouchUp(); }

void PageMainGame::TouchDown(Vec2 position) {
    if (gestures.Down(position, ScreenSize(engine()))) {
        UseSkis(Modules::mainCharacter.Get());
        return;
    }
    // Only the latest single tap has a window; an older tap's reset must not cut it short.
    CancelInvoke("ResetDoubleTap");
    Invoke("ResetDoubleTap", kDoubleTapWindow);
}

void PageMainGame::TouchHeld(Vec2 position) {
    SwipeCommand command =
        gestures.Held(position, ScreenSize(engine()), {minSwipeDistX, minSwipeDistY}, Modules::KTCScenes);
    if (command.direction == SwipeDirection::none) return;
    // The hero ignores commands outside play itself.
    if (HeroController* hero = Hero()) Send(*hero, command.direction, command.checkMoreMove);
}

void PageMainGame::TouchUp() { gestures.Up(); }

void PageMainGame::Update() {
    if (engine().time.timeScale == 0) {
        TouchUp();
        return;
    }
    if (mesAniStart) RunStartAnimation(Time::deltaTime());
    ShowSaveNotice();
    ReadBackKey();
    ReadKeys();
}

void PageMainGame::ReadBackKey() {
    if (!engine().input().GetKeyDown(Key::back) || AnyDialogOpen() || HouseAdView::FullScreenShown(engine()))
        return;
    if (Modules::statusGame == StatusGame::play) {
        ButtonPauseGameClick();
    } else if (Modules::statusGame == StatusGame::menu && containMainGame &&
               containMainGame->activeInHierarchy()) {
        // Another page in front of the menu answers the back key itself.
        ButtonSettingClick();
    }
}

void PageMainGame::ReadKeys() {
    // The desktop keys are swipes of their own, each as if a new finger made it.
    const InputState& input = engine().input();
    HeroController* hero = Hero();
    if (!hero) return;
    if (input.GetActionDown(InputAction::moveLeft)) Send(*hero, SwipeDirection::left, true);
    if (input.GetActionDown(InputAction::moveRight)) Send(*hero, SwipeDirection::right, true);
    if (input.GetActionDown(InputAction::moveUp)) Send(*hero, SwipeDirection::up, true);
    if (input.GetActionDown(InputAction::moveDown)) Send(*hero, SwipeDirection::down, true);
    if (input.GetActionDown(InputAction::useHoverboard)) UseSkis(hero->gameObject());
}

void PageMainGame::ShowSaveNotice() {
    // Only in front of the menu: a run is not interrupted for it, and a dialog the player is
    // answering is not covered.
    if (!saveNoticeBox || Modules::statusGame != StatusGame::menu || mesAniStart || AnyDialogOpen() ||
        !containUIMenu || !containUIMenu->activeInHierarchy())
        return;
    if (auto* notice = saveNoticeBox->GetComponent<MessageSaveNotice>()) notice->ShowIfPending();
}

bool PageMainGame::AnyDialogOpen() const {
    for (const Handle<GameObject>* dialog :
         {&mesSetting, &mesPauseGame, &mesSaveMeBox, &mesNotEnoughKey, &getSkisBox, &getKeysBox, &missionsBox,
          &challengeBox, &listLanguageBox, &mesCountTime, &rateBox, &shareFBBox, &inviteFBBox, &networkBox,
          &roomBox, &findOpponentsBox, &bonusFirstBox, &resultOnlineBox, &saveNoticeBox}) {
        if (*dialog && (*dialog)->activeSelf()) return true;
    }
    return false;
}

}  // namespace tb
