/*
 * Lays out canvas trees and lists the inputs a layout depends on, so that a caller can tell when
 * one is out of date. Canvases gives the outermost canvases in order, CanvasInputs and
 * ElementInputs flatten what would be read into words, and LayOut walks a tree through Visit.
 * Visit hands a Frame down by value, stores the results in the components and appends the graphics
 * to the caller's list. Whatever Visit comes to read must also go into DigestElement, or a change
 * to it goes unnoticed.
 */
#include "platform/ui/UILayoutPass.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIKinds.h"
#include "platform/ui/UISystem.h"

namespace tb {
namespace {

// The local rectangle is relative to the pivot: {-50, -10, 100, 20} with the pivot at (200, 100)
// and scale 2 covers x 100 to 300 and y 80 to 120.
UIRect ToScreen(const UIRect& local, Vec2 pivotScreen, Vec2 scale) {
    float x0 = pivotScreen.x + local.x * scale.x, x1 = pivotScreen.x + local.xMax() * scale.x;
    float y0 = pivotScreen.y + local.y * scale.y, y1 = pivotScreen.y + local.yMax() * scale.y;
    // A mirrored element (negative scale) still covers an ordinary rectangle.
    return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

// The inputs as a list of words, compared whole with the list of the last layout: exact, and a
// straight run of stores (a hash chain of multiplies cost as much as the layout it saved).
struct LayoutDigest {
    // Writing starts over the words of the previous use. The vector is not cut back afterwards, so
    // only the first count() words are valid and the rest are stale.
    explicit LayoutDigest(LayoutInputs& list)
        : words(list.words), at(list.words.data()), end(list.words.data() + list.words.size()) {}
    // A cursor of pointers, not a count: a store of a word cannot change a pointer, so the loop
    // keeps them in registers. Room is made once per element (Reserve), so a word is a bare store.
    void Word(uint64_t w) {
        assert(at < end);
        *at++ = w;
    }
    void Reserve(size_t n) {
        if (static_cast<size_t>(end - at) < n) Grow(n);
    }
    // The resize may move the storage, so the cursor is kept as an offset and both pointers are
    // set again. With 100 words used and 89 wanted, the list grows to 456.
    void Grow(size_t n) {
        const size_t used = static_cast<size_t>(at - words.data());
        words.resize(std::max(used * 2 + 256, used + n));
        at = words.data() + used;
        end = words.data() + words.size();
    }
    size_t count() const { return static_cast<size_t>(at - words.data()); }
    std::vector<uint64_t>& words;
    uint64_t* at;
    uint64_t* end;
    // Compares bit patterns, not values: 0 and -0 count as a change, while a NaN that stays the
    // same does not force a layout each time.
    void Add(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Word(bits);
    }
    void Add(int i) { Word(static_cast<uint32_t>(i)); }
    void Add(bool b) { Word(b ? 0x9e37u : 0x79b9u); }
    void Add(const void* p) { Word(reinterpret_cast<uintptr_t>(p)); }
    void Add(Vec2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(Vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const Color& c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    // Two words whatever the length, which keeps a component's words under the fixed bound.
    void Add(const std::string& text) {
        Word(text.size());
        Word(std::hash<std::string_view>{}(text));
    }
};

// The most words one component adds below (all its kinds together), with room to spare.
constexpr size_t kWordsPerComponent = 80;

// What the layout of an element reads, as LayOut visits it: an inactive element counts by its flag
// alone, and only components with an interface kind count.
void DigestElement(const GameObject& object, LayoutDigest& d, bool withChildren = true) {
    // The object's own words, its components' and its child count (with the children themselves
    // when they are not digested whole); a child digested whole makes its own room.
    d.Reserve(9 + kWordsPerComponent * object.components().size() +
              (withChildren ? 0 : object.children().size()));
    d.Add(&object);
    d.Add(object.activeSelf());
    // Visit stops at the same test, so changes inside an inactive subtree cannot affect the layout
    // and are left out.
    if (!object.activeSelf()) return;
    d.Add(object.transform().localPosition());
    d.Add(object.transform().localScale());
    for (const auto& c : object.components()) {
        const unsigned k = UIKindOf(*c);
        if (!k) continue;
        d.Add(c.get());
        d.Add(c->enabled());
        if (k & kUIRectTransform) {
            const auto* rt = static_cast<const RectTransform*>(c.get());
            d.Add(rt->anchorMin);
            d.Add(rt->anchorMax);
            d.Add(rt->pivot);
            d.Add(rt->sizeDelta);
            d.Add(rt->anchoredPosition);
        }
        if (k & kUIGraphic) {
            const auto* g = static_cast<const Graphic*>(c.get());
            d.Add(g->color);
            d.Add(g->raycastTarget);
            d.Word(g->layoutVersion());
        }
        // Kinds are bits that can overlap: a Text is a Graphic too and adds the words of both
        // blocks, which counts towards kWordsPerComponent.
        if (k & kUIText) {
            const auto* t = static_cast<const Text*>(c.get());
            d.Add(t->text);
            d.Add(t->font);
            d.Add(t->fontSize);
            d.Add(static_cast<int>(t->alignment));
            d.Add(static_cast<int>(t->horizontalOverflow));
            d.Add(static_cast<int>(t->verticalOverflow));
            d.Add(t->lineSpacing);
            d.Add(t->richText);
            d.Add(t->bestFit);
            d.Add(t->minFontSize);
        }
        if (k & kUILayoutGroup) {
            const auto* g = static_cast<const LayoutGroup*>(c.get());
            d.Add(g->padding.left);
            d.Add(g->padding.right);
            d.Add(g->padding.top);
            d.Add(g->padding.bottom);
            d.Add(g->spacing);
            d.Add(static_cast<int>(g->childAlignment));
            d.Add(g->childControlWidth);
            d.Add(g->childControlHeight);
            d.Add(g->childForceExpandWidth);
            d.Add(g->childForceExpandHeight);
        }
        if (k & kUILayoutElement) {
            const auto* e = static_cast<const LayoutElement*>(c.get());
            d.Add(e->ignoreLayout);
            d.Add(e->minWidth);
            d.Add(e->minHeight);
            d.Add(e->preferredWidth);
            d.Add(e->preferredHeight);
            d.Add(e->flexibleWidth);
            d.Add(e->flexibleHeight);
        }
        if (k & kUIFitter) {
            const auto* f = static_cast<const ContentSizeFitter*>(c.get());
            d.Add(static_cast<int>(f->horizontalFit));
            d.Add(static_cast<int>(f->verticalFit));
        }
        if (k & kUISlider) {
            const auto* s = static_cast<const Slider*>(c.get());
            d.Add(s->minValue);
            d.Add(s->maxValue);
            d.Add(s->wholeNumbers);
            d.Add(s->value);
            d.Add(static_cast<int>(s->direction));
            d.Add(s->fillRect.Get());
            d.Add(s->handleRect.Get());
        }
        if (k & kUICanvasGroup) {
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            d.Add(g->alpha);
            d.Add(g->blocksRaycasts);
        }
        if (k & kUICanvas) {
            const auto* cv = static_cast<const Canvas*>(c.get());
            d.Add(cv->referenceResolution);
            d.Add(cv->matchWidthOrHeight);
            d.Add(cv->sortingOrder);
        }
    }
    // With children given by address alone, adding, removing or reordering them changes this list,
    // while a change inside one shows only in that child's own ElementInputs.
    d.Word(object.children().size());
    for (const GameObject* child : object.children()) {
        if (withChildren)
            DigestElement(*child, d);
        else
            d.Add(child);
    }
}

}  // namespace

UILayoutPass::UILayoutPass(Engine& engine) : engine_(engine), measurer_(&UISystem::MeasurerFor(engine)) {}

std::vector<Canvas*> UILayoutPass::Canvases() const {
    struct Root {
        Canvas* canvas;
        std::vector<size_t> place;  // sibling indices from the scene root down
    };
    std::vector<Root> canvases;
    for (Canvas* c : Canvas::Enabled()) {
        GameObject* object = c->gameObject();
        // The list of enabled canvases is not limited to this engine's objects.
        if (&object->engine() != &engine_ || !object->activeInHierarchy()) continue;
        bool nested = false;
        for (GameObject* up = object->parent(); up && !nested; up = up->parent()) {
            const Canvas* outer = FirstOfKind<Canvas>(*up, kUICanvas);
            // A canvas below an enabled one is reached by the outer canvas's Visit and would be
            // laid out twice as a root. A disabled outer canvas does not count, so the inner one
            // is then a root itself.
            nested = outer && outer->enabled();
        }
        if (nested) continue;
        Root root{c, {}};
        // Collected from the canvas upwards, then reversed: the fourth child of the second root
        // object gets {1, 3}.
        for (GameObject* o = object; o; o = o->parent()) {
            const auto& siblings = o->parent() ? o->parent()->children() : engine_.roots();
            root.place.push_back(
                static_cast<size_t>(std::find(siblings.begin(), siblings.end(), o) - siblings.begin()));
        }
        std::reverse(root.place.begin(), root.place.end());
        canvases.push_back(std::move(root));
    }
    // Lower sortingOrder comes first. Equal orders fall back to hierarchy order by comparing the
    // index lists, so {0, 5} comes before {1} and a parent before its descendants.
    std::sort(canvases.begin(), canvases.end(), [](const Root& a, const Root& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.place < b.place;
    });
    std::vector<Canvas*> out;
    out.reserve(canvases.size());
    for (const Root& r : canvases) out.push_back(r.canvas);
    return out;
}

void UILayoutPass::CanvasInputs(Canvas& canvas, LayoutInputs& out) const {
    LayoutDigest d{out};
    d.Reserve(3);
    d.Add(engine_.screen.width);
    d.Add(engine_.screen.height);
    // Text sizes depend on the measurer, so a different one must make the list differ.
    d.Add(measurer_);
    DigestElement(*canvas.gameObject(), d, false);
    out.size = d.count();
}

// Covers the element's whole active subtree but not the frame it gets from its canvas, so an
// unchanged list means an unchanged layout only while CanvasInputs is unchanged too.
void UILayoutPass::ElementInputs(const GameObject& element, LayoutInputs& out) const {
    LayoutDigest d{out};
    DigestElement(element, d);
    out.size = d.count();
}

void UILayoutPass::LayOut(Canvas& canvas, std::vector<Placed>& out, const std::vector<char>& layOutChild,
                          std::vector<size_t>& childStart) {
    // Visit reaches the caller's vectors through these members, which are set only for the length
    // of this call.
    out_ = &out;
    layOutChild_ = &layOutChild;
    childStart_ = &childStart;
    const float width = static_cast<float>(std::max(engine_.screen.width, 1));
    const float height = static_cast<float>(std::max(engine_.screen.height, 1));
    float scale = canvas.ScaleFor(engine_.screen.width, engine_.screen.height);
    canvas.scaleFactor = scale;
    // Of the canvas's own RectTransform only the pivot matters here; its size comes from the
    // screen.
    const RectTransform* rt = FirstOfKind<RectTransform>(*canvas.gameObject(), kUIRectTransform);
    Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    // A 1920 by 1080 screen at scale 2 gives 960 by 540 units; with a central pivot the rectangle
    // starts at (-480, -270) and the pivot lands on pixel (960, 540).
    Vec2 size{width / scale, height / scale};
    Frame root;
    root.localRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    root.pivotScreen = {pivot.x * width, pivot.y * height};
    root.scale = {scale, scale};
    root.canvas = &canvas;
    Visit(*canvas.gameObject(), root, &root);
    out_ = nullptr;
    layOutChild_ = nullptr;
    childStart_ = nullptr;
}

void UILayoutPass::Visit(GameObject& object, const Frame& parent, const Frame* rootOverride) {
    // An inactive object's components keep the values of their last layout, and nothing of it
    // joins the output.
    if (!object.activeSelf()) return;
    // One look at the components, by kind.
    RectTransform* rt = nullptr;
    ContentSizeFitter* fitter = nullptr;
    Slider* slider = nullptr;
    bool mask = false;
    LayoutGroup* group = nullptr;
    float groupAlpha = 1;
    bool groupBlocks = true;
    unsigned kinds = 0;
    for (const auto& c : object.components()) {
        unsigned k = UIKindOf(*c);
        kinds |= k;
        if (!k) continue;
        // Taken before the enabled test, so a disabled RectTransform still places its object.
        if ((k & kUIRectTransform) && !rt) rt = static_cast<RectTransform*>(c.get());
        if (!c->enabled()) continue;
        if ((k & kUIFitter) && !fitter) fitter = static_cast<ContentSizeFitter*>(c.get());
        if ((k & kUISlider) && !slider) slider = static_cast<Slider*>(c.get());
        if ((k & kUILayoutGroup) && !group) group = static_cast<LayoutGroup*>(c.get());
        if (k & kUIMask) mask = true;
        if (k & kUICanvasGroup) {
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            // Several groups on one object combine: alphas multiply, and one that does not block
            // raycasts decides for all.
            groupAlpha *= g->alpha;
            groupBlocks = groupBlocks && g->blocksRaycasts;
        }
    }

    // A copy, so what this object changes reaches its descendants but not its siblings.
    Frame f = parent;
    const Vec3 ls3 = object.transform().localScale();
    const Vec3 lp3 = object.transform().localPosition();
    const Vec2 localScale{ls3.x, ls3.y}, localPosition{lp3.x, lp3.y};

    if (rootOverride) {
        f = *rootOverride;
    } else if (rt) {
        // The parent's size is stored before Fit runs, and sizeDelta is read after it, so a size
        // set by Fit counts in this same pass.
        rt->parentSize_ = parent.localRect.size();
        if (fitter) fitter->Fit();
        const Vec2 pmin = parent.localRect.min(), psize = parent.localRect.size();
        // Anchors become points in the parent's local units. For a parent 200 wide with a central
        // pivot, anchors 0.25 and 0.75 give -50 and 50; a sizeDelta.x of 20 then makes the element
        // 120 wide.
        const Vec2 amin{pmin.x + rt->anchorMin.x * psize.x, pmin.y + rt->anchorMin.y * psize.y};
        const Vec2 amax{pmin.x + rt->anchorMax.x * psize.x, pmin.y + rt->anchorMax.y * psize.y};
        const Vec2 size = amax - amin + rt->sizeDelta;
        const Vec2 reference{amin.x + (amax.x - amin.x) * rt->pivot.x,
                             amin.y + (amax.y - amin.y) * rt->pivot.y};
        const Vec2 pivotLocal = reference + rt->anchoredPosition + localPosition;
        // The offset is scaled by the parent's scale only; the object's own scale applies to its
        // contents, around its pivot.
        f.pivotScreen = {parent.pivotScreen.x + pivotLocal.x * parent.scale.x,
                         parent.pivotScreen.y + pivotLocal.y * parent.scale.y};
        f.scale = {parent.scale.x * localScale.x, parent.scale.y * localScale.y};
        f.localRect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    } else {
        // Without a RectTransform the object keeps the parent's localRect, so its children anchor
        // to that same rectangle, moved and scaled with this object.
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
    // Carries on down the tree: a group at 0.5 inside another at 0.5 draws at 0.25, and once
    // raycasts are not blocked no descendant can turn that back on.
    f.alpha *= groupAlpha;
    f.blocksRaycasts = f.blocksRaycasts && groupBlocks;
    // Must come before the children are visited, so that changes to rectangles below this object
    // show in this layout.
    if (slider) slider->UpdateVisuals();

    if (kinds & kUIGraphic) {
        // Tests against the ancestors' clip only, since this object's own mask is applied further
        // down. An overlap without width or height counts as not shown; alpha plays no part.
        const bool shown =
            !f.clipped || (f.clip.Intersect(screen).width > 0 && f.clip.Intersect(screen).height > 0);
        for (const auto& c : object.components()) {
            unsigned k = UIKindOf(*c);
            if (!(k & kUIGraphic) || !c->enabled()) continue;
            auto* g = static_cast<Graphic*>(c.get());
            g->screenRect = screen;
            g->pixelScale = f.scale;
            // Starts again from the authored colour, so that group alpha does not build up from
            // one layout to the next.
            g->drawColor = g->color;
            g->drawColor.a *= f.alpha;
            g->clipped = f.clipped;
            g->clipRect = f.clip;
            g->blocksRaycasts = f.blocksRaycasts;
            g->canvas = f.canvas;
            // Text is laid out in local units, before scaling, so its lines break at the same
            // places whatever the pixel scale.
            if (k & kUIText)
                static_cast<Text*>(g)->Relayout(f.localRect.width, f.localRect.height, *measurer_);
            // Clipped graphics are listed as well, marked as not shown. A parent's graphics come
            // before its children's.
            out_->push_back({g, shown});
        }
    }

    if (mask) {
        // Nested masks narrow the clip to their common part; the first mask on the way down sets
        // it whole.
        f.clip = f.clipped ? f.clip.Intersect(screen) : screen;
        f.clipped = true;
    }
    // Runs once this object's rectangle is stored and before any child is visited, so that the
    // places it gives the children take effect in this pass.
    if (group) group->Arrange();

    if (!rootOverride) {
        for (GameObject* child : object.children()) Visit(*child, f, nullptr);
        return;
    }
    // The canvas's children are laid out as asked; where each one's graphics begin is noted.
    const auto& children = object.children();
    // A skipped child gets the same start as the next one: with 3 graphics on the canvas itself, 2
    // in the first child and the second skipped, the starts are 3, 5, 5.
    childStart_->assign(children.size(), 0);
    for (size_t i = 0; i < children.size(); ++i) {
        (*childStart_)[i] = out_->size();
        // A child beyond the end of the flags counts as not asked for.
        if (i < layOutChild_->size() && (*layOutChild_)[i]) Visit(*children[i], f, nullptr);
    }
}

}  // namespace tb
