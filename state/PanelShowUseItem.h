#pragma once
// A power-up's timer panel on the run screen, made by Modules::SetPanelShowItem: which slot of the
// two-column stack it holds, which power-up it times and the range its duration is drawn from.
// Slot s sits in column s % 2 (0 left, 1 right) and row s / 2.
//
// The countdown runs in physics steps, so the pause stops it. The flights' panels (rocket and
// head-start ride) always count; the others wait while a flight runs or the run is not in play.
// When the time is up the panel closes, ends its power-up on the hero (unless told not to) and the
// panels above it in its column drop one row. A lost run removes every panel without ending
// anything.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "state/TypeItems.h"

namespace tb {

class PanelShowUseItem : public Component {
public:
    int numberSlot = 0;
    TypeItems codeItemNow = TypeItems::coin;
    Vec2 timeUseItem{0, 0};        // shortest and longest duration in seconds
    int totalTime = 0;             // duration in physics steps
    int runTimeCool = 0;           // physics steps counted so far
    Handle<Image> imgProgressBar;  // the fill bar, child "RunTime"
    bool handleContent = true;     // closing also ends the power-up

    void Start() override;
    void FixedUpdate() override;

    // Draws a new duration from the range (whole seconds) and counts again from zero.
    void ResetTime(Vec2 newTime);
    // Closes the panel at the next physics step.
    void RemovePanel(bool handleContentInput);
    // Scheduled when the time is up: ends the power-up, closes the gap, removes the panel.
    void DestroyPanel();

    static void Describe(TypeDescriber<PanelShowUseItem>& d);

private:
    bool Counts() const;
    void EndPowerUp() const;
    void CloseGap() const;
    bool timed_ = false;  // a duration has been drawn
    bool destroyed_ = false;
};

}  // namespace tb
