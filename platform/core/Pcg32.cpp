#include "platform/core/Pcg32.h"

namespace tb {

uint32_t Pcg32::Below(uint32_t bound) {
    if (bound == 0) return 0;
    uint64_t product = static_cast<uint64_t>(Next()) * bound;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < bound) {
        // 2^32 mod bound: the low halves below it are the surplus that would bias the result.
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<uint64_t>(Next()) * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32u);
}

int Pcg32::Range(int a, int b) {
    if (b <= a) return a;
    // The widest span, INT_MIN to INT_MAX, is 2^32 - 1: it fits.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(Below(span)));
}

float Pcg32::Value() {
    constexpr uint32_t kSteps = 1u << 24u;
    return static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
}

float Pcg32::Range(float a, float b) {
    const float v = Value();
    if (v == 0.0f) return a;
    if (v == 1.0f) return b;
    float r = a + (b - a) * v;
    // Rounding may step just past an end; the promise is both ends included, nothing beyond.
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    if (r < lo) r = lo;
    if (r > hi) r = hi;
    return r;
}

}  // namespace tb
