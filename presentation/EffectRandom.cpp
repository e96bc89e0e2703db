/*
 * Serves both Range overloads from one generator with a fixed seed, so a draw by either moves the
 * other's sequence on.
 */
#include "presentation/EffectRandom.h"

namespace tb::EffectRandom {
namespace {
Pcg32& Generator() {
    static Pcg32 generator(0xe77ec7u, 0xfade5u);
    return generator;
}
}  // namespace

float Range(float a, float b) { return Generator().Range(a, b); }
int Range(int a, int b) { return Generator().Range(a, b); }

}  // namespace tb::EffectRandom
