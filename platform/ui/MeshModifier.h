#pragma once
// The hook for effects that change an element's vertices after it is built (a colour gradient): a
// component derived from MeshModifier on the same object as an Image or Text. The renderer builds
// the element's triangles (Image::BuildMesh, or glyph quads for a Text) and then calls
// Graphic::ModifyMesh, which runs every enabled modifier of the object in component order.

#include "platform/scene/Component.h"
#include "platform/ui/UIVertex.h"

namespace tb {

class MeshModifier : public Component {
public:
    virtual void ModifyMesh(UIMesh& mesh) const = 0;
};

}  // namespace tb
