// The random sequences a seed gives are fixed by our own code, not by the standard library: the
// generator matches the published reference outputs, and the first 1,000 numbers of every range
// mapping from one seed match a golden table. A change to the generator or to a mapping changes
// every seeded run, replay and recorded race, so it must be deliberate: re-measure what depends
// on the old numbers, then write the new table here.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Pcg32.h"
#include "platform/core/Random.h"

namespace tb::testing {
namespace {

constexpr uint32_t kGoldenSeed = 2024;
constexpr int kCount = 1000;

uint32_t Bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
uint32_t Bits(int i) { return static_cast<uint32_t>(i); }

// FNV-1a over the 32-bit patterns, low byte first.
uint64_t Hash(const std::vector<uint32_t>& values) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint32_t v : values) {
        for (int shift = 0; shift < 32; shift += 8) {
            h ^= (v >> shift) & 0xffu;
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

std::string Hex(uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

struct Golden {
    const char* mapping;
    std::function<uint32_t()> draw;  // from the generator just seeded with kGoldenSeed
    uint64_t hash;                   // of the first kCount draws
    std::vector<uint32_t> first;     // the first draws written out (floats as their bits)
};

TEST(RandomGoldenTest, TheGeneratorMatchesThePublishedReferenceOutputs) {
    // The reference program seeds with initial state 42 and stream 54.
    Pcg32 reference(42u, 54u);
    for (uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
        EXPECT_EQ(reference.Next(), expected);
}

TEST(RandomGoldenTest, OneSeedGivesTheGoldenFirstThousandNumbersOfEveryMapping) {
    Pcg32 own;
    const std::vector<Golden> table = {
        {"Pcg32::Next",
         [&] { return own.Next(); },
         0x092677c84bf8476bull,
         {0x24ba9e7du, 0xe14e9598u, 0xb936832eu, 0xf94ed04du, 0x62efb83au, 0x3394e026u}},
        {"Pcg32::Unit",
         [&] { return Bits(own.Unit()); },
         0xe394a62cea8caf90ull,
         {Bits(0.143472552f), Bits(0.880105317f), Bits(0.723488033f), Bits(0.973858833f), Bits(0.386470318f),
          Bits(0.201490402f)}},
        {"Random::Range(0, 100)",
         [] { return Bits(Random::Range(0, 100)); },
         0x571f264f3f22c97full,
         {Bits(14), Bits(88), Bits(72), Bits(97), Bits(38), Bits(20)}},
        {"Random::Range(-5, 3)",
         [] { return Bits(Random::Range(-5, 3)); },
         0x7f57b49c1cac874aull,
         {Bits(-4), Bits(2), Bits(0), Bits(2), Bits(-2), Bits(-4)}},
        // A span of 3 * 2^30 rejects a quarter of the draws: the unbiased path is locked too.
        {"Random::Range(INT_MIN, 2^30)",
         [] { return Bits(Random::Range(INT_MIN, 1 << 30)); },
         0x3df1c27b32deefb2ull,
         {Bits(-1685326115), Bits(183034466), Bits(989535289), Bits(-902575573), Bits(-1498437604),
          Bits(-1473741069)}},
        {"Random::Range(INT_MIN, INT_MAX)",
         [] { return Bits(Random::Range(INT_MIN, INT_MAX)); },
         0x81e73244ccce0cf4ull,
         {Bits(-1531273604), Bits(1632540055), Bits(959873837), Bits(2035208268), Bits(-487606215),
          Bits(-1282088923)}},
        {"Random::Value",
         [] { return Bits(Random::Value()); },
         0x70d9467c512ce8ebull,
         {Bits(0.143472552f), Bits(0.880105376f), Bits(0.723488033f), Bits(0.973858893f), Bits(0.386470318f),
          Bits(0.201490402f)}},
        {"Random::Range(1.5f, 2.0f)",
         [] { return Bits(Random::Range(1.5f, 2.0f)); },
         0xe4cf00990e9a3b5eull,
         {Bits(1.57173634f), Bits(1.94005275f), Bits(1.86174405f), Bits(1.98692942f), Bits(1.69323516f),
          Bits(1.6007452f)}},
        {"Random::Range(-360.0f, 360.0f)",
         [] { return Bits(Random::Range(-360.0f, 360.0f)); },
         0x6f26cf216293bf61ull,
         {Bits(-256.699768f), Bits(273.675842f), Bits(160.911377f), Bits(341.178406f), Bits(-81.7413635f),
          Bits(-214.92691f)}},
    };
    for (const Golden& g : table) {
        SCOPED_TRACE(g.mapping);
        own.Seed(kGoldenSeed);
        Random::Seed(kGoldenSeed);
        std::vector<uint32_t> drawn;
        for (int i = 0; i < kCount; ++i) drawn.push_back(g.draw());
        std::string firstText;
        for (size_t i = 0; i < 8; ++i) firstText += " " + Hex(drawn[i]).substr(10);
        for (size_t i = 0; i < g.first.size(); ++i) EXPECT_EQ(drawn[i], g.first[i]) << "draw " << i;
        EXPECT_EQ(Hex(Hash(drawn)), Hex(g.hash)) << "first draws:" << firstText;
    }
}

TEST(RandomGoldenTest, TheGameGeneratorIsTheSeededGeneratorAndItsStateRestores) {
    Random::Seed(77);
    Pcg32 same(77);
    EXPECT_EQ(Random::GetState(), same.state());
    for (int i = 0; i < 5; ++i) Random::Range(0, 10);
    const Pcg32::State saved = Random::GetState();
    std::vector<int> after;
    for (int i = 0; i < 50; ++i) after.push_back(Random::Range(0, 1000));
    Random::SetState(saved);
    for (int expected : after) ASSERT_EQ(Random::Range(0, 1000), expected);
}

}  // namespace
}  // namespace tb::testing
