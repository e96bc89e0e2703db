#pragma once
// Places the active children of an element in a column (VerticalLayoutGroup) or a row
// (HorizontalLayoutGroup), in hierarchy order, top to bottom or left to right, inside the padding
// and `spacing` apart. The group writes its children's anchors, pivot-relative position and, where
// it controls their size, their sizeDelta, like any other code would.
//
// Along the stacking axis a child takes its preferred size when the group controls that size
// (childControlHeight for a column), else its own; left-over space goes to children with a flexible
// size, or to every child when childForceExpand is set. Across, a controlled child fills the space
// with childForceExpand, else takes its preferred size; childAlignment places whatever is smaller
// than the space. A child's preferred size: its LayoutElement, else its own layout group's, else
// its Text's, else its current size.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/TextLayout.h"

namespace tb {

struct LayoutPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const LayoutPadding&) const = default;
};

template <>
struct FieldTraits<LayoutPadding> : PlainFieldTraits<LayoutPadding> {
    // [left, right, top, bottom] or {"left": ..}.
    static void Read(const Json& j, LayoutPadding& out, ReferenceReader& refs, const std::string& where);
    static Json Write(const LayoutPadding& v);
};

class LayoutGroup : public Component {
public:
    LayoutPadding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::upperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    // 0: children stacked along x (a row), 1: along y (a column).
    virtual int axis() const = 0;

    // The group's own preferred size: padding plus its children's, in canvas units.
    Vec2 PreferredSize() const;
    // Writes the children's places for the group's current rectangle; the layout pass calls it.
    void Arrange();
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    int axis() const override { return 1; }
    static void Describe(TypeDescriber<VerticalLayoutGroup>& d);
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    int axis() const override { return 0; }
    static void Describe(TypeDescriber<HorizontalLayoutGroup>& d);
};

// The sizes a child offers a layout group, in canvas units.
struct LayoutSizes {
    Vec2 min, preferred, flexible;
};
LayoutSizes LayoutSizesOf(const GameObject& child);

}  // namespace tb
