#pragma once
// Calls operations on the raw pointer events of its element: a full-screen input area that turns
// touches into gestures. onHeld runs every frame after the down frame while the pointer stays down
// (the release frame included, before onUp). Handlers read the pointer through
// EventSystem::currentPointer().

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UICall.h"

namespace tb {

class PointerEvents : public Component, public PointerHandler {
public:
    std::vector<UICall> onDown;
    std::vector<UICall> onHeld;
    std::vector<UICall> onUp;
    std::vector<UICall> onClick;

    bool TakesPress() const override { return true; }
    void OnPointerDown(PointerEventData&) override { InvokeAll(onDown); }
    void OnPointerHeld(PointerEventData&) override { InvokeAll(onHeld); }
    void OnPointerUp(PointerEventData&) override { InvokeAll(onUp); }
    void OnPointerClick(PointerEventData&) override { InvokeAll(onClick); }

    static void Describe(TypeDescriber<PointerEvents>& d);
};

}  // namespace tb
