#pragma once
// A blinking fence light: every few seconds its mesh shows the next light, red, green, yellow, red,
// ... (red and green only when it has no yellow).

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class MeshRenderer;

class ChangeLightFence : public Component {
public:
    MaterialRef lightRed, lightGreen, lightYellow;
    Vec2 timeChange{5, 10};  // seconds between changes, drawn in this range
    bool lightRedNow = true;
    bool lightYellowNow = false;

    void Start() override;
    void UpdateNewLight();

    static void Describe(TypeDescriber<ChangeLightFence>& d);

private:
    void Show(const MaterialRef& light);
    MeshRenderer* renderer_ = nullptr;
};

}  // namespace tb
