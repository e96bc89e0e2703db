/*
 * Looks up a character's cell pattern and turns it into solid geometry in a mesh. GlyphFor hands
 * out a pointer into a table, and the caller passes that glyph to AddGlyph, which lays cells and
 * slants over one shared origin. Cells and slants have the same depth and colours, so overlapping
 * pieces read as one letter. No state is kept beyond the constant table.
 */
#include "tools/meshgen/Glyphs.h"

#include <map>

#include "tools/meshgen/Shapes.h"

namespace tb::meshgen {

// The pointer leads into a static table, so it stays valid for the rest of the run and the caller
// must not free it. The lookup is case-sensitive: 'x' has an entry of its own, while 'a' gives
// nullptr.
const Glyph* GlyphFor(char c) {
    // Rows of dots still matter: they give V and X the size that AddGlyph centres by, though their
    // slants do all the drawing.
    static const std::map<char, Glyph> glyphs = {
        {'A', {{"1##2", "#..#", "####", "#..#", "#..#"}, {}}},
        {'B', {{"###2", "#..#", "###.", "#..#", "###3"}, {}}},
        {'C', {{"1###", "#...", "#...", "#...", "4###"}, {}}},
        {'D', {{"###2", "#..#", "#..#", "#..#", "###3"}, {}}},
        {'E', {{"####", "#...", "###.", "#...", "####"}, {}}},
        {'F', {{"####", "#...", "###.", "#...", "#..."}, {}}},
        {'G', {{"1###", "#...", "#.##", "#..#", "4###"}, {}}},
        {'H', {{"#..#", "#..#", "####", "#..#", "#..#"}, {}}},
        {'I', {{"###", ".#.", ".#.", ".#.", "###"}, {}}},
        {'J', {{"..##", "...#", "...#", "#..#", "4##3"}, {}}},
        {'K',
         {{"#...", "#...", "#...", "#...", "#..."},
          {{1.4f, 2.5f, 3.5f, 5.0f, 1.1f}, {1.4f, 2.5f, 3.5f, 0.0f, 1.1f}}}},
        {'L', {{"#...", "#...", "#...", "#...", "####"}, {}}},
        {'M',
         {{"#...#", "#...#", "#...#", "#...#", "#...#"},
          {{0.6f, 5.0f, 2.5f, 2.0f, 1.1f}, {4.4f, 5.0f, 2.5f, 2.0f, 1.1f}}}},
        {'N', {{"#..#", "#..#", "#..#", "#..#", "#..#"}, {{0.6f, 5.0f, 3.4f, 0.0f, 1.1f}}}},
        {'O', {{"1##2", "#..#", "#..#", "#..#", "4##3"}, {}}},
        {'P', {{"###2", "#..#", "###3", "#...", "#..."}, {}}},
        {'Q', {{"1##2", "#..#", "#..#", "#..#", "4##3"}, {{2.2f, 2.0f, 3.6f, 0.0f, 1.0f}}}},
        {'R', {{"###2", "#..#", "###3", "#...", "#..."}, {{1.8f, 2.0f, 3.5f, 0.0f, 1.0f}}}},
        {'S', {{"1###", "#...", "4##2", "...#", "###3"}, {}}},
        {'T', {{"#####", "..#..", "..#..", "..#..", "..#.."}, {}}},
        {'U', {{"#..#", "#..#", "#..#", "#..#", "4##3"}, {}}},
        {'V',
         {{"....", "....", "....", "....", "...."},
          {{0.6f, 5.0f, 2.0f, 0.0f, 1.2f}, {3.4f, 5.0f, 2.0f, 0.0f, 1.2f}}}},
        {'W',
         {{"#...#", "#...#", "#...#", "#...#", "#...#"},
          {{2.5f, 3.2f, 1.3f, 0.0f, 1.0f}, {2.5f, 3.2f, 3.7f, 0.0f, 1.0f}}}},
        {'X',
         {{"....", "....", "....", "....", "...."},
          {{0.6f, 5.0f, 3.4f, 0.0f, 1.2f}, {3.4f, 5.0f, 0.6f, 0.0f, 1.2f}}}},
        {'Y',
         {{"....", "....", "....", ".##.", ".##."},
          {{0.6f, 5.0f, 2.0f, 1.8f, 1.2f}, {3.4f, 5.0f, 2.0f, 1.8f, 1.2f}}}},
        {'Z', {{"####", "....", "....", "....", "####"}, {{3.3f, 4.2f, 0.7f, 0.8f, 1.3f}}}},
        {'?', {{"1##2", "#..#", "..#3", "....", "..#."}, {}}},
        {'x', {{"...", "...", "..."}, {{0.5f, 3.0f, 2.5f, 0.0f, 1.0f}, {2.5f, 3.0f, 0.5f, 0.0f, 1.0f}}}},
        {'2', {{"###2", "...#", "1##3", "#...", "####"}, {}}},
    };
    auto it = glyphs.find(c);
    return it == glyphs.end() ? nullptr : &it->second;
}

void AddGlyph(MeshBuilder& m, const Glyph& glyph, float cell, Vec2 centre, float z0, float z1, Rgb face,
              Rgb side) {
    const int rows = static_cast<int>(glyph.rows.size());
    // Bottom left corner of the grid. For 4 columns and 5 rows with cell 0.2 it lies 0.4 left of
    // and 0.5 below the centre. The width comes from the first row, so the rows of a glyph need
    // equal lengths to stay centred.
    const Vec2 origin = centre - Vec2{0.5f * cell * static_cast<float>(glyph.columns()),
                                      0.5f * cell * static_cast<float>(rows)};
    auto at = [&](float cx, float cy) { return origin + Vec2{cx * cell, cy * cell}; };
    for (int r = 0; r < rows; ++r) {
        const std::string& row = glyph.rows[static_cast<size_t>(r)];
        // Rows are stored from the top but y grows upwards: of 5 rows, row 0 spans y 4 to 5 and
        // row 4 spans 0 to 1.
        float y0 = static_cast<float>(rows - 1 - r), y1 = y0 + 1;
        // The header has no increment because a run of full cells moves c by its whole length,
        // other cells by one.
        for (int c = 0; c < static_cast<int>(row.size());) {
            char k = row[static_cast<size_t>(c)];
            auto x0 = static_cast<float>(c);
            if (k == '#') {
                // Runs of full cells become one bar, so the front has no seams.
                int end = c;
                while (end < static_cast<int>(row.size()) && row[static_cast<size_t>(end)] == '#') ++end;
                auto x1 = static_cast<float>(end);
                Extrude(m, {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)}, z0, z1, face, side);
                c = end;
                continue;
            }
            Vec2 bl = at(x0, y0), br = at(x0 + 1, y0), tr = at(x0 + 1, y1), tl = at(x0, y1);
            // A cut cell is the triangle left by dropping the named corner, so '1' keeps the other
            // three and loses half its area.
            if (k == '1')
                Extrude(m, {bl, br, tr}, z0, z1, face, side);
            else if (k == '2')
                Extrude(m, {bl, br, tl}, z0, z1, face, side);
            else if (k == '3')
                Extrude(m, {bl, tr, tl}, z0, z1, face, side);
            else if (k == '4')
                Extrude(m, {br, tr, tl}, z0, z1, face, side);
            ++c;
        }
    }
    for (const Slant& s : glyph.slants) {
        // Width is split evenly about the end points. N's slant, 1.1 wide from x 0.6 to 3.4,
        // covers 0.05 to 1.15 at the top and 2.85 to 3.95 at the bottom, so it stays inside the 4
        // columns.
        float h = 0.5f * s.width;
        Extrude(m, {at(s.x0 - h, s.y0), at(s.x0 + h, s.y0), at(s.x1 + h, s.y1), at(s.x1 - h, s.y1)}, z0, z1,
                face, side);
    }
}

}  // namespace tb::meshgen
