// Barriers: what the hero jumps, rolls under or must steer round.

#include "tools/meshgen/Models.h"
#include "tools/meshgen/Shapes.h"

namespace tb::meshgen {

using namespace palette;

namespace {

// A board of alternating Cherry and Cloud stripes across the lane, 4.4 wide.
void StripedBoard(MeshBuilder& m, float y0, float y1, float depth, int stripes) {
    float w = 4.4f / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i) {
        Rgb c = i % 2 ? Cloud : Cherry;
        Rgb edge = i % 2 ? CloudEdge : CherryEdge;
        float x = -2.2f + w * (static_cast<float>(i) + 0.5f);
        Box(m, {x, (y0 + y1) * 0.5f, 0}, {w, y1 - y0, depth}, BoxColors::TopSides(c, c).WithBottom(edge), 0);
    }
    // A thin frame, so the stripes read as one board.
    Box(m, {0, y1 - 0.06f, 0}, {4.4f, 0.12f, depth + 0.06f}, Slate, 0.03f);
    Box(m, {0, y0 + 0.06f, 0}, {4.4f, 0.12f, depth + 0.06f}, Slate, 0.03f);
}

}  // namespace

// 4.4 × 2.0 × 0.6: a striped top board and a lower rail on two feet; under it a gap of 0.4.
Model BarrierJump() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    StripedBoard(m, 1.2f, 2.0f, 0.3f, 7);
    Box(m, {0, 0.7f, 0}, {4.4f, 0.5f, 0.24f}, BoxColors::TopSides(Cherry, Cherry), 0.05f);
    for (float x : {-1.9f, 1.9f}) {
        Box(m, {x, 1.0f, 0}, {0.22f, 1.95f, 0.22f}, Stone, 0.04f);
        Box(m, {x, 0.12f, 0}, {0.4f, 0.24f, 0.6f}, BoxColors::TopSides(Slate, SlateEdge), 0.05f);
    }
    return model;
}

// 4.4 × 5.6 × 0.6: a tall striped board from 2.0 to 5.6 on two thin posts at the lane edges;
// the hero rolls through the open space below 2.0.
Model BarrierRoll() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    StripedBoard(m, 2.0f, 3.6f, 0.3f, 7);
    StripedBoard(m, 4.1f, 5.6f, 0.3f, 7);
    Box(m, {0, 3.85f, 0}, {4.0f, 0.5f, 0.16f}, Slate);
    for (float x : {-2.1f, 2.1f}) {
        Box(m, {x, 2.75f, 0}, {0.2f, 5.5f, 0.2f}, Stone, 0.04f);
        Box(m, {x, 0.1f, 0}, {0.2f, 0.2f, 0.6f}, BoxColors::TopSides(Slate, SlateEdge), 0.04f);
        Box(m, {x, 5.5f, -0.18f}, {0.2f, 0.2f, 0.1f}, Sun, 0.03f);
    }
    return model;
}

// 4.4 × 8.0 × 1.0: crates stacked four high, with a warning stripe on the bottom row.
Model BarrierFull() {
    Model model;
    MeshBuilder& m = model.PartMesh("Body");
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 2; ++col) {
            float x = -1.1f + 2.2f * static_cast<float>(col);
            float y = 1.0f + 2.0f * static_cast<float>(row);  // touching, so the stack stands 8.0
            // Every other crate is turned, so the stack does not read as one wall.
            bool dark = (row + col) % 2 == 1;
            Rgb face = dark ? TimberEdge : Timber;
            Rgb frame = dark ? Timber : TimberEdge;
            Box(m, {x, y, 0}, {2.16f, 2.0f, 1.0f}, BoxColors::TopSides(face, face), 0.1f);
            // Frame planks on the front and back faces.
            for (float z : {-0.52f, 0.52f}) {
                Box(m, {x, y + 0.82f, z}, {2.0f, 0.2f, 0.06f}, frame);
                Box(m, {x, y - 0.82f, z}, {2.0f, 0.2f, 0.06f}, frame);
                Placed diag(m, Affine::At({x, y, z}, {0, 0, dark ? 39.0f : -39.0f}));
                Box(m, {0, 0, 0}, {2.3f, 0.2f, 0.05f}, frame);
            }
        }
    }
    for (float z : {-0.55f, 0.55f}) {
        for (int i = 0; i < 7; ++i) {
            float x = -2.2f + 4.4f / 7.0f * (static_cast<float>(i) + 0.5f);
            Box(m, {x, 0.25f, z}, {4.4f / 7.0f, 0.3f, 0.04f}, i % 2 ? Sun : Ink);
        }
    }
    return model;
}

}  // namespace tb::meshgen
