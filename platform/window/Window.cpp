/*
 * Opens an SDL window with an OpenGL ES context and closes both again. Open works in a fixed
 * order: hints before SDL's video starts, GL attributes before the window is created, then the
 * context, then the calls that need it current. The remaining methods pass straight through to SDL
 * and expect a window that Open returned.
 */
#include "platform/window/Window.h"

#include <SDL2/SDL.h>

#include "platform/core/Log.h"
#include "platform/window/LeakSuppressions.h"

namespace tb {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches arrive as touch events; the mouse copies SDL would make of them would be doubles.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The opposite direction is off too: WindowInput already turns the mouse into a touch, so
    // finger events made from it would count twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // By default SDL asks X11 window managers to stop compositing for its windows; "0" leaves the
    // desktop's compositor running.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so setting them later
    // would have no effect on this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    // Sizes below 1 are raised to 1, so a width of 0 or -5 still asks for a one-pixel window.
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Must come after the context exists: creating it is what loads the GL driver, and only
    // libraries already loaded can be pinned.
    KeepDriverLibrariesLoaded();
    // Vertical sync off: the frame pacer holds the target frame rate.
    SDL_GL_SetSwapInterval(0);
    const char* driver = SDL_GetCurrentVideoDriver();
    w->driver_ = driver ? driver : "";
    return w;
}

// Undoes Open in reverse: the context goes before its window. The null checks let it run on a
// window whose context could not be created.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }
void Window::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }
void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace tb
