// Colour markup of interface texts.

#include <gtest/gtest.h>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace tb {
namespace {

constexpr Color kBase{1, 1, 1, 1};
// Green is the half-bright 128 / 255 and differs from lime, which is full 1, so a mix-up of the
// two names shows in the comparison.
constexpr Color kGreen{0, 128 / 255.0f, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kLime{0, 1, 0, 1};
constexpr Color kOrange{1, 165 / 255.0f, 0, 1};

// Runs are listed in text order, each with its final colour. An empty list means that no run at
// all is expected, not one empty run.
struct Case {
    const char* source;
    std::vector<TextRun> runs;
};

// Text of one colour must come back as a single run: a rejected tag rejoins its neighbours, so
// "a<color=nope>b</color>c" inside red is one run, and an empty span leaves none.
TEST(RichTextTest, ParsesColourSpansAndKeepsMalformedMarkupAsText) {
    const Case cases[] = {
        {"plain", {{"plain", kBase}}},
        {"", {}},
        {"a <color=green>b</color> c", {{"a ", kBase}, {"b", kGreen}, {" c", kBase}}},
        {"<color=red>a<color=#00FF00>b</color>c</color>", {{"a", kRed}, {"b", kLime}, {"c", kRed}}},
        {"<COLOR=\"orange\">o</Color>", {{"o", kOrange}}},
        {"<color=#ff000080>x</color>", {{"x", {1, 0, 0, 128 / 255.0f}}}},
        {"<color=red></color>x", {{"x", kBase}}},
        // Malformed: each keeps its tags as written.
        {"<color=red>unclosed", {{"<color=red>unclosed", kBase}}},
        {"stray</color>end", {{"stray</color>end", kBase}}},
        {"<color=blurple>x</color>", {{"<color=blurple>x</color>", kBase}}},
        {"<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase}}},
        {"<b>bold</b> <color=lime", {{"<b>bold</b> <color=lime", kBase}}},
        // An unclosed outer tag around a sound inner pair: only the pair takes effect.
        {"<color=red>a<color=green>b</color>", {{"<color=red>a", kBase}, {"b", kGreen}}},
        // A bad tag pairs with the nearest closing tag, so the outer pair still holds.
        {"<color=red>a<color=nope>b</color>c</color>", {{"a<color=nope>b</color>c", kRed}}},
    };
    for (const auto& c : cases) {
        auto runs = RichText::Parse(c.source, kBase);
        // Guards the indexing below, which would read past the shorter list. A mismatch ends the
        // whole test, so later cases are not run.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.source;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.source;
            // Channels are fractions such as 128 / 255, which floats hold only roughly, hence the
            // tolerance.
            EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-6f) << c.source;
            EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-6f) << c.source;
            EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-6f) << c.source;
            EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-6f) << c.source;
        }
    }
}

// The same object is asked twice, so plainText() must follow the richText flag as it stands at the
// call.
TEST(RichTextTest, TextWithoutRichTextShowsTheMarkup) {
    Text t;
    t.text = "Rate <color=green>now</color>";
    EXPECT_EQ(t.plainText(), "Rate now");
    t.richText = false;
    EXPECT_EQ(t.plainText(), "Rate <color=green>now</color>");
}

}  // namespace
}  // namespace tb
