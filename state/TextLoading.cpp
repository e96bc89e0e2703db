/*
 * Animates the label through a timer chain: CallStart resets the dots and schedules UpdateText,
 * which then reschedules itself after each step.
 */
#include "state/TextLoading.h"

#include "state/Modules.h"

namespace tb {

void TextLoading::CallStart() {
    if (Modules::hooks().text) originText = Modules::hooks().text("topLoading", Modules::indexLanguage);
    // Drops the pending step, so a repeated CallStart does not leave two chains adding dots.
    CancelInvoke("UpdateText");
    numDots = 0;
    Invoke("UpdateText", 0.25f);
}

void TextLoading::UpdateText() {
    // Runs 1, 2, 3, 0 and round again.
    numDots = numDots + 1 >= 4 ? 0 : numDots + 1;
    if (Text* label = textLoading.Get())
        label->text = originText + std::string(static_cast<size_t>(numDots), '.');
    Invoke("UpdateText", 1.0f);
}

void TextLoading::Describe(TypeDescriber<TextLoading>& d) {
    d.Field("textLoading", &TextLoading::textLoading)
        .Field("originText", &TextLoading::originText)
        .Field("numDots", &TextLoading::numDots);
    d.Operation("CallStart", &TextLoading::CallStart).Operation("UpdateText", &TextLoading::UpdateText);
}

TB_COMPONENT(TextLoading)

}  // namespace tb
