#include "platform/window/FramePacer.h"

#include <SDL2/SDL.h>

namespace tb {

FramePacer::FramePacer() : last_(SDL_GetPerformanceCounter()), frequency_(SDL_GetPerformanceFrequency()) {
    due_ = static_cast<double>(last_);
}

float FramePacer::WaitForNextFrame(int targetFps) {
    if (targetFps > 0) {
        due_ += static_cast<double>(frequency_) / targetFps;
        double now = static_cast<double>(SDL_GetPerformanceCounter());
        // Fallen far behind (a hitch, a breakpoint): start counting again from now.
        if (now - due_ > static_cast<double>(frequency_) * 0.25) due_ = now;
        // Sleep most of the wait, then spin the last millisecond for an even pace.
        while (true) {
            now = static_cast<double>(SDL_GetPerformanceCounter());
            double left = (due_ - now) / static_cast<double>(frequency_);
            if (left <= 0) break;
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
        }
    }
    uint64_t now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - last_) / static_cast<double>(frequency_));
    last_ = now;
    if (targetFps <= 0) due_ = static_cast<double>(now);
    return dt;
}

}  // namespace tb
