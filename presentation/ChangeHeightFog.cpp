/*
 * Scales the fog distances and the backdrop's alpha by the hero's height as a share of maxHeight.
 * During the flight each physics step feeds the hero's y into ApplyHeight, which works from the
 * stored origin values and not from the current ones, so repeated calls do not add up. ResetValue
 * writes those same origins back.
 */
#include "presentation/ChangeHeightFog.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/RenderSettings.h"
#include "state/Modules.h"

namespace tb {

void ChangeHeightFog::ApplyHeight(float height) {
    // A zero height of thickest fog would divide by zero: the fog is then as thick as it goes.
    const float r = maxHeight > 0 ? height / maxHeight : 1.0f;
    if (RenderSettings* air = RenderSettings::Active(engine())) {
        // With the defaults, height 25 of 50 halves the range 70..130 to 35..65. Higher up the
        // floors take over: at height 45 the end would be 13 and is held at 30.
        air->fogStartDistance = std::max(fogOrigin.x * (1 - r), fogMinValue.x);
        air->fogEndDistance = std::max(fogOrigin.y * (1 - r), fogMinValue.y);
    }
    if (matBGFakeCity) {
        Color c = colorOrigin;
        c.a = std::max(1 - r, 0.0f);
        matBGFakeCity->color = c;
    }
}

void ChangeHeightFog::ResetValue() {
    if (RenderSettings* air = RenderSettings::Active(engine())) {
        air->fogStartDistance = fogOrigin.x;
        air->fogEndDistance = fogOrigin.y;
    }
    if (matBGFakeCity) matBGFakeCity->color = colorOrigin;
}

// Outside flyScene this leaves the last fog as it was, so ending the ride takes a call to
// ResetValue.
void ChangeHeightFog::FixedUpdate() {
    const GameObject* hero = Modules::mainCharacter.Get();
    if (!hero || Modules::statusGame != StatusGame::flyScene) return;
    ApplyHeight(hero->transform().position().y);
}

void ChangeHeightFog::Describe(TypeDescriber<ChangeHeightFog>& d) {
    d.Field("maxHeight", &ChangeHeightFog::maxHeight)
        .Field("fogOrigin", &ChangeHeightFog::fogOrigin)
        .Field("fogMinValue", &ChangeHeightFog::fogMinValue)
        .Field("matBGFakeCity", &ChangeHeightFog::matBGFakeCity)
        .Field("colorOrigin", &ChangeHeightFog::colorOrigin);
    d.Operation("ResetValue", &ChangeHeightFog::ResetValue);
}

TB_COMPONENT(ChangeHeightFog)

}  // namespace tb
