#pragma once
// A loading indicator that hides itself once the picture it waits for shows (the opponent's live
// view's first frame).

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"

namespace tb {

class AutoDisableMe final : public Component {
public:
    Handle<Image> imageCheck;

    void FixedUpdate() override;

    static void Describe(TypeDescriber<AutoDisableMe>& d);
};

}  // namespace tb
