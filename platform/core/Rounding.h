#pragma once
// "Rounded to the nearest integer" in the game's rules always means halves go to the even neighbour.

#include <cmath>
#include <cstdint>

namespace tb {

inline double RoundHalfEven(double value) {
    double floor = std::floor(value);
    double diff = value - floor;
    if (diff > 0.5) return floor + 1.0;
    if (diff < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

inline int RoundToInt(double value) {
    double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0)) return INT32_MIN;  // also NaN
    if (r > 2147483647.0) return INT32_MAX;
    return static_cast<int>(r);
}

}  // namespace tb
