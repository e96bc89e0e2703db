#pragma once
// One layout pass over every canvas of an engine (UISystem::Refresh runs it): computes the
// rectangles, runs content size fitters, slider visuals and layout groups, lays out texts, and
// collects the visible graphics in draw order.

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
    UILayoutPass(Engine& engine, std::vector<Graphic*>& drawList) : engine_(engine), drawList_(drawList) {}
    void Run();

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
    std::vector<Graphic*>& drawList_;
    int order_ = 0;
    const TextMeasurer* measurer_ = nullptr;  // the engine's, looked up once per pass
};

}  // namespace tb
