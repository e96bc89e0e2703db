#include "platform/ui/UILayoutPass.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tb {
namespace {

UIRect ToScreen(const UIRect& local, Vec2 pivotScreen, Vec2 scale) {
    float x0 = pivotScreen.x + local.x * scale.x, x1 = pivotScreen.x + local.xMax() * scale.x;
    float y0 = pivotScreen.y + local.y * scale.y, y1 = pivotScreen.y + local.yMax() * scale.y;
    // A mirrored element (negative scale) still covers an ordinary rectangle.
    return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

}  // namespace

void UILayoutPass::CollectCanvases(GameObject& object, std::vector<Canvas*>& out) {
    if (!object.activeInHierarchy()) return;
    if (Canvas* c = object.GetComponent<Canvas>(); c && c->enabled()) {
        out.push_back(c);  // canvases further down belong to this one
        return;
    }
    for (GameObject* child : object.children()) CollectCanvases(*child, out);
}

void UILayoutPass::Run() {
    for (Graphic* g : drawList_) g->visible = false;
    drawList_.clear();
    order_ = 0;

    std::vector<Canvas*> canvases;
    for (GameObject* root : engine_.roots()) CollectCanvases(*root, canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    const float width = static_cast<float>(std::max(engine_.screen.width, 1));
    const float height = static_cast<float>(std::max(engine_.screen.height, 1));
    for (Canvas* canvas : canvases) {
        float scale = canvas->ScaleFor(engine_.screen.width, engine_.screen.height);
        canvas->scaleFactor = scale;
        const RectTransform* rt = canvas->GetComponent<RectTransform>();
        Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        Vec2 size{width / scale, height / scale};
        Frame root;
        root.localRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        root.pivotScreen = {pivot.x * width, pivot.y * height};
        root.scale = {scale, scale};
        root.canvas = canvas;
        Visit(*canvas->gameObject(), root, &root);
    }
}

void UILayoutPass::Visit(GameObject& object, const Frame& parent, const Frame* rootOverride) {
    if (!object.activeSelf()) return;
    Frame f = parent;
    RectTransform* rt = object.GetComponent<RectTransform>();
    const Vec3 ls3 = object.transform().localScale();
    const Vec3 lp3 = object.transform().localPosition();
    const Vec2 localScale{ls3.x, ls3.y}, localPosition{lp3.x, lp3.y};

    if (rootOverride) {
        f = *rootOverride;
    } else if (rt) {
        rt->parentSize_ = parent.localRect.size();
        if (auto* fitter = object.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->Fit();
        const Vec2 pmin = parent.localRect.min(), psize = parent.localRect.size();
        const Vec2 amin{pmin.x + rt->anchorMin.x * psize.x, pmin.y + rt->anchorMin.y * psize.y};
        const Vec2 amax{pmin.x + rt->anchorMax.x * psize.x, pmin.y + rt->anchorMax.y * psize.y};
        const Vec2 size = amax - amin + rt->sizeDelta;
        const Vec2 reference{amin.x + (amax.x - amin.x) * rt->pivot.x, amin.y + (amax.y - amin.y) * rt->pivot.y};
        const Vec2 pivotLocal = reference + rt->anchoredPosition + localPosition;
        f.pivotScreen = {parent.pivotScreen.x + pivotLocal.x * parent.scale.x,
                         parent.pivotScreen.y + pivotLocal.y * parent.scale.y};
        f.scale = {parent.scale.x * localScale.x, parent.scale.y * localScale.y};
        f.localRect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    } else {
        f.pivotScreen = {parent.pivotScreen.x + localPosition.x * parent.scale.x,
                         parent.pivotScreen.y + localPosition.y * parent.scale.y};
        f.scale = {parent.scale.x * localScale.x, parent.scale.y * localScale.y};
    }
    const UIRect screen = ToScreen(f.localRect, f.pivotScreen, f.scale);
    if (rt) {
        rt->rect = f.localRect;
        rt->screenRect = screen;
        rt->pixelScale = f.scale;
        rt->laidOutAnchoredPosition = rt->anchoredPosition;
        rt->canvas = f.canvas;
    }

    for (const CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        f.alpha *= g->alpha;
        f.blocksRaycasts = f.blocksRaycasts && g->blocksRaycasts;
    }
    if (auto* slider = object.GetComponent<Slider>(); slider && slider->enabled()) slider->UpdateVisuals();

    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        g->screenRect = screen;
        g->pixelScale = f.scale;
        g->drawColor = g->color;
        g->drawColor.a *= f.alpha;
        g->clipped = f.clipped;
        g->clipRect = f.clip;
        g->blocksRaycasts = f.blocksRaycasts;
        g->canvas = f.canvas;
        g->drawOrder = order_++;
        if (auto* text = dynamic_cast<Text*>(g)) text->Relayout(f.localRect.width, f.localRect.height);
        g->visible = !f.clipped || (f.clip.Intersect(screen).width > 0 && f.clip.Intersect(screen).height > 0);
        if (g->visible) drawList_.push_back(g);
    }

    if (auto* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
        f.clip = f.clipped ? f.clip.Intersect(screen) : screen;
        f.clipped = true;
    }
    if (auto* group = object.GetComponent<LayoutGroup>(); group && group->enabled()) group->Arrange();

    for (GameObject* child : object.children()) Visit(*child, f, nullptr);
}

}  // namespace tb
