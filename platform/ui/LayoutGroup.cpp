/*
 * Measures and places the children of a row or column with one set of code: a is the stacking
 * axis, o = 1 - a the other, and Axis and SetAxis pick x or y. LayoutSizesOf works out what one
 * child asks for, and PreferredSize adds those answers up, so nested groups are measured by
 * recursion from the inside out. Arrange then turns the same answers into anchors, sizes and
 * positions. It starts from the group's own computed rect, so that must be up to date before the
 * call.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIKinds.h"

namespace tb {
namespace {

float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// PreferredSize and Arrange both filter with this, so they agree on which children count.
// Requiring a RectTransform here is also what lets Arrange dereference the child's transform
// without a check. A disabled LayoutElement cannot take its child out.
bool TakesPart(const GameObject& child) {
    if (!child.activeSelf() || !FirstOfKind<RectTransform>(child, kUIRectTransform)) return false;
    const LayoutElement* e = FirstOfKind<LayoutElement>(child, kUILayoutElement);
    return !(e && e->enabled() && e->ignoreLayout);
}

Vec2 CurrentSize(const RectTransform& rt) {
    Vec2 s = rt.rect.size();
    // Before its first layout pass an element's size is its sizeDelta.
    return (s.x == 0 && s.y == 0) ? rt.sizeDelta : s;
}

}  // namespace

LayoutSizes LayoutSizesOf(const GameObject& child) {
    LayoutSizes s;
    const RectTransform* rt = FirstOfKind<RectTransform>(child, kUIRectTransform);
    const LayoutGroup* group = FirstOfKind<LayoutGroup>(child, kUILayoutGroup);
    const Text* text = FirstOfKind<Text>(child, kUIText);
    // The first enabled source wins, and a disabled group or Text falls through to the next one. A
    // nested group answers with its own PreferredSize, which comes back here for its children.
    if (group && group->enabled())
        s.preferred = group->PreferredSize();
    else if (text && text->enabled())
        s.preferred = {text->PreferredWidth(), text->PreferredHeight()};
    else if (rt)
        s.preferred = CurrentSize(*rt);
    // Overrides work per value, so a LayoutElement that sets only preferredHeight leaves the width
    // measured above. Zero counts as set; negative values do not.
    if (const auto* e = FirstOfKind<LayoutElement>(child, kUILayoutElement); e && e->enabled()) {
        if (e->minWidth >= 0) s.min.x = e->minWidth;
        if (e->minHeight >= 0) s.min.y = e->minHeight;
        if (e->preferredWidth >= 0) s.preferred.x = e->preferredWidth;
        if (e->preferredHeight >= 0) s.preferred.y = e->preferredHeight;
        if (e->flexibleWidth >= 0) s.flexible.x = e->flexibleWidth;
        if (e->flexibleHeight >= 0) s.flexible.y = e->flexibleHeight;
    }
    // The minimum acts as a floor: a text 18 high with minHeight 40 ends up with a preferred
    // height of 40.
    s.preferred = {std::max(s.preferred.x, s.min.x), std::max(s.preferred.y, s.min.y)};
    return s;
}

Vec2 LayoutGroup::PreferredSize() const {
    const int a = axis(), o = 1 - a;
    float along = 0, across = 0;
    int count = 0;
    for (const GameObject* child : gameObject()->children()) {
        if (!TakesPart(*child)) continue;
        LayoutSizes s = LayoutSizesOf(*child);
        along += Axis(s.preferred, a);
        across = std::max(across, Axis(s.preferred, o));
        ++count;
    }
    // Spacing goes between children only. A column of three children 30 high with spacing 10 and 5
    // of padding above and below gives 90 + 20 + 10 = 120.
    if (count > 1) along += spacing * static_cast<float>(count - 1);
    Vec2 size;
    float padX = padding.left + padding.right, padY = padding.top + padding.bottom;
    SetAxis(size, a, along + (a == 0 ? padX : padY));
    SetAxis(size, o, across + (o == 0 ? padX : padY));
    return size;
}

void LayoutGroup::Arrange() {
    const RectTransform* own = FirstOfKind<RectTransform>(*gameObject(), kUIRectTransform);
    if (!own) return;
    const int a = axis(), o = 1 - a;
    const bool controlAlong = a == 0 ? childControlWidth : childControlHeight;
    const bool controlAcross = o == 0 ? childControlWidth : childControlHeight;
    const bool expandAlong = a == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandAcross = o == 0 ? childForceExpandWidth : childForceExpandHeight;
    const Vec2 inner{own->rect.width - padding.left - padding.right,
                     own->rect.height - padding.top - padding.bottom};

    struct Item {
        RectTransform* rt;
        LayoutSizes sizes;
        Vec2 size;
    };
    std::vector<Item> items;
    for (GameObject* child : gameObject()->children()) {
        if (!TakesPart(*child)) continue;
        RectTransform* rt = FirstOfKind<RectTransform>(*child, kUIRectTransform);
        items.push_back({rt, LayoutSizesOf(*child), CurrentSize(*rt)});
    }
    // Has to come before the spacing sum, because size() - 1 is unsigned and would wrap round for
    // an empty list.
    if (items.empty()) return;

    float total = spacing * static_cast<float>(items.size() - 1);
    float weights = 0;
    for (Item& it : items) {
        if (controlAlong) SetAxis(it.size, a, Axis(it.sizes.preferred, a));
        total += Axis(it.size, a);
        float flexible = Axis(it.sizes.flexible, a);
        weights += flexible > 0 ? flexible : (expandAlong ? 1.0f : 0.0f);
    }
    float extra = Axis(inner, a) - total;
    // Shares the spare space by weight. With 200 inside, two children of 40 and spacing 20, extra
    // is 100; weights 1 and 3 give 65 and 115. The weights test also prevents a division by zero.
    // When extra is negative nothing shrinks, and the children run past the far edge.
    if (extra > 0 && controlAlong && weights > 0) {
        for (Item& it : items) {
            float flexible = Axis(it.sizes.flexible, a);
            float w = flexible > 0 ? flexible : (expandAlong ? 1.0f : 0.0f);
            SetAxis(it.size, a, Axis(it.size, a) + extra * w / weights);
        }
        // The space is used up, so alignment must not shift the first child as well.
        extra = 0;
    }
    // The alignment value counts through a 3 by 3 grid row by row. Value 5 is column 2, row 1,
    // which gives shares of 1 horizontally and 0.5 vertically.
    const int column = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    const float alongShare = (a == 0 ? column : row) * 0.5f;
    const float acrossShare = (o == 0 ? column : row) * 0.5f;

    float cursor = std::max(extra, 0.0f) * alongShare;
    for (Item& it : items) {
        if (controlAcross) {
            bool fill = expandAcross || Axis(it.sizes.flexible, o) > 0;
            SetAxis(it.size, o, fill ? Axis(inner, o) : Axis(it.sizes.preferred, o));
        }
        // Negative when the child is larger than the space, so a centred child then sticks out
        // equally on both sides.
        float acrossOffset = (Axis(inner, o) - Axis(it.size, o)) * acrossShare;
        // Distances of the child's top-left corner from the group's top-left corner.
        float left = padding.left + (a == 0 ? cursor : acrossOffset);
        float top = padding.top + (a == 1 ? cursor : acrossOffset);
        RectTransform& rt = *it.rt;
        // With both anchors on the parent's top-left corner their span is zero, so sizeDelta is
        // the whole size. y points up, hence the negative top. A 100 x 40 child at left 10, top 20
        // with a centred pivot lands at (60, -40).
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.sizeDelta = it.size;
        rt.anchoredPosition = {left + rt.pivot.x * it.size.x, -top - (1 - rt.pivot.y) * it.size.y};
        cursor += Axis(it.size, a) + spacing;
    }
}

void FieldTraits<LayoutPadding>::Read(const Json& j, LayoutPadding& out, ReferenceReader&,
                                      const std::string& where) {
    static const char* const keys[] = {"left", "right", "top", "bottom"};
    // Starts from the current values; out is assigned only after a successful read, so a bad field
    // leaves the padding as it was.
    float v[4] = {out.left, out.right, out.top, out.bottom};
    if (ReadFloats(j, v, 4, keys))
        out = {v[0], v[1], v[2], v[3]};
    else
        ReportFieldError(where, "expected [left, right, top, bottom]");
}

Json FieldTraits<LayoutPadding>::Write(const LayoutPadding& v) {
    return Json::array({v.left, v.right, v.top, v.bottom});
}

// The fields belong to LayoutGroup but each describer is typed for a concrete class, so one
// template keeps both field lists identical.
template <class T>
static void DescribeGroup(TypeDescriber<T>& d) {
    d.Field("padding", &LayoutGroup::padding)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("childControlWidth", &LayoutGroup::childControlWidth)
        .Field("childControlHeight", &LayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
}

void VerticalLayoutGroup::Describe(TypeDescriber<VerticalLayoutGroup>& d) { DescribeGroup(d); }
void HorizontalLayoutGroup::Describe(TypeDescriber<HorizontalLayoutGroup>& d) { DescribeGroup(d); }

TB_COMPONENT(VerticalLayoutGroup)
TB_COMPONENT(HorizontalLayoutGroup)

}  // namespace tb
