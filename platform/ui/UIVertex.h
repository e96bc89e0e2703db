#pragma once
// One corner of the triangles an interface element is drawn with: screen pixels (origin bottom
// left), texture coordinates (0..1 over the whole texture, v up) and a colour.

#include <vector>

#include "platform/core/Math.h"

namespace tb {

struct UIVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

// Three vertices per triangle.
using UIMesh = std::vector<UIVertex>;

}  // namespace tb
