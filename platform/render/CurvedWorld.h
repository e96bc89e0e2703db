#pragma once
// The curved-world controller: the renderer bends the drawn world sideways and downwards with its
// distance from the camera, so the track seems to run over a hill. In view space, a vertex at
// depth d moves by
//     x += xBend * kScale * max(d - xBias, 0)²,   y += yBend * kScale * max(d - yBias, 0)²
// so the bias is the distance over which the world stays straight. Disabling the component or
// deactivating its object draws the world flat. Only the look changes: physics stays straight.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace tb {

class CurvedWorld : public Component {
public:
    static constexpr float kScale = 0.001f;

    float xBend = 0;
    float yBend = 0;
    float xBias = 0;
    float yBias = 0;

    // How far a point at `depth` along the view moves on the screen's x and y.
    Vec2 Offset(float depth) const;

    // The first enabled controller of an engine, or nullptr (the world is flat).
    static CurvedWorld* Active(const Engine& engine);

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeDescriber<CurvedWorld>& d);
};

}  // namespace tb
