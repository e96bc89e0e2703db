#pragma once
// Thick block letters for the challenge letters, the multiplier and the mystery box's mark. A
// glyph is a grid of square cells, rows from the top: '#' a full cell, '1' to '4' a cell with its
// top-left, top-right, bottom-right or bottom-left corner cut away (the rounded corners), '.'
// empty; diagonal strokes ("slants") cover what a grid would draw as stairs.

#include <string>
#include <vector>

#include "tools/meshgen/MeshBuilder.h"

namespace tb::meshgen {

// A bar with horizontal ends, from (x0, y0) to (x1, y1) in cells from the glyph's bottom left
// corner, `width` cells across horizontally.
struct Slant {
    float x0, y0, x1, y1, width;
};

struct Glyph {
    std::vector<std::string> rows;
    std::vector<Slant> slants;
    int columns() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
};

// A-Z, '?', 'x' and '2'; nullptr for anything else.
const Glyph* GlyphFor(char c);
// The glyph centred on `centre` in the xy plane, cells `cell` wide, thick from z0 to z1.
void AddGlyph(MeshBuilder& m, const Glyph& glyph, float cell, Vec2 centre, float z0, float z1, Rgb face,
              Rgb side);

}  // namespace tb::meshgen
