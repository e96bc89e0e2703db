/*
 * Does the rectangle arithmetic of the interface; the far edges are computed from corner and size,
 * so width and height are expected not to be negative.
 */
#pragma once
// An axis-aligned rectangle: the lower-left corner and the size.

#include <algorithm>

#include "platform/core/Math.h"

namespace tb {

struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // All four edges count as inside, so neighbours sharing an edge both contain a point on it.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    UIRect Intersect(const UIRect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        // Rectangles that do not meet give size 0, not a negative one: 0..10 against 20..30 yields
        // x 20, width 0.
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    bool operator==(const UIRect&) const = default;
};

}  // namespace tb
