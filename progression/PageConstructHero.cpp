/*
 * Runs the shop page for heroes and boards: a strip of thumbnails, a large preview, and a button
 * that buys or selects. Browsing changes codeHeroChoose and codeSkisChoose, while BuyOrSelect
 * alone copies a choice into the codes in use. Opening a tab restarts its strip, which FixedUpdate
 * fills one template per step, and loads the preview. LateUpdate then keeps the 3D thumbnails
 * aligned with their buttons. CallStart has to run first, since it sets the choices and builds the
 * hero that the board tab reuses.
 */
#include "progression/PageConstructHero.h"

#include <algorithm>

#include "flow/DialogSupport.h"
#include "flow/EffectUpScore.h"
#include "flow/PageMainGame.h"
#include "flow/PageMainGameCalls.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Rounding.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "progression/ChangeImageClick.h"
#include "progression/RotateZModels.h"
#include "run/HeroController.h"
#include "run/SkisController.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"

namespace tb {

namespace {

constexpr Vec3 kHeroAngle{0, 180, 0};
constexpr Vec3 kHeroOnBoardAngle{20, 180, 0};
constexpr Vec3 kBoardThumAngle{50, -215, -10};

// Gives the first template with this code, or null. Empty handles and objects without a
// HeroController are passed over, so callers may use that component on the result unchecked. The
// index is written on a match and otherwise left alone.
GameObject* HeroTemplate(const std::string& code, int* index = nullptr) {
    for (size_t i = 0; i < Modules::listHeroUse.size(); ++i) {
        const GameObject* candidate = Modules::listHeroUse[i].Get();
        const HeroController* hero = candidate ? candidate->GetComponent<HeroController>() : nullptr;
        if (hero && hero->idHero == code) {
            if (index) *index = static_cast<int>(i);
            return Modules::listHeroUse[i].Get();
        }
    }
    return nullptr;
}

// Follows the same rules as HeroTemplate: a non-null result has a SkisController, which
// LoadSkisChoose and BuyOrSelect dereference without a test.
GameObject* BoardTemplate(const std::string& code, int* index = nullptr) {
    for (size_t i = 0; i < Modules::listSkisUse.size(); ++i) {
        const GameObject* candidate = Modules::listSkisUse[i].Get();
        const SkisController* board = candidate ? candidate->GetComponent<SkisController>() : nullptr;
        if (board && board->idSkis == code) {
            if (index) *index = static_cast<int>(i);
            return Modules::listSkisUse[i].Get();
        }
    }
    return nullptr;
}

bool Owned(const std::vector<std::string>& owned, const std::string& code) {
    return std::find(owned.begin(), owned.end(), code) != owned.end();
}

// The clamp makes a language index of -1 read the first entry and one past the end read the last,
// so the reference stays within the list.
const std::string& Current(const TextList& strings) {
    return strings[static_cast<size_t>(std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1))];
}

std::string CardText(const std::vector<TextList>& cards, int index) {
    // A template may carry a note number with no card; with 5 cards, -1 and 5 both give an empty
    // text.
    if (index < 0 || index >= static_cast<int>(cards.size())) return "";
    return Current(cards[static_cast<size_t>(index)]);
}

// Prices are whole coins; a template's negative price must not pay the buyer.
int Price(float cost) { return std::max(0, RoundToInt(cost)); }

void ShowBadge(const Handle<Image>& image, const Sprite& icon) {
    if (!image) return;
    image->sprite = icon;
    // An item without a badge picture is made transparent instead of being deactivated, so the
    // image object stays ready for the next item.
    image->color.a = icon.hasPicture() ? 1.0f : 0.0f;
}

// A board shown on the page is a picture: its field must not pull coins of a run.
void QuietBoards(GameObject* model) {
    for (Component* c : model->GetComponentsInChildren<Component>(true)) {
        if (c->type().name == "MagnetController") c->SetEnabled(false);
    }
}

std::string Whole(int value) { return std::to_string(value); }

}  // namespace

// The pieces of one tab that buying or selecting works on.
struct PageConstructHero::Tab {
    // Chooses the template list and the cost field. The references that follow bind to page
    // members and Modules state, so BuyOrSelect writes straight into them; a Tab is built for one
    // call and not kept.
    bool hero;
    std::string& choose;
    std::vector<std::string>& owned;
    std::string& use;
    Handle<Text>& caption;
    bool& showError;
    // Passed to Invoke, so it must match an operation name in Describe. That operation also has to
    // clear showError, or the buy button stays blocked.
    const char* resetOperation;
    void (*saveOwned)();
    void (*saveUse)();
};

void PageConstructHero::CallStart() {
    openedFrame_ = engine().time.frameCount;
    ChangeAllLanguage();
    if (textValueHero) colorOriginButBuyHero = textValueHero->color;
    if (textValueSkis) colorOriginButBuySkis = textValueSkis->color;
    if (textKey) textKey->text = Whole(Modules::totalKey);
    if (textCoin) textCoin->text = Whole(Modules::totalCoin);
    // Both choices start at what is in use, and must be set before the hero tab opens below,
    // because its strip and preview read them.
    codeHeroChoose = Modules::codeHeroUse;
    codeSkisChoose = Modules::codeSkisUse;
    if (EffectUpScore* effect = textHighScore ? textHighScore->GetComponent<EffectUpScore>() : nullptr) {
        effect->StartEffect(Modules::totalScore);
    }
    // Opens the hero tab without the click sound, since no button was pressed.
    ButtonBuyHeroClick(false);
}

void PageConstructHero::ChangeAllLanguage() {
    using dialog::FontSet;
    dialog::SetCaption(textPlay, AllLanguages::menuPlay);
    dialog::SetCaption(textCharactersA, AllLanguages::heroCharacters);
    dialog::SetCaption(textCharactersB, AllLanguages::heroCharacters);
    dialog::SetCaption(textHoverboardA, AllLanguages::heroHoverboard);
    dialog::SetCaption(textHoverboardB, AllLanguages::heroHoverboard);
    // These four labels get a font but no text here; LoadHeroChoose and LoadSkisChoose write their
    // text for the chosen item.
    dialog::SetFont(textNoteHero, FontSet::b);
    dialog::SetFont(textNoteSkis, FontSet::b);
    dialog::SetFont(textValueHero);
    dialog::SetFont(textValueSkis);
}

// Rebuilds the preview as well as the strip, because the board tab moves the shown hero, mounts a
// board on it and hides some of its parts. A new copy undoes all of that.
void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
    if (playAudio) dialog::PlayButtonSound();
    page::SetShown(panelBuyHero, true);
    page::SetShown(panelBuySkis, false);
    LoadListHero();
    LoadHeroChoose();
}

// Does not create a hero: LoadSkisChoose poses the one left by the hero tab on the chosen board.
void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
    if (playAudio) dialog::PlayButtonSound();
    page::SetShown(panelBuySkis, true);
    page::SetShown(panelBuyHero, false);
    LoadListSkis();
    LoadSkisChoose();
}

void PageConstructHero::LoadListHero() {
    // At once, not at the end of the frame: the strip starts filling in this frame's steps.
    if (contentHero) {
        while (GameObject* old = contentHero->gameObject()->child(0)) engine().DestroyImmediate(old);
    }
    // FixedUpdate does the filling from here. Reopening a tab while its strip is still filling is
    // fine, as the buttons are gone and the count restarts at 0.
    mesLoadListHero = true;
    runLoadListHero = 0;
    indexChooseHero = 0;  // until the strip finds the chosen item; a code no longer sold scrolls home
}

void PageConstructHero::LoadListSkis() {
    // The loop takes child 0 until none is left, so it needs a destroy that detaches at once; a
    // deferred one would never end it.
    if (contentSkis) {
        while (GameObject* old = contentSkis->gameObject()->child(0)) engine().DestroyImmediate(old);
    }
    mesLoadListSkis = true;
    runLoadListSkis = 0;
    indexChooseSkis = 0;
}

// Creating one thumbnail per step spreads the cost of instantiating models. A list of 12 takes 12
// steps and a 13th that sets the scroll position.
void PageConstructHero::FixedUpdate() {
    if (mesLoadListHero) AddThumbnail(true);
    if (mesLoadListSkis) AddThumbnail(false);
}

// Does one step for one tab: either adds the thumbnail for entry k or, past the end, stops the
// filling and scrolls to the chosen item.
void PageConstructHero::AddThumbnail(bool hero) {
    const auto& list = hero ? Modules::listHeroUse : Modules::listSkisUse;
    int& k = hero ? runLoadListHero : runLoadListSkis;
    Handle<RectTransform>& content = hero ? contentHero : contentSkis;
    const Handle<GameObject>& itemTemp = hero ? itemTempHero : itemTempSkis;
    const std::string& choose = hero ? codeHeroChoose : codeSkisChoose;
    // Missing content or a missing button template ends the filling too, rather than retrying on
    // each step.
    if (k >= static_cast<int>(list.size()) || !content || !itemTemp) {
        (hero ? mesLoadListHero : mesLoadListSkis) = false;
        const auto& scroll = hero ? valueScrollHero : valueScrollSkis;
        const int index = hero ? indexChooseHero : indexChooseSkis;
        // valueScrollHero and valueScrollSkis hold one x position per list index. A chosen item
        // beyond the end of that list leaves the strip where it is.
        if (content && index >= 0 && index < static_cast<int>(scroll.size())) {
            content->anchoredPosition.x = scroll[static_cast<size_t>(index)];
        }
        return;
    }
    const GameObject* proto = list[static_cast<size_t>(k)].Get();
    // Advanced before the early returns, so an empty or failing entry is skipped instead of being
    // tried again forever. From here on the current entry is k - 1.
    ++k;
    if (!proto) return;
    GameObject* button = engine().Instantiate(*itemTemp, content->gameObject());
    auto* click = button ? button->GetComponent<ChangeImageClick>() : nullptr;
    if (!click) return;

    const Vec3 point = hero ? pointShowThumHero : pointShowThumSkis;
    GameObject* model = engine().Instantiate(*proto, point, Quat::Identity(), nullptr);
    if (!model) return;
    model->transform().SetLocalScale(hero ? scaleShowThumHero : scaleShowThumSkis);
    Sprite icon;
    if (hero) {
        auto* controller = model->GetComponent<HeroController>();
        model->transform().SetLocalEulerAngles(kHeroAngle);
        if (controller) {
            // ChangeImageClick sends this code to the page on a press, and CloseOthers compares it
            // to find the buttons to close.
            click->codeObject = controller->idHero;
            icon = controller->iconSale;
            controller->SetupShowMenu(2);
            controller->CallAniMenu(controller->aniIdleMenu, 1, true);
        }
    } else {
        QuietBoards(model);
        model->transform().SetLocalEulerAngles(kBoardThumAngle);
        // The spinner lets SetLook turn the board while its button is active. Its origin angle is
        // read after the pose is set, so that it holds the tilted thumbnail pose.
        auto* spinner = model->AddComponent<RotateZModels>();
        spinner->originAngle = model->transform().localEulerAngles();
        if (auto* board = model->GetComponent<SkisController>()) {
            click->codeObject = board->idSkis;
            icon = board->iconSale;
        }
    }
    if (GameObject* badge = button->child(0)) {
        Handle<Image> image = badge->GetComponent<Image>();
        ShowBadge(image, icon);
    }
    // The model has to become child 1, after the badge, because SetLook and PlaceThumbnails find
    // it there. It is attached before the look is set, or OpenImageFront would find no spinner to
    // start.
    model->SetParent(button, false);
    if (click->codeObject == choose) {
        click->OpenImageFront();
        (hero ? indexChooseHero : indexChooseSkis) = k - 1;
    } else {
        click->CloseImageFront();
    }
}

// Replaces the large preview with a fresh copy of the chosen hero. The handle is cleared first, so
// an unknown code leaves no hero on show and the captions unchanged.
void PageConstructHero::LoadHeroChoose() {
    if (GameObject* old = heroChooseShow.Get()) engine().Destroy(old);
    heroChooseShow = nullptr;
    int index = 0;
    GameObject* proto = HeroTemplate(codeHeroChoose, &index);
    if (!proto) return;
    GameObject* copy = engine().Instantiate(*proto, pointShowHero, Quat::Identity(), nullptr);
    auto* hero = copy ? copy->GetComponent<HeroController>() : nullptr;
    if (!hero) return;
    Modules::SetLayer(copy, "KZP-Hero", true);
    copy->SetParent(Modules::containHeroConstruct.Get(), true);
    // Scale and angles are local, so they are set after the parenting and hold relative to the
    // container.
    copy->transform().SetLocalScale(scaleShowHero);
    copy->transform().SetLocalEulerAngles(kHeroAngle);
    hero->SetupShowMenu(2);
    hero->CallAniMenu(hero->aniIdleMenu, 1, true);
    heroChooseShow = copy;

    ShowBadge(iconHeroSale, hero->iconSale);
    if (textNoteHero) textNoteHero->text = CardText(AllLanguages::heroInfoHero, hero->noteHero);
    if (textValueHero) {
        // The price is the fallback: a cost of 499.6 shows 500 and -20 shows 0. Being in use takes
        // precedence over being owned, and either replaces the number.
        textValueHero->text = Whole(Price(hero->costHero));
        if (codeHeroChoose == Modules::codeHeroUse)
            textValueHero->text = Current(AllLanguages::heroSelected);
        else if (Owned(Modules::listHeroUnlock, codeHeroChoose))
            textValueHero->text = Current(AllLanguages::heroUnlocked);
        // ResetValueOriginHero restores this text. If another hero is picked while an error shows,
        // the pending reset thus brings back the caption of the new hero.
        valueOriginButBuyHero = textValueHero->text;
    }
    // The voices run parallel to Modules::listHeroUse, so the template index picks the clip. A
    // shorter list or an empty slot means the hero appears silently.
    if (index < static_cast<int>(audioHero.size()) && audioHero[static_cast<size_t>(index)]) {
        if (auto* voice = GetComponent<AudioSource>()) {
            voice->clip = audioHero[static_cast<size_t>(index)];
            voice->Play();
        }
    }
}

// An unknown code changes nothing. Without a shown hero the badge, note and price are still
// updated, and the posing and mounting are skipped.
void PageConstructHero::LoadSkisChoose() {
    GameObject* proto = BoardTemplate(codeSkisChoose);
    if (!proto) return;
    GameObject* shown = heroChooseShow.Get();
    auto* hero = shown ? shown->GetComponent<HeroController>() : nullptr;
    if (hero) {
        shown->SetParent(Modules::containHeroConstruct.Get(), true);
        shown->transform().SetPosition(pointShowSkis);
        shown->transform().SetLocalScale(scaleShowSkis);
        shown->transform().SetLocalEulerAngles(kHeroOnBoardAngle);
        hero->mySkis = proto;
        hero->SetupShowMenu(2);
        hero->CallAniMenu(hero->aniRunSkis, 1, true);
    }
    const auto* board = proto->GetComponent<SkisController>();
    ShowBadge(iconSkisSale, board->iconSale);
    if (hero) {
        // The previous board comes off before the new one is mounted, so trying several boards in
        // turn does not pile them up.
        Modules::RemoveModelUseItem(shown, "Skis");
        if (GameObject* mounted = Modules::SetModelUseItem(shown, hero->codeBody, proto, "Skis", true)) {
            QuietBoards(mounted);
        }
        // Set again because the mounted board joined the hero after LoadHeroChoose had set the
        // layer.
        Modules::SetLayer(shown, "KZP-Hero", true);
        for (const Handle<GameObject>& part : hero->listObjectHide) page::SetShown(part, false);
    }
    if (textNoteSkis) textNoteSkis->text = CardText(AllLanguages::heroInfoHoverboard, board->noteSkis);
    if (textValueSkis) {
        textValueSkis->text = Whole(Price(board->costSkis));
        if (codeSkisChoose == Modules::codeSkisUse)
            textValueSkis->text = Current(AllLanguages::heroSelected);
        else if (Owned(Modules::listSkisUnlock, codeSkisChoose))
            textValueSkis->text = Current(AllLanguages::heroUnlocked);
        valueOriginButBuySkis = textValueSkis->text;
    }
}

// Called by name from ChangeImageClick::ButtonClick, which lights the pressed button itself
// afterwards; here the page loads the preview and closes the rest.
void PageConstructHero::ButtonHeroClick(std::string codeHero) {
    dialog::PlayButtonSound();
    codeHeroChoose = codeHero;
    LoadHeroChoose();
    CloseOthers(contentHero, codeHero);
}

void PageConstructHero::ButtonSkisClick(std::string codeSkis) {
    dialog::PlayButtonSound();
    codeSkisChoose = codeSkis;
    LoadSkisChoose();
    CloseOthers(contentSkis, codeSkis);
}

void PageConstructHero::CloseOthers(const Handle<RectTransform>& content, const std::string& code) {
    if (!content) return;
    for (GameObject* button : content->gameObject()->children()) {
        auto* click = button->GetComponent<ChangeImageClick>();
        // Buttons with the chosen code are left alone, so pressing the active one again does not
        // stop its spin.
        if (click && click->codeObject != code) click->CloseImageFront();
    }
}

void PageConstructHero::ButtonCoinHeroClick() {
    // The values follow the field order of Tab; its two save functions share one type, so swapping
    // them would still compile.
    BuyOrSelect({true, codeHeroChoose, Modules::listHeroUnlock, Modules::codeHeroUse, textValueHero,
                 showErrorHero, "ResetValueOriginHero", &Modules::SaveListHeroUnlock,
                 &Modules::SaveBodyHero});
}

void PageConstructHero::ButtonCoinSkisClick() {
    BuyOrSelect({false, codeSkisChoose, Modules::listSkisUnlock, Modules::codeSkisUse, textValueSkis,
                 showErrorSkis, "ResetValueOriginSkis", &Modules::SaveListSkisUnlock,
                 &Modules::SaveSkisHero});
}

// Handles both uses of the button: an item not yet owned is paid for and then selected, and an
// owned one is selected at no cost.
void PageConstructHero::BuyOrSelect(const Tab& tab) {
    // Presses are ignored while the error shows, so a second reset is not queued and the message
    // stays for its full second.
    if (tab.showError) return;
    dialog::PlayButtonSound();
    // The price is the template's, never the caption's: a caption may read "NOT ENOUGH" or be
    // translated, and a code no template has is nothing to buy.
    GameObject* proto = tab.hero ? HeroTemplate(tab.choose) : BoardTemplate(tab.choose);
    if (!proto) return;
    const std::string& selected = Current(AllLanguages::heroSelected);
    if (!Owned(tab.owned, tab.choose)) {
        const int price = tab.hero ? Price(proto->GetComponent<HeroController>()->costHero)
                                   : Price(proto->GetComponent<SkisController>()->costSkis);
        // Exactly enough is accepted: 500 coins buy a price of 500 and leave 0, while 499 show the
        // error and change no saved data.
        if (price > Modules::totalCoin) {
            if (tab.caption) {
                tab.caption->text = Current(AllLanguages::heroNotEnough);
                tab.caption->color = colorError;
            }
            tab.showError = true;
            Invoke(tab.resetOperation, 1);
            return;
        }
        Modules::totalCoin -= price;
        Modules::SaveCoin();
        if (textCoin) textCoin->text = Whole(Modules::totalCoin);
        // Reached once per item, as the ownership test above skips this block afterwards; the list
        // therefore gains no duplicate here.
        tab.owned.push_back(tab.choose);
        tab.saveOwned();
    }
    // Both the label and its stored original take the new text, so a later reset does not bring
    // the old price back.
    if (tab.caption) tab.caption->text = selected;
    (tab.hero ? valueOriginButBuyHero : valueOriginButBuySkis) = selected;
    tab.use = tab.choose;
    tab.saveUse();
    // Leaving the page then rebuilds the menu with the new hero and board.
    Modules::statusGame = StatusGame::over;
}

void PageConstructHero::ResetValueOriginHero() {
    if (textValueHero) {
        textValueHero->text = valueOriginButBuyHero;
        textValueHero->color = colorOriginButBuyHero;
    }
    // Cleared even without a label; otherwise BuyOrSelect would refuse presses from then on.
    showErrorHero = false;
}

void PageConstructHero::ResetValueOriginSkis() {
    if (textValueSkis) {
        textValueSkis->text = valueOriginButBuySkis;
        textValueSkis->color = colorOriginButBuySkis;
    }
    showErrorSkis = false;
}

void PageConstructHero::LeavePage() {
    page::SetShown(Modules::containMainGame, true);
    page::SetShown(Modules::containHeroConstruct, false);
}

void PageConstructHero::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    // Set before the main page is called, so the flag is already in place when ResetGame or
    // CheckTapNow runs. ResetGame is chosen after a selection here, because BuyOrSelect sets the
    // status to over.
    Modules::autoTapPlay = true;
    LeavePage();
    if (PageMainGame* main = PageMainGame::Current()) {
        if (Modules::statusGame == StatusGame::over)
            main->ResetGame();
        else
            main->CheckTapNow();
    }
}

void PageConstructHero::ButtonGoHomeClick() {
    dialog::PlayButtonSound();
    LeavePage();
    if (PageMainGame* main = PageMainGame::Current()) {
        // Without a selection or a finished run there is nothing to rebuild, so the menu is just
        // shown again.
        if (Modules::statusGame == StatusGame::over) main->ResetGame();
    }
}

void PageConstructHero::ButtonRankClick() {
    dialog::PlayButtonSound();
    GameObject* ranks = Modules::containAchievement.Get();
    GameObject* camera = ranks ? ranks->Find("MainCamera") : nullptr;
    // Checked before anything is hidden, so a missing leaderboard leaves the player on this page
    // instead of on a blank one.
    if (!camera || !camera->GetComponent("PageAchievement")) {
        Log::Warning("PageConstructHero: the leaderboards page is not built yet");
        return;
    }
    ranks->SetActive(true);
    page::SetShown(Modules::containHeroConstruct, false);
    CallByName(camera, "PageAchievement", "CallStart");
}

void PageConstructHero::Update() {
    if (dialog::BackKeyDown(*gameObject(), openedFrame_)) ButtonGoHomeClick();
}

// Shrinks a label's font until its text fits the box, down to size 10. The last text and font are
// remembered, so the costly measuring is repeated after a change and not on each frame.
void PageConstructHero::FitToBox(Text* label, FittedLabel& fitted) {
    if (!label) return;
    // Zero means the size has not been read yet. It is taken once, before any shrinking, and each
    // fit starts from it, so a short note after a long one gets its full size back.
    if (fitted.baseSize == 0) fitted.baseSize = label->fontSize;
    const auto* box = label->GetComponent<RectTransform>();
    // Returns before the text is remembered, so the fit is tried again on the next frame.
    if (!box || box->rect.width <= 0) return;  // not laid out yet
    if (label->text == fitted.text && label->font == fitted.font) return;
    label->fontSize = fitted.baseSize;
    while (label->fontSize > 10 && label->PreferredHeight() > box->rect.height) --label->fontSize;
    fitted.text = label->text;
    fitted.font = label->font;
}

// Places the thumbnails of one tab per frame: heroes while their panel is active in the hierarchy,
// boards otherwise.
void PageConstructHero::LateUpdate() {
    FitToBox(textNoteHero.Get(), fitNoteHero_);
    FitToBox(textNoteSkis.Get(), fitNoteSkis_);
    const bool heroes = panelBuyHero && panelBuyHero->activeInHierarchy();
    if (heroes)
        PlaceThumbnails(contentHero, viewThumHero, pointShowThumHero);
    else
        PlaceThumbnails(contentSkis, viewThumSkis, pointShowThumSkis);
}

// Makes 3D models appear inside scrolling UI buttons. The camera's viewport is set to the strip's
// rectangle, and each model is moved to the world point that falls on its button's screen
// position.
void PageConstructHero::PlaceThumbnails(const Handle<RectTransform>& content,
                                        const Handle<RectTransform>& view, Vec3 offset) {
    Camera* camera = cameraThum.Get();
    if (!camera) return;
    // At least 1, because both are divisors below.
    const int sw = std::max(engine().screen.width, 1), sh = std::max(engine().screen.height, 1);
    const UIRect area = view ? view->screenRect : UIRect{};
    const float scale = view && view->canvas ? view->canvas->scaleFactor : 1.0f;
    // Without a laid-out strip the viewport is made empty, so no thumbnails are drawn, and the
    // divisions by scale are avoided.
    if (!content || area.width <= 0 || area.height <= 0 || scale <= 0) {
        camera->rect = {0, 0, 0, 0};
        return;
    }
    // The viewport is a fraction of the screen: on a width of 1000 pixels, a strip at x 50 that is
    // 900 wide gives 0.05 and 0.9.
    camera->rect = {area.x / static_cast<float>(sw), area.y / static_cast<float>(sh),
                    area.width / static_cast<float>(sw), area.height / static_cast<float>(sh)};
    const float pixelsPerUnit = unitsThum * scale;
    camera->orthographic = true;
    // An orthographic size is half the visible height in world units. With unitsThum 100 and scale
    // 2, one unit is 200 pixels, so a strip 400 pixels high gives a size of 1.
    camera->orthographicSize = area.height / (2 * pixelsPerUnit);
    const Vec3 eye = camera->transform().position();
    const Vec2 centre = area.center();
    for (GameObject* button : content->gameObject()->children()) {
        GameObject* model = button->child(1);
        auto* rect = button->GetComponent<RectTransform>();
        if (!model || !rect) continue;
        const UIRect at = rect->screenRect;
        if (at.width <= 0) {
            // Not laid out yet: behind the camera until it is.
            model->transform().SetPosition(eye - Vec3{0, 0, 100});
            continue;
        }
        // Turns the pixel distance from the strip's centre into world units: at 200 pixels per
        // unit, a button 300 pixels to the right gives 1.5.
        const Vec2 d = (at.center() - centre) * (1 / pixelsPerUnit);
        // The distance has no depth of its own, so the offset must supply the z that puts the
        // model in front of the camera.
        model->transform().SetPosition(eye + Vec3{d.x, d.y, 0} + offset);
    }
}

void PageConstructHero::Describe(TypeDescriber<PageConstructHero>& d) {
    using P = PageConstructHero;
    // The operation names are used as strings by Invoke and by the thumbnail buttons, so renaming
    // one means changing those callers too.
    d.Field("textKey", &P::textKey)
        .Field("textCoin", &P::textCoin)
        .Field("textHighScore", &P::textHighScore)
        .Field("textValueHero", &P::textValueHero)
        .Field("textValueSkis", &P::textValueSkis)
        .Field("textNoteHero", &P::textNoteHero)
        .Field("textNoteSkis", &P::textNoteSkis)
        .Field("textCharactersA", &P::textCharactersA)
        .Field("textCharactersB", &P::textCharactersB)
        .Field("textHoverboardA", &P::textHoverboardA)
        .Field("textHoverboardB", &P::textHoverboardB)
        .Field("textPlay", &P::textPlay)
        .Field("panelBuyHero", &P::panelBuyHero)
        .Field("panelBuySkis", &P::panelBuySkis)
        .Field("contentHero", &P::contentHero)
        .Field("contentSkis", &P::contentSkis)
        .Field("itemTempHero", &P::itemTempHero)
        .Field("itemTempSkis", &P::itemTempSkis)
        .Field("pointShowHero", &P::pointShowHero)
        .Field("scaleShowHero", &P::scaleShowHero)
        .Field("pointShowSkis", &P::pointShowSkis)
        .Field("scaleShowSkis", &P::scaleShowSkis)
        .Field("pointShowThumHero", &P::pointShowThumHero)
        .Field("scaleShowThumHero", &P::scaleShowThumHero)
        .Field("pointShowThumSkis", &P::pointShowThumSkis)
        .Field("scaleShowThumSkis", &P::scaleShowThumSkis)
        .Field("valueScrollHero", &P::valueScrollHero)
        .Field("valueScrollSkis", &P::valueScrollSkis)
        .Field("audioHero", &P::audioHero)
        .Field("iconHeroSale", &P::iconHeroSale)
        .Field("iconSkisSale", &P::iconSkisSale)
        .Field("colorError", &P::colorError)
        .Field("cameraThum", &P::cameraThum)
        .Field("viewThumHero", &P::viewThumHero)
        .Field("viewThumSkis", &P::viewThumSkis)
        .Field("unitsThum", &P::unitsThum)
        .Operation("CallStart", &P::CallStart)
        .Operation("ButtonBuyHeroClick", &P::ButtonBuyHeroClick)
        .Operation("ButtonBuySkisClick", &P::ButtonBuySkisClick)
        .Operation("ButtonHeroClick", &P::ButtonHeroClick)
        .Operation("ButtonSkisClick", &P::ButtonSkisClick)
        .Operation("ButtonCoinHeroClick", &P::ButtonCoinHeroClick)
        .Operation("ButtonCoinSkisClick", &P::ButtonCoinSkisClick)
        .Operation("ButtonPlayClick", &P::ButtonPlayClick)
        .Operation("ButtonGoHomeClick", &P::ButtonGoHomeClick)
        .Operation("ButtonRankClick", &P::ButtonRankClick)
        .Operation("ResetValueOriginHero", &P::ResetValueOriginHero)
        .Operation("ResetValueOriginSkis", &P::ResetValueOriginSkis);
}

TB_COMPONENT(PageConstructHero)

}  // namespace tb
