/*
 * Animates a number and its label in physics steps. Start records the label's own colour and size,
 * StartEffect derives the change per step from them, and FixedUpdate applies it until mesEffect
 * turns false. Start therefore has to run before StartEffect, or the effect would work from the
 * default colour and size and restore those at the end.
 */
#include "flow/EffectUpScore.h"

#include <algorithm>
#include <string>

#include "platform/core/Rounding.h"

namespace tb {
namespace {

Color Add(Color a, Color b, float sign) {
    return {a.r + sign * b.r, a.g + sign * b.g, a.b + sign * b.b, a.a + sign * b.a};
}

}  // namespace

void EffectUpScore::Awake() {
    if (!myText) myText = GetComponent<Text>();
}

void EffectUpScore::Start() {
    // Integer division: 10 gives 5, 5 gives 2 and 1 gives 0, which StartEffect raises to 1 for its
    // divisions.
    timeHalfEffect = timeEffect / 2;
    if (const Text* text = myText.Get()) {
        oldColor = text->color;
        oldSize = static_cast<float>(text->fontSize);
    }
}

void EffectUpScore::StartEffect(float score) {
    // Scene data may set fewer than two steps; the effect then runs its shortest form.
    const float steps = static_cast<float>(std::max(timeEffect, 1));
    const float half = static_cast<float>(std::max(timeHalfEffect, 1));
    scoreNew = score;
    // A score of 500 over 10 steps adds 50 per step.
    stepScore = score / steps;
    stepColor = {(colorEffect.r - oldColor.r) / half, (colorEffect.g - oldColor.g) / half,
                 (colorEffect.b - oldColor.b) / half, (colorEffect.a - oldColor.a) / half};
    stepSize = static_cast<float>(addSizeFont) / half;
    scoreRun = 0;
    runTime = 0;
    runUp = true;
    mesEffect = true;
}

void EffectUpScore::FixedUpdate() {
    if (!mesEffect) return;
    Text* text = myText.Get();
    scoreRun += stepScore;
    // The count never overshoots: the second half would otherwise show up to 110 % of the target.
    scoreRun = scoreNew >= 0 ? std::min(scoreRun, scoreNew) : std::max(scoreRun, scoreNew);
    Show(scoreRun);

    // With a half of 5, five steps grow, one only turns the direction, five shrink and one
    // finishes: 12 in all.
    if (runTime < timeHalfEffect) {
        runTime += 1;
        if (text) {
            const float sign = runUp ? 1.0f : -1.0f;
            text->color = Add(text->color, stepColor, sign);
            // The size is a whole number, so it is rounded at every step and the errors can add
            // up; the last step restores the recorded size.
            text->fontSize = RoundToInt(static_cast<float>(text->fontSize) + sign * stepSize);
        }
    } else if (runUp) {
        runUp = false;
        runTime = 0;
    } else {
        mesEffect = false;
        // Sums of fractions may stop just short of the target, so it is shown once more directly.
        Show(scoreNew);
        if (text) {
            text->color = oldColor;
            text->fontSize = RoundToInt(oldSize);
        }
    }
}

void EffectUpScore::Show(float value) const {
    if (Text* text = myText.Get()) text->text = std::to_string(RoundToInt(value));
}

void EffectUpScore::Describe(TypeDescriber<EffectUpScore>& d) {
    using E = EffectUpScore;
    d.Field("timeEffect", &E::timeEffect)
        .Field("colorEffect", &E::colorEffect)
        .Field("addSizeFont", &E::addSizeFont)
        .Field("timeHalfEffect", &E::timeHalfEffect)
        .Field("runTime", &E::runTime)
        .Field("myText", &E::myText)
        .Field("mesEffect", &E::mesEffect)
        .Field("oldColor", &E::oldColor)
        .Field("oldSize", &E::oldSize)
        .Field("stepScore", &E::stepScore)
        .Field("stepColor", &E::stepColor)
        .Field("stepSize", &E::stepSize)
        .Field("runUp", &E::runUp)
        .Field("scoreNew", &E::scoreNew)
        .Field("scoreRun", &E::scoreRun);
    d.Operation("StartEffect", &E::StartEffect);
}

TB_COMPONENT(EffectUpScore)

}  // namespace tb
