/*
 * Connects the engine to the machine by opening a window when one is needed, adding input, sound
 * and drawing as engine systems, then pacing and showing frames. Start must succeed before the
 * other calls mean anything, since they read the mode and pointers it leaves behind. A null
 * window, input or renderer marks a part this run does without, and each later method checks for
 * that.
 */
#include "app/Runtime.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"
#include "platform/window/WindowInput.h"

namespace tb {

// Defined here, where Window is a complete type: the header only forward-declares it, and
// destroying the unique_ptr needs the full definition.
Runtime::Runtime() = default;
Runtime::~Runtime() = default;

bool Runtime::Start(Engine& engine, bool headless, bool needsRenderer, std::string& error) {
    headless_ = headless;
    if (!headless || needsRenderer) {
        WindowOptions o;
        o.offscreen = headless;
        o.hidden = headless;
        window_ = Window::Open(o, error);
        if (!window_) return false;
        if (!headless) {
            input_ = engine.AddSystem(std::make_unique<WindowInput>(engine, *window_));
        } else {
            // No WindowInput is added in this branch, so the engine's screen size is taken from
            // the offscreen window here.
            window_->DrawableSize(engine.screen.width, engine.screen.height);
        }
    }
    engine.AddSystem(std::make_unique<AudioSystem>(
        engine, headless ? std::make_unique<SilentAudioOutput>() : AudioSystem::OpenBestOutput()));
    if (window_) {
        renderer_ = engine.AddSystem(std::make_unique<RenderSystem>(engine));
        if (!renderer_->ok()) {
            error = "the GPU cannot run the renderer (see the log)";
            return false;
        }
        Log::Info("window: " + window_->driver() + " video driver");
    }
    return true;
}

float Runtime::NextFrameSeconds(const Engine& engine) {
    if (headless_) return 1.0f / 60.0f;
    return pacer_.WaitForNextFrame(engine.time.targetFrameRate);
}

void Runtime::Present() {
    // An offscreen window is never swapped, even when it has a renderer.
    if (!window_ || headless_) return;
    if (renderer_) renderer_->BeforeSwap();
    window_->Swap();
    if (renderer_) renderer_->AfterSwap();
}

bool Runtime::closeRequested() const { return input_ && input_->quitRequested(); }

bool Runtime::WriteScreenshot(const std::string& file) {
    if (!renderer_) {
        Log::Error("screenshot " + file + ": no renderer in this run");
        return false;
    }
    // The back buffer is gone after the last swap: draw the same state once more.
    renderer_->Render();
    return renderer_->WriteScreenshot(file);
}

}  // namespace tb
