// The hoverboards: one deck shape with a style each.

#include "tools/meshgen/Models.h"
#include "tools/meshgen/PickupParts.h"
#include "tools/meshgen/Shapes.h"

namespace tb::meshgen {

using namespace palette;

namespace {

// One row of numbers per board; Hoverboard reads the shape from width, nose and tail, and picks
// the pattern on the deck by decal.
struct BoardStyle {
    Rgb deck, edge, trim;
    float nose;   // how far the nose narrows (0 square, 1 pointed)
    int decal;    // 0 chevrons, 1 twin stripes, 2 lightning, 3 stars, 4 fins, 5 star and trim
    float width;  // of the deck at its widest
    float tail;   // half the width of the tail end: a narrow tail is a pointed one
};

}  // namespace

// Hoverboards, 2.0 long along z (nose to +z), the deck from y 0 to 0.14 over two glowing pads.
Model Hoverboard(int variant) {
    static const BoardStyle styles[kHoverboardCount] = {
        {Tangerine, TangerineEdge, Sun, 0.4f, 0, 0.74f, 0.24f},
        {Ocean, OceanEdge, Cloud, 0.0f, 1, 0.62f, 0.31f},
        {Leaf, LeafEdge, Sun, 0.7f, 2, 0.84f, 0.12f},
        {Grape, GrapeEdge, Bubblegum, 0.2f, 3, 0.70f, 0.35f},
        {Cherry, CherryEdge, Ink, 0.9f, 4, 0.90f, 0.20f},
        {Ink, Slate, Gold, 0.5f, 5, 0.80f, 0.40f},
    };
    // Variants past the last wrap round, so 6 gives the first board again. A negative variant is
    // not allowed, as % would keep its sign.
    const BoardStyle& st = styles[variant % kHoverboardCount];
    Model model;
    MeshBuilder& m = model.PartMesh("Deck");
    const float w = st.width, half = 1.0f, t = 0.14f;
    // Half the width of the nose's front edge. The added 0.06 keeps even a pointed nose blunt:
    // width 0.90 with nose 0.9 gives 0.045 + 0.06 = 0.105.
    float tip = w * 0.5f * (1.0f - st.nose) + 0.06f;
    std::vector<Vec2> outline = {
        {-st.tail, -half}, {st.tail, -half}, {w * 0.5f, -half + 0.24f}, {w * 0.5f, half - 0.45f},
        {tip, half},       {-tip, half},     {-w * 0.5f, half - 0.45f}, {-w * 0.5f, -half + 0.24f}};
    // Four sections enclose three bands: a lower bevel, the upright side and an upper bevel. The
    // side colour below counts them from 0, so the upper bevel takes the deck colour and the other
    // two the edge colour.
    std::vector<Section> s = {
        {Inset(outline, 0.04f), 0.0f}, {outline, 0.04f}, {outline, t - 0.04f}, {Inset(outline, 0.04f), t}};
    LoftColors lc;
    lc.side = [&](int band, int) { return band == 2 ? st.deck : st.edge; };
    lc.bottom = Ink;
    lc.top = st.deck;
    Loft(m, s, lc);
    {
        // Decals are drawn flat, with x across the board, y along it and z as their thickness
        // above the deck. The enclosing block ends this placement, so the fins and pads after it
        // are back in board space.
        Placed top(m, Affine::Translate({0, t, 0}) * kOnTop);
        switch (st.decal) {
            case 0:
                for (float z : {-0.2f, 0.15f, 0.5f}) {
                    Stroke(m, {-0.26f, z - 0.14f}, {0, z}, 0.12f, 0, 0.012f, st.trim, st.trim);
                    Stroke(m, {0.26f, z - 0.14f}, {0, z}, 0.12f, 0, 0.012f, st.trim, st.trim);
                }
                break;
            case 1:
                for (float x : {-0.12f, 0.12f})
                    Stroke(m, {x, -0.85f}, {x, 0.7f}, 0.08f, 0, 0.012f, st.trim, st.trim);
                break;
            case 2:
                // The strokes overlap where they meet: the first ends at y 0.05 while the second
                // starts at 0.08, which closes the bolt's corners.
                Stroke(m, {0.1f, 0.7f}, {-0.12f, 0.05f}, 0.12f, 0, 0.012f, st.trim, st.trim);
                Stroke(m, {-0.12f, 0.08f}, {0.12f, 0.02f}, 0.12f, 0, 0.012f, st.trim, st.trim);
                Stroke(m, {0.12f, 0.05f}, {-0.1f, -0.7f}, 0.12f, 0, 0.012f, st.trim, st.trim);
                break;
            case 3:
                for (float z : {-0.5f, 0.0f, 0.5f}) {
                    // Shifting x by 0.3 of z sets the stars on a diagonal, at x -0.15, 0 and 0.15.
                    // The placement nests in the deck's and ends with each pass.
                    Placed at(m, Affine::Translate({z * 0.3f, z, 0}));
                    ExtrudeStar(m, StarOutline(0.16f, 0.07f, 5), 0, 0.012f, st.trim, st.trim);
                }
                break;
            case 4:
                Stroke(m, {0, -0.8f}, {0, 0.8f}, 0.1f, 0, 0.012f, Cloud, Cloud);
                break;
            default:
                ExtrudeStar(m, StarOutline(0.26f, 0.11f, 5), 0, 0.012f, Sun, Sun);
                for (float x : {-1.0f, 1.0f})
                    Stroke(m, {x * 0.3f, -0.7f}, {x * 0.3f, 0.5f}, 0.04f, 0, 0.012f, st.trim, st.trim);
                break;
        }
    }
    if (st.decal == 4) {
        for (float x : {-1.0f, 1.0f}) {
            Placed fin(m, Affine::Translate({x * 0.3f, t, -0.85f}));
            Wedge(m, {0, 0, 0}, {0.05f, 0.14f, 0.26f}, Ink, Ink);
        }
    }
    for (float z : {-0.55f, 0.55f}) {
        // Centred at y -0.06 and 0.12 high, the block reaches from -0.12 up to the deck's
        // underside at 0.
        Box(m, {0, -0.06f, z}, {0.36f, 0.12f, 0.36f}, Slate, 0.04f);
        // The second pass finds the part the first one added, so both pads share one mesh. Adding
        // it while m is in use is fine because parts is a deque, which keeps references to its
        // elements valid as it grows.
        Cylinder(model.PartMesh("Glow"), {0, -0.16f, z}, 0.26f, 0.05f, 12, Sky, Sky);
    }
    return model;
}

}  // namespace tb::meshgen
