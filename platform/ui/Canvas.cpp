/*
 * Computes the scale from canvas units to screen pixels and keeps one shared list of enabled
 * canvases, which OnEnable and OnDisable maintain and Enabled exposes.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tb {

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    // Blending logarithms gives a geometric mean of the two ratios: a 960 x 800 screen against 480
    // x 800 has logs 1 and 0, so a match of 0.5 yields 2^0.5, about 1.41.
    float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    return std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

namespace {
std::vector<Canvas*>& EnabledList() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

void Canvas::OnEnable() { EnabledList().push_back(this); }

void Canvas::OnDisable() {
    auto& list = EnabledList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Canvas*>& Canvas::Enabled() { return EnabledList(); }

void Canvas::Describe(TypeDescriber<Canvas>& d) {
    d.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

TB_COMPONENT(Canvas)

}  // namespace tb
