/*
 * Forwards the game's random calls to one shared Pcg32, so seeding or restoring it affects all
 * later callers.
 */
#include "platform/core/Random.h"

namespace tb::Random {
namespace {
Pcg32& Generator() {
    // Built on first use, so static initialisers in other files can draw too.
    static Pcg32 generator(kDefaultSeed);
    return generator;
}
}  // namespace

void Seed(uint32_t seed) { Generator().Seed(seed); }
int Range(int a, int b) { return Generator().Range(a, b); }
float Range(float a, float b) { return Generator().Range(a, b); }
float Value() { return Generator().Value(); }
Pcg32::State GetState() { return Generator().state(); }
void SetState(const Pcg32::State& state) { Generator().Restore(state); }

}  // namespace tb::Random
