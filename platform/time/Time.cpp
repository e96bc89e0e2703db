/*
 * Advances the clocks once per frame and exposes them as free functions that read the current
 * engine's TimeState. During a fixed step, time() and deltaTime() switch to the fixed clock; the
 * unscaled ones do not.
 */
#include "platform/time/Time.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace tb {

void TimeState::BeginFrame(float realDelta) {
    if (!(realDelta >= 0)) realDelta = 0;  // also NaN
    unscaledDeltaTime = realDelta;
    unscaledTime += realDelta;
    // The cap applies before the scale: a 2 s hitch at scale 0.5 adds about 0.167 s to time, but 2
    // s to unscaledTime.
    deltaTime = std::min(realDelta, maximumDeltaTime) * timeScale;
    time += deltaTime;
    // Moves a fifth of the way to the new delta: 0.02 followed by 0.03 gives 0.022. Frame 0 takes
    // its delta whole, so the average does not climb from 0.
    smoothDeltaTime = frameCount == 0 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2f;
}

namespace Time {
namespace {
TimeState& State() { return Engine::Current().time; }
}  // namespace

double time() { return State().inFixedStep ? State().fixedTime : State().time; }
double unscaledTime() { return State().unscaledTime; }
double fixedTime() { return State().fixedTime; }
float deltaTime() { return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime; }
float unscaledDeltaTime() { return State().unscaledDeltaTime; }
float smoothDeltaTime() { return State().smoothDeltaTime; }
float fixedDeltaTime() { return State().fixedDeltaTime; }
float timeScale() { return State().timeScale; }
void SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0 : scale; }
int64_t frameCount() { return State().frameCount; }
int targetFrameRate() { return State().targetFrameRate; }
void SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
}  // namespace Time

}  // namespace tb
