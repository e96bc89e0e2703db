#pragma once
// The game's window: SDL2 with an OpenGL ES 3.0 context, portrait 480×800 unless told otherwise,
// resizable, vertical sync off (frames are paced by FramePacer). With SDL_VIDEODRIVER=offscreen
// (or `offscreen` set) it renders without any display, which is how tests and screenshots run.

#include <memory>
#include <string>

struct SDL_Window;

namespace tb {

struct WindowOptions {
    int width = 480;
    int height = 800;
    std::string title = "Trundlebolt";
    bool offscreen = false;  // force SDL's offscreen driver
    bool hidden = false;
};

class Window {
public:
    // Opens the window and makes its GL context current; nullptr with `error` on failure.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The drawable size in pixels (larger than the window's on high-density screens).
    void DrawableSize(int& width, int& height) const;
    // The window size in the coordinates SDL reports mouse positions in.
    void WindowSize(int& width, int& height) const;
    void Swap();
    SDL_Window* sdl() const { return window_; }
    const std::string& driver() const { return driver_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string driver_;
};

}  // namespace tb
