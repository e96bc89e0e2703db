#pragma once
// Feeds the window's events into the engine once a frame: touches, the mouse as one touch, keys
// through the shared key table, the window's size into engine.screen, and the close button.
//   arrows and WASD  -> the four swipe keys          space           -> the double-tap key
//   Enter            -> confirm: the default button of the page or dialog in front (EventSystem)
//   Escape, Backspace and the Android back key -> back

#include <cstdint>
#include <map>

#include "platform/engine/EngineSystem.h"
#include "platform/input/Input.h"

union SDL_Event;

namespace tb {

class Engine;
class Window;

class WindowInput : public EngineSystem {
public:
    WindowInput(Engine& engine, Window& window);

    void PollInput() override;
    // Handles one event; PollInput calls it for each, tests call it directly.
    void Handle(const SDL_Event& event);
    // The player closed the window (or the system asked the game to quit).
    bool quitRequested() const { return quit_; }

    // The game key of an SDL key code, or Key::none.
    // `textEntry`: a text field has the focus, so Backspace deletes instead of going back.
    static Key KeyForSdl(int32_t keycode, bool textEntry);
    // The id the mouse's touch uses; SDL fingers get ids from 1 up.
    static constexpr int kMouseFinger = 0;

private:
    void UpdateScreenSize();
    Vec2 FromWindow(float x, float y) const;  // window points, origin top left -> pixels, origin bottom left
    int FingerId(int64_t sdlFinger);

    Engine& engine_;
    Window& window_;
    bool quit_ = false;
    bool mouseDown_ = false;
    std::map<int64_t, int> fingers_;
    int nextFinger_ = 1;
};

}  // namespace tb
