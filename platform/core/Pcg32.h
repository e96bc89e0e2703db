#pragma once
// A small random generator whose every output is fixed by this file alone, so that one seed gives
// the same numbers with every compiler and standard library (the distributions of <random> do not
// promise that, and replays and races between two machines need it).
//
// The generator is PCG32 (XSH RR: 64 bits of state, 32 bits out, a stream chosen by an odd
// increment), as published by M. E. O'Neill; Seed(initState, stream) is the reference seeding, so
// Seed(42, 54) gives the reference program's first outputs 0xa15c02b7, 0x7b47f409, ...
//
// The range mappings are our own and exact (no floating-point rounding decides which integer
// comes out):
// - Below(n): 0 up to but not including n, unbiased, by Lemire's multiply-and-reject method
//   ("Fast Random Integer Generation in an Interval", 2019): the 64-bit product of a draw and n
//   keeps its high half, and the few low halves that would favour some results are drawn again.
//   It takes one draw, rarely more.
// - Range(int a, int b): a + Below(b - a), a when b <= a (the whole int range fits in 32 bits).
// - Value(): one of the 2^24 + 1 floats k / 2^24 with k = Below(2^24 + 1), so 0 and 1 both come
//   out, and every value is a float exactly.
// - Range(float a, float b): a + (b - a) * Value(), with Value() == 0 giving a and 1 giving b
//   exactly, and the result kept between the two ends. Its file is built without fused
//   multiply-add, which would round differently on machines that have it.
// - Unit(): the top 24 bits of one draw over 2^24, in [0, 1): for probabilities (Unit() < p).

#include <cstdint>

namespace tb {

class Pcg32 {
public:
    // The whole state, for saving and hashing; Restore(state()) continues the same sequence.
    struct State {
        uint64_t state = 0;
        uint64_t increment = 1;  // always odd
        bool operator==(const State&) const = default;
    };

    Pcg32() { Seed(0); }
    explicit Pcg32(uint64_t seed, uint64_t stream = kDefaultStream) { Seed(seed, stream); }

    // The game uses one stream; another stream gives an unrelated sequence from the same seed.
    static constexpr uint64_t kDefaultStream = 0x5eedu;

    void Seed(uint64_t initState, uint64_t stream = kDefaultStream) {
        state_.state = 0;
        state_.increment = (stream << 1u) | 1u;
        Next();
        state_.state += initState;
        Next();
    }

    State state() const { return state_; }
    void Restore(State s) {
        s.increment |= 1u;
        state_ = s;
    }

    uint32_t Next() {
        const uint64_t old = state_.state;
        state_.state = old * 6364136223846793005ull + state_.increment;
        const uint32_t xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const uint32_t rotation = static_cast<uint32_t>(old >> 59u);
        return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    }

    uint32_t Below(uint32_t bound);
    int Range(int a, int b);
    float Value();
    float Range(float a, float b);
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

private:
    State state_;
};

}  // namespace tb
