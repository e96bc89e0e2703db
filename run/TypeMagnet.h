#pragma once
// Which power-up a coin-magnet field belongs to; it decides which coins the field may pull and
// which other fields take precedence over it.

#include "platform/scene/FieldTraits.h"

namespace tb {

enum class TypeMagnet : int {
    magnet = 0,      // the coin magnet: every coin around it
    sneaker = 1,     // the power shoes: the coins the hero jumps over
    hoverboard = 2,  // the hoverboard: the coins the hero jumps over
};

}  // namespace tb

TB_ENUM_NAMES(tb::TypeMagnet, "magnet", "sneaker", "hoverboard")
