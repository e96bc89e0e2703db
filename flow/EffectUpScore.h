#pragma once
// A number that counts up to a new value over timeEffect physics steps while its label swells
// towards colorEffect and addSizeFont more points, then shrinks back: the high-score page, the
// leaderboards, the shop and the hero page show totals with it.
//
// With the defaults it takes 12 steps: the number grows by a tenth of the target per step, never
// past the target, and the last step shows the target exactly with the label's own colour and
// size again.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace tb {

class EffectUpScore : public Component {
public:
    int timeEffect = 10;                                 // steps of the count-up
    Color colorEffect{1, 0.92156863f, 0.015686275f, 1};  // the tint at the peak
    int addSizeFont = 5;
    int timeHalfEffect = 5;  // steps of each half: timeEffect / 2 from the start
    int runTime = 0;         // steps done in the current half
    Handle<Text> myText;     // this object's label unless the scene names another
    bool mesEffect = false;  // running
    Color oldColor{1, 1, 1, 1};
    float oldSize = 20;
    float stepScore = 0;
    Color stepColor{0, 0, 0, 0};
    float stepSize = 0;
    bool runUp = true;  // the first half, growing
    float scoreNew = 0;
    float scoreRun = 0;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void StartEffect(float score);

    static void Describe(TypeDescriber<EffectUpScore>& d);

private:
    void Show(float value) const;
};

}  // namespace tb
