#pragma once
// Holds the desktop loop to the engine's target frame rate with vertical sync off: each call
// waits until the next frame is due and returns the real seconds since the previous one.

#include <cstdint>

namespace tb {

class FramePacer {
public:
    FramePacer();
    // targetFps <= 0: no waiting.
    float WaitForNextFrame(int targetFps);

private:
    uint64_t last_ = 0;
    uint64_t frequency_ = 1;
    double due_ = 0;  // counter ticks at which the next frame may start
};

}  // namespace tb
