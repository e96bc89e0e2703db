#pragma once
// A picture an Image shows: a texture by asset name ("ui/button_green" is
// assets/textures/ui/button_green.png), optionally a sub-rectangle of it, a pivot and nine-slice
// borders. Scene data writes the name alone, or
//
//     { "texture": "ui/atlas", "rect": [0, 64, 128, 64], "pivot": [0.5, 0.5], "border": [8, 8, 8, 8] }
//
// with the rectangle [x, y, width, height] and the borders [left, bottom, right, top] in texture
// pixels, origin at the bottom left. Loading pixels is the renderer's job; a picture made at run
// time (a downloaded avatar) is handed over as `runtimeTexture` and drawn instead of the name.

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/FieldTraits.h"

namespace tb {

class Texture;  // platform/render

struct SpriteRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const SpriteRect&) const = default;
};

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
    std::string texture;                      // asset name; "" with no picture
    std::shared_ptr<Texture> runtimeTexture;  // drawn instead of `texture` when set
    SpriteRect rect;                          // empty: the whole texture
    Vec2 pivot{0.5f, 0.5f};
    SpriteBorder border;

    bool hasPicture() const { return !texture.empty() || runtimeTexture != nullptr; }
    bool operator==(const Sprite&) const = default;
};

template <>
struct FieldTraits<Sprite> : PlainFieldTraits<Sprite> {
    static void Read(const Json& j, Sprite& out, ReferenceReader& refs, const std::string& where);
    static Json Write(const Sprite& v);
};

}  // namespace tb
