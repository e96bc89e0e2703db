#pragma once
// Colours the background and glow of the online race's result for a win or a loss.

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class ColorBGWinLose : public Component {
public:
    MaterialRef matBackground;  // shared: every surface with it changes
    MaterialRef matGlow;
    Color winBackground;
    Color loseBackground;
    Color winGlow;
    Color loseGlow;

    void SetColor(bool winStatus);

    static void Describe(TypeDescriber<ColorBGWinLose>& d);
};

}  // namespace tb
