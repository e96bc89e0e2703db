// The colour gradient over an element's vertices.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Gradient.h"

namespace tb {
namespace {

UIMesh Quad(Vec2 low, Vec2 high, float alpha = 1) {
    const Color c{0.3f, 0.3f, 0.3f, alpha};
    return {{{low.x, low.y}, {}, c}, {{high.x, low.y}, {}, c},  {{high.x, high.y}, {}, c},
            {{low.x, low.y}, {}, c}, {{high.x, high.y}, {}, c}, {{low.x, high.y}, {}, c}};
}

TEST(GradientTest, VerticesBlendFromTheEndColourToTheStartColourAlongTheirAxis) {
    Gradient g;
    g.StartColor = {1, 1, 1, 1};
    g.EndColor = {0, 1, 0, 1};
    struct Case {
        Gradient::Type type;
        float offset;
        float atLow, atHigh;  // the red channel: 0 is EndColor, 1 StartColor
    };
    const Case cases[] = {
        {Gradient::Type::Vertical, 0, 0, 1},
        {Gradient::Type::Horizontal, 0, 0, 1},
        {Gradient::Type::Vertical, 0.5f, 0, 0.5f},   // shifted towards the end colour, clamped below
        {Gradient::Type::Vertical, -0.5f, 0.5f, 1},  // and towards the start colour, clamped above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        g.GradientType = c.type;
        g.Offset = c.offset;
        // Wide and short, so that an axis mix-up shows.
        UIMesh mesh = Quad({10, 20}, {410, 60});
        g.ModifyMesh(mesh);
        for (const UIVertex& v : mesh) {
            const bool low = c.type == Gradient::Type::Vertical ? v.position.y == 20 : v.position.x == 10;
            EXPECT_NEAR(v.color.r, low ? c.atLow : c.atHigh, 1e-5);
            EXPECT_NEAR(v.color.g, 1, 1e-6);
        }
    }
}

TEST(GradientTest, AFlatMeshTakesTheEndColourAndTheVertexAlphaStays) {
    Gradient g;
    g.StartColor = {1, 1, 1, 1};
    g.EndColor = {1, 0, 0, 0.8f};
    UIMesh flat = Quad({0, 50}, {100, 50}, 0.5f);
    g.ModifyMesh(flat);
    for (const UIVertex& v : flat) {
        EXPECT_FALSE(std::isnan(v.color.r));
        EXPECT_EQ(v.color.g, 0);
        EXPECT_NEAR(v.color.a, 0.4f, 1e-6);  // a fading element keeps fading
    }
    UIMesh none;
    g.ModifyMesh(none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace tb
