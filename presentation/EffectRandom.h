#pragma once
// The effects' own random numbers. Effects never draw from the game's generator: a blinking light
// or a wandering bend would otherwise move every seeded run, replay and race.

#include "platform/core/Pcg32.h"

namespace tb::EffectRandom {

// A float from a to b, both ends included.
float Range(float a, float b);
// A whole number from a up to but not including b; a when b <= a.
int Range(int a, int b);

}  // namespace tb::EffectRandom
