#pragma once
// The one seedable random generator of the game. A seed makes runs, tests and bots repeatable.

#include <cstdint>

namespace tb::Random {

void Seed(uint32_t seed);
// A whole number from a up to but not including b; a when b <= a.
int Range(int a, int b);
// A float from a to b, both ends included.
float Range(float a, float b);
// A float in [0, 1], both ends included.
float Value();

}  // namespace tb::Random
