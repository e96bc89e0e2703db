/*
 * Presents a new best score, moves a copy of the chosen hero into place and sends the player on.
 * CallStart has to run at each opening: it starts the score effect and replaces the last model.
 * Update then moves the model and watches the back key, which takes the same way out as a tap.
 */
#include "flow/PageHighScore.h"

#include "flow/DialogSupport.h"
#include "flow/EffectUpScore.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/time/Time.h"
#include "run/HeroController.h"
#include "state/Modules.h"

namespace tb {
namespace {

// The page component on the child "MainCamera" of a page root.
bool CallPage(const Handle<GameObject>& root, const char* typeName) {
    GameObject* camera = root ? root->Find("MainCamera") : nullptr;
    // TapToContinue does not use the result, so the warning is the only trace of a page that could
    // not be started.
    if (CallByName(camera, typeName, "CallStart")) return true;
    Log::Warning(std::string("PageHighScore: no ") + typeName + " in this scene yet");
    return false;
}

}  // namespace

void PageHighScore::CallStart() {
    openedFrame_ = engine().time.frameCount;
    ChangeAllLanguage();
    if (EffectUpScore* effect = textHighScore ? textHighScore->GetComponent<EffectUpScore>() : nullptr) {
        effect->StartEffect(Modules::totalScore);
    }
    if (GameObject* old = myHero.Get()) {
        // The shadow is removed through the model's own component, so this has to come before the
        // model is destroyed.
        CallByName(old, "ShadowFixed", "RemoveShadow");
        engine().Destroy(old);
        // Cleared because CreateHero may find no template, and Update must then have no model to
        // move.
        myHero = nullptr;
    }
    CreateHero();
}

void PageHighScore::CreateHero() {
    for (const Handle<GameObject>& candidate : Modules::listHeroUse) {
        const HeroController* controller = candidate ? candidate->GetComponent<HeroController>() : nullptr;
        // The first template with the chosen code is used and the search ends there. Without a
        // match the page simply has no model; unknown codes are normally replaced earlier by
        // PageMainGame::CreateCharacters.
        if (!controller || controller->idHero != Modules::codeHeroUse) continue;
        GameObject* copy = engine().Instantiate(*candidate, pointBeginHero, Quat::Euler(angleBeginHero));
        if (!copy) return;
        // Parented after it is placed, since pointBeginHero is a world position and not one inside
        // the page.
        copy->SetParent(Modules::containHighScore.Get(), true);
        myHero = copy;
        if (auto* hero = copy->GetComponent<HeroController>()) {
            hero->SetupShowMenu(1);
            hero->CallAniMenu(hero->aniRunNormal, 1, true);
        }
        return;
    }
}

void PageHighScore::Update() {
    if (GameObject* hero = myHero.Get()) {
        Transform& t = hero->transform();
        const Vec3 to = pointShowHero - t.position();
        const float distance = to.Length();
        const float step = speedMove * Time::deltaTime();
        // At speed 3 and a frame of 0.02 s the step is 0.06, so a model 2 units away covers 0.03
        // of the way. Within one step it lands exactly on the target, which prevents overshooting
        // and a division by zero.
        t.SetPosition(distance <= step || distance <= 0 ? pointShowHero
                                                        : t.position() + to * (step / distance));
    }
    if (dialog::BackKeyDown(*gameObject(), openedFrame_)) TapToContinue();
}

void PageHighScore::TapToContinue() {
    dialog::PlayButtonSound();
    if (Modules::totalMysteryBox >= 1) {
        // Left in Modules before the box page is started, so that the page can find it from its
        // first call.
        Modules::nextPageOpenBox = "ShowAchievement";
        if (GameObject* box = Modules::containOpenBox.Get()) box->SetActive(true);
        if (GameObject* page = Modules::containHighScore.Get()) page->SetActive(false);
        CallPage(Modules::containOpenBox, "PageOpenMysteryBox");
    } else {
        // The next page is switched on before its component is called, and this one is switched
        // off in between.
        if (GameObject* top = Modules::containAchievement.Get()) top->SetActive(true);
        if (GameObject* page = Modules::containHighScore.Get()) page->SetActive(false);
        CallPage(Modules::containAchievement, "PageAchievement");
    }
}

void PageHighScore::ChangeAllLanguage() {
    dialog::SetCaption(textTitleHighScore, AllLanguages::otherNewHighScore);
    dialog::SetCaption(textTapToContinue, AllLanguages::otherTapContinue);
}

void PageHighScore::Describe(TypeDescriber<PageHighScore>& d) {
    using P = PageHighScore;
    d.Field("textHighScore", &P::textHighScore)
        .Field("pointBeginHero", &P::pointBeginHero)
        .Field("pointShowHero", &P::pointShowHero)
        .Field("angleBeginHero", &P::angleBeginHero)
        .Field("speedMove", &P::speedMove)
        .Field("myHero", &P::myHero)
        .Field("textTitleHighScore", &P::textTitleHighScore)
        .Field("textTapToContinue", &P::textTapToContinue);
    // CallStart is the name CallPage uses for other pages, so this page can be opened by name in
    // the same way.
    d.Operation("CallStart", &P::CallStart)
        .Operation("TapToContinue", &P::TapToContinue)
        .Operation("ChangeAllLanguage", &P::ChangeAllLanguage);
}

TB_COMPONENT(PageHighScore)

}  // namespace tb
