#pragma once
// The layout of one canvas (UISystem::Refresh runs it for the canvases whose inputs changed):
// computes the rectangles, runs content size fitters, slider visuals and layout groups, lays out
// texts, and collects the canvas's graphics in draw order. Fingerprint() digests everything that
// layout reads, so that an unchanged canvas is not laid out again.

#include <cstdint>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace tb {

class Canvas;
class Engine;
class GameObject;
class TextMeasurer;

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
    // A digest of the canvas's layout inputs: the screen, the measurer, and for every active element
    // its transform's position and scale and the fields of its interface components.
    uint64_t Fingerprint(Canvas& canvas) const;
    // Lays out the canvas; appends every enabled graphic it reached, back to front.
    void LayOut(Canvas& canvas, std::vector<Placed>& out);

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
    const TextMeasurer* measurer_ = nullptr;  // the engine's, looked up once per pass
};

}  // namespace tb
