#pragma once
// What the game executable plugs into the engine besides the game: the window and its input, the
// renderer and the sound. A windowed run gets all of them; a headless run gets silent sound and,
// only when it must take screenshots, an offscreen renderer.

#include <memory>
#include <string>

#include "platform/window/FramePacer.h"

namespace tb {

class Engine;
class Window;
class WindowInput;
class RenderSystem;

class Runtime {
public:
    // Adds the systems to `engine`; false with `error` when a needed window cannot be had.
    bool Start(Engine& engine, bool headless, bool needsRenderer, std::string& error);
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The real seconds of the next frame: paced to the target frame rate with a window, a fixed
    // 1/60 s headless.
    float NextFrameSeconds(const Engine& engine);
    // Shows the frame just drawn.
    void Present();
    bool closeRequested() const;
    RenderSystem* renderer() const { return renderer_; }
    // Draws the current state again and writes it as a PNG; false (logged) without a renderer.
    bool WriteScreenshot(const std::string& file);

private:
    bool headless_ = true;
    std::unique_ptr<Window> window_;
    WindowInput* input_ = nullptr;
    RenderSystem* renderer_ = nullptr;
    FramePacer pacer_;
};

}  // namespace tb
