#pragma once
// Gives an element its own preferred size (from its layout group or Text) along the chosen axes:
// a scroll view's content grows with its rows.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

enum class FitMode { unconstrained, preferredSize };

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::unconstrained;
    FitMode verticalFit = FitMode::unconstrained;

    // Sets the element's size; the layout pass calls it before placing the element.
    void Fit();

    static void Describe(TypeDescriber<ContentSizeFitter>& d);
};

}  // namespace tb

TB_ENUM_NAMES(tb::FitMode, "unconstrained", "preferredSize")
