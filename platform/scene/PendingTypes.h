#pragma once
// Component types that scenes, templates or game code already name but that are not built yet.
// A call to one of them does nothing, as it would for a typo; these are known work, so they are
// noted once at info level instead of warned about (platform/scene/UnknownNames.h).
//
// The work that builds one of these types removes it from this list. The names test
// (tests/names) fails while a listed type is registered, and while a listed name is no longer
// named by any data or code, so the list stays exactly what is missing and shrinks to empty.

#include <algorithm>
#include <array>
#include <string_view>

namespace tb {

// Every named type is built today; the list is kept for the next one that a scene names first.
inline constexpr std::array<std::string_view, 0> kPendingTypes{};

inline bool IsPendingType(std::string_view name) {
    return std::find(kPendingTypes.begin(), kPendingTypes.end(), name) != kPendingTypes.end();
}

}  // namespace tb
