#pragma once
// Whole-number arithmetic that stops at the ends of int instead of wrapping: currencies and
// counters come from saved data that a player may have edited, so their sums must not overflow.

#include <climits>

namespace tb {

inline int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

}  // namespace tb
