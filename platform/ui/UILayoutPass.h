#pragma once
// The layout of one canvas (UISystem::Refresh runs it for the canvases whose inputs changed):
// computes the rectangles, runs content size fitters, slider visuals and layout groups, lays out
// texts, and collects the canvas's graphics in draw order. CanvasInputs() and ElementInputs() list
// everything that layout reads, so that what has not changed is not laid out again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace tb {

class Canvas;
class Engine;
class GameObject;
class TextMeasurer;

// A list of layout inputs: the first `size` words count. The words are rewritten whole every frame
// and the list keeps its length between frames, so a frame neither allocates nor fills it.
struct LayoutInputs {
    std::vector<uint64_t> words;
    size_t size = 0;
    bool operator==(const LayoutInputs& other) const {
        return size == other.size &&
               std::equal(words.begin(), words.begin() + static_cast<ptrdiff_t>(size), other.words.begin());
    }
};

class UILayoutPass {
public:
    struct Placed {
        Graphic* graphic;
        bool shown;  // not clipped away
    };

    explicit UILayoutPass(Engine& engine);

    // The outermost enabled canvases on active objects (one inside another belongs to it), in draw
    // order: by sorting order, then in scene order.
    std::vector<Canvas*> Canvases() const;
    // Layout inputs as words (a text as its length and hash), for a canvas's own object (with the
    // screen and the measurer, and its children by identity) and for one element with everything
    // below it: its transform's position and scale and the fields of its interface components, for
    // every active element.
    void CanvasInputs(Canvas& canvas, LayoutInputs& out) const;
    void ElementInputs(const GameObject& element, LayoutInputs& out) const;
    // Lays out the canvas's own object and those of its children that layOutChild marks (by
    // place); appends every enabled graphic it reached, back to front. childStart gets, for each
    // child, where its graphics begin in `out` (the canvas's own come first).
    void LayOut(Canvas& canvas, std::vector<Placed>& out, const std::vector<char>& layOutChild,
                std::vector<size_t>& childStart);

private:
    struct Frame {
        UIRect localRect;  // the element's rectangle in its own units, relative to its pivot
        Vec2 pivotScreen;  // where its pivot is on the screen, in pixels
        Vec2 scale{1, 1};  // screen pixels per local unit
        float alpha = 1;
        bool blocksRaycasts = true;
        bool clipped = false;
        UIRect clip;
        Canvas* canvas = nullptr;
    };
    void Visit(GameObject& object, const Frame& parent, const Frame* rootOverride);

    Engine& engine_;
    std::vector<Placed>* out_ = nullptr;
    const std::vector<char>* layOutChild_ = nullptr;
    std::vector<size_t>* childStart_ = nullptr;
    const TextMeasurer* measurer_ = nullptr;  // the engine's, looked up once per pass
};

}  // namespace tb
