/*
 * Picks the win or the loss colours by one flag and writes them into two materials, skipping one
 * that is unset.
 */
#include "flow/ColorBGWinLose.h"

namespace tb {

void ColorBGWinLose::SetColor(bool winStatus) {
    // The colour stays in the material until the next call; nothing here restores the earlier one.
    if (matBackground) matBackground->color = winStatus ? winBackground : loseBackground;
    if (matGlow) matGlow->color = winStatus ? winGlow : loseGlow;
}

void ColorBGWinLose::Describe(TypeDescriber<ColorBGWinLose>& d) {
    using C = ColorBGWinLose;
    d.Field("matBackground", &C::matBackground)
        .Field("matGlow", &C::matGlow)
        .Field("winBackground", &C::winBackground)
        .Field("loseBackground", &C::loseBackground)
        .Field("winGlow", &C::winGlow)
        .Field("loseGlow", &C::loseGlow);
    d.Operation("SetColor", &C::SetColor);
}

TB_COMPONENT(ColorBGWinLose)

}  // namespace tb
