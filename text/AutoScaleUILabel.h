#pragma once
// A label whose background widens with its text: every frame the background becomes widthStart
// plus widthPerUnit for each unit of text, and the text keeps the margin it had at start.
//
// A unit is half an em of the label's font size, as the UI layer's measurer reports it: with the
// fixed-advance measurer of headless runs that is exactly one character, while with the game's
// fonts a wide CJK character counts about two and a narrow Latin one less than one, so no script
// overflows its plate. Colour markup is not counted.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Handle.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tb {

class AutoScaleUILabel : public Component {
public:
    float widthStart = 100;
    float widthPerUnit = 7;
    Handle<RectTransform> background;
    Handle<Text> myText;   // found on this object at start
    float deltaWidth = 0;  // background width minus text width, at start

    // The units of text, as defined above.
    float TextUnits() const;

    void Start() override;
    void Update() override;

    static void Describe(TypeDescriber<AutoScaleUILabel>& d);
};

}  // namespace tb
