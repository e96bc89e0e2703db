#pragma once
// The one seedable random generator of the game. A seed makes runs, tests and bots repeatable, on
// every machine: the generator and its range mappings are our own (platform/core/Pcg32.h).

#include <cstdint>

#include "platform/core/Pcg32.h"

namespace tb::Random {

// The seed the generator starts from until the game or a test seeds it.
inline constexpr uint32_t kDefaultSeed = 12345u;

void Seed(uint32_t seed);
// A whole number from a up to but not including b; a when b <= a.
int Range(int a, int b);
// A float from a to b, both ends included.
float Range(float a, float b);
// A float in [0, 1], both ends included.
float Value();

// The generator's whole state, so that a replay can record and check where the sequence stands.
Pcg32::State GetState();
void SetState(const Pcg32::State& state);

}  // namespace tb::Random
