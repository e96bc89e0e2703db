#include "platform/core/Random.h"

#include <random>

namespace tb::Random {
namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(12345u);
    return generator;
}
}  // namespace

void Seed(uint32_t seed) { Generator().seed(seed); }

int Range(int a, int b) {
    if (b <= a) return a;
    // Draw in 64 bits so that a span wider than INT_MAX cannot overflow.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    std::uniform_int_distribution<uint64_t> dist(0, span - 1);
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(dist(Generator())));
}

float Value() {
    // 2^24 + 1 evenly spaced values, so that both 0 and 1 can come out.
    constexpr uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<uint32_t> dist(0, kSteps);
    return static_cast<float>(dist(Generator())) / static_cast<float>(kSteps);
}

float Range(float a, float b) { return a + (b - a) * Value(); }

}  // namespace tb::Random
