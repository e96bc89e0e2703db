#pragma once
// Where one kind of advert stands with the ads service. `Created` is part of the numbering but
// never entered.

#include "platform/scene/FieldTraits.h"

namespace tb {

enum class AdsState : int { None = 0, Created = 1, Loading = 2, Loaded = 3, Error = 4 };

}  // namespace tb

TB_ENUM_NAMES(tb::AdsState, "None", "Created", "Loading", "Loaded", "Error")
