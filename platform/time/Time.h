#pragma once
// The engine's clocks. Scaled time stops when the time scale is 0 (the pause); unscaled time always
// runs. Inside a fixed step, deltaTime() is the fixed step, as game code expects.

#include <cstdint>

namespace tb {

struct TimeState {
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long hitch is not replayed as hundreds of steps
    int targetFrameRate = 60;

    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // real seconds since start
    double fixedTime = 0;     // scaled seconds simulated by fixed steps
    double fixedAccumulator = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;

    // Advances the clocks by one frame of real time.
    void BeginFrame(float realDelta);
};

namespace Time {
double time();
double unscaledTime();
double fixedTime();
float deltaTime();
float unscaledDeltaTime();
float smoothDeltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
int64_t frameCount();
int targetFrameRate();
void SetTargetFrameRate(int fps);
}  // namespace Time

}  // namespace tb
