#pragma once
// A picture on the interface: a sprite tinted with the colour, drawn over the element's rectangle.
//   simple  the sprite stretched over the rectangle (a plain tinted rectangle without a sprite)
//   sliced  nine-slice: the sprite's borders keep their size (in canvas units, times pixelScale)
//   filled  only the part given by fillAmount (0..1) is drawn, by fillMethod:
//           horizontal (fillOrigin 0 left, 1 right), vertical (0 bottom, 1 top),
//           radial90 (about a corner: 0 bottom left, 1 top left, 2 top right, 3 bottom right),
//           radial180 (about an edge's middle: 0 bottom, 1 left, 2 top, 3 right),
//           radial360 (about the centre, starting at 0 bottom, 1 right, 2 top, 3 left),
//           radial fills turning clockwise unless fillClockwise is false.
// BuildMesh makes the triangles for all of these; the renderer only has to draw them.

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace tb {

enum class ImageType { simple, sliced, filled };
enum class FillMethod { horizontal, vertical, radial90, radial180, radial360 };

class Image : public Graphic {
public:
    Sprite sprite;
    ImageType imageType = ImageType::simple;
    FillMethod fillMethod = FillMethod::radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;

    // The triangles of this image at its last computed screen rectangle, coloured with drawColor.
    // `textureSize` is the texture's size in pixels, for the sprite rectangle and borders; with
    // (0, 0) the sprite is taken to cover its whole texture and borders are ignored.
    void BuildMesh(UIMesh& out, Vec2 textureSize) const;

    static void Describe(TypeDescriber<Image>& d);
};

}  // namespace tb

TB_ENUM_NAMES(tb::ImageType, "simple", "sliced", "filled")
TB_ENUM_NAMES(tb::FillMethod, "horizontal", "vertical", "radial90", "radial180", "radial360")
