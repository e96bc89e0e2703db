/*
 * Start records the margin between background and label, and Update then measures the text each
 * frame, sizes the background from it and sizes the label to that width less the margin, which is
 * why Start has to come first.
 */
#include "text/AutoScaleUILabel.h"

#include "platform/ui/UISystem.h"

namespace tb {
namespace {

// Before the first layout pass an element's size is still only its sizeDelta.
float WidthOf(const RectTransform& r) { return r.canvas ? r.size().x : r.sizeDelta.x; }

}  // namespace

float AutoScaleUILabel::TextUnits() const {
    const Text* text = myText.Get();
    // A font size of zero would make the division below meaningless, so it counts as no text.
    if (!text || text->fontSize <= 0) return 0;
    const float width = UISystem::MeasurerFor(engine()).Width(text->font, text->fontSize, text->plainText());
    // At font size 20 half an em is 10, so a measured width of 130 gives 13 units; with the
    // default 100 and 7 Update makes the background 191 wide.
    return width / (0.5f * static_cast<float>(text->fontSize));
}

void AutoScaleUILabel::Start() {
    myText = GetComponent<Text>();
    const RectTransform* own = GetComponent<RectTransform>();
    if (const RectTransform* back = background.Get(); back && own)
        deltaWidth = WidthOf(*back) - WidthOf(*own);
}

void AutoScaleUILabel::Update() {
    RectTransform* back = background.Get();
    if (!back || !myText.Get()) return;
    const float width = widthStart + TextUnits() * widthPerUnit;
    back->SetSizeWithCurrentAnchors(0, width);
    if (RectTransform* own = GetComponent<RectTransform>(); own && own != back)
        own->SetSizeWithCurrentAnchors(0, width - deltaWidth);
}

void AutoScaleUILabel::Describe(TypeDescriber<AutoScaleUILabel>& d) {
    d.Field("widthStart", &AutoScaleUILabel::widthStart)
        .Field("widthPerUnit", &AutoScaleUILabel::widthPerUnit)
        .Field("background", &AutoScaleUILabel::background)
        .Field("myText", &AutoScaleUILabel::myText)
        .Field("deltaWidth", &AutoScaleUILabel::deltaWidth);
}

TB_COMPONENT(AutoScaleUILabel)

}  // namespace tb
