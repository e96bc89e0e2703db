#pragma once
// A tiny generator of our own: the same seed gives the same sound on every build and standard
// library, which the engines of <random> do not promise for their distributions.

#include <cstdint>

namespace tb::sfx {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        if (state_ == 0) state_ = 0x2545F4914F6CDD1Dull;
    }

    uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // [0, 1)
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // [-1, 1)
    double Signed() { return Unit() * 2.0 - 1.0; }

private:
    uint64_t state_;
};

}  // namespace tb::sfx
