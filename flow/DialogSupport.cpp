#include "flow/DialogSupport.h"

#include <algorithm>

#include "platform/ads/HouseAdView.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "state/Modules.h"

namespace tb::dialog {
namespace {

// Keeps the index inside the string lists and font tables, whatever Modules holds.
int Language() { return std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1); }

const std::string& Font(FontSet font) {
    return font == FontSet::a ? AllLanguages::FontA(Language()) : AllLanguages::FontB(Language());
}

}  // namespace

void SetCaption(const Handle<Text>& text, const TextList& strings, FontSet font) {
    if (!text) return;
    SetFont(text, font);
    text->text = strings[static_cast<size_t>(Language())];
}

void SetFont(const Handle<Text>& text, FontSet font) {
    if (!text) return;
    const std::string& name = Font(font);
    if (!name.empty() && text->font != name) text->font = name;
}

void SetTrigger(GameObject* object, const char* trigger) {
    Animator* animator = object ? object->GetComponent<Animator>() : nullptr;
    if (!animator) return;
    // An answer in the frame the dialog opened would otherwise leave the open trigger pending,
    // and the dialog would pop up again after closing.
    if (std::string_view(trigger) == "TriClose") animator->ResetTrigger("TriOpen");
    animator->SetTrigger(trigger);
}

void PlayButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

void BookRunForMenu() {
    Modules::UpdateIndexRunTerrain();
    if (Modules::scorePlayer > Modules::totalScore) {
        Modules::totalScore = Modules::scorePlayer;
        Modules::SaveScore();
    }
    Modules::totalCoin += Modules::coinPlayer;
    Modules::SaveCoin();
}

bool BackKeyDown(const GameObject& dialog, long long openedFrame) {
    // Under a full-screen advert the page is covered: the key is the advert's, which ignores it.
    Engine& engine = dialog.engine();
    return engine.time.frameCount != openedFrame && engine.input().GetKeyDown(Key::back) &&
           !HouseAdView::FullScreenShown(engine);
}

}  // namespace tb::dialog
