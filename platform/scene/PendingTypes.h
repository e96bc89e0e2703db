#pragma once
// Component types that scenes, templates or game code already name but that are not built yet.
// A call to one of them does nothing, as it would for a typo; these are known work, so they are
// noted once at info level instead of warned about (platform/scene/UnknownNames.h).
//
// The work that builds one of these types removes it from this list. The names test
// (tests/names) fails while a listed type is registered, and while a listed name is no longer
// named by any data or code, so the list stays exactly what is missing and shrinks to empty.

#include <algorithm>
#include <iterator>
#include <string_view>

namespace tb {

inline constexpr std::string_view kPendingTypes[] = {
    "ChangeHeightFog",
    "MessageInviteFB",
    "MessageShareFB",
    "ShadowFixed",
};

inline bool IsPendingType(std::string_view name) {
    return std::find(std::begin(kPendingTypes), std::end(kPendingTypes), name) != std::end(kPendingTypes);
}

}  // namespace tb
