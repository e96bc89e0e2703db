/*
 * Drains SDL's event queue and turns each event into engine input. Mouse and fingers go into the
 * same touch queue under separate ids, with positions in drawable pixels measured from the bottom
 * left. Those conversions read the size kept in engine_.screen, which is refreshed by resize
 * events, so events handled after a resize already use the new size.
 */
#include "platform/window/WindowInput.h"

#include <SDL2/SDL.h>

#include "platform/engine/Engine.h"
#include "platform/window/Window.h"

namespace tb {

WindowInput::WindowInput(Engine& engine, Window& window) : engine_(engine), window_(window) {
    // Sets the screen size before any event arrives, since touch positions are scaled by it.
    UpdateScreenSize();
}

Key WindowInput::KeyForSdl(int32_t keycode, bool textEntry) {
    switch (keycode) {
        case SDLK_LEFT:
            return Key::left;
        case SDLK_RIGHT:
            return Key::right;
        case SDLK_UP:
            return Key::up;
        case SDLK_DOWN:
            return Key::down;
        case SDLK_SPACE:
            return Key::space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::back;
        case SDLK_BACKSPACE:
            return textEntry ? Key::backspace : Key::back;
        default:
            break;
    }
    // Letters and digits are mapped by offset, so Key must keep a to z and digit0 to digit9
    // consecutive and in order. For example, SDLK_d is SDLK_a + 3 and becomes the third key after
    // Key::a.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::a) + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::digit0) + (keycode - SDLK_0));
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::digit1) + (keycode - SDLK_KP_1));
    // SDL places keypad 0 after keypad 9, so it falls outside the range above and needs its own
    // case.
    if (keycode == SDLK_KP_0) return Key::digit0;
    return Key::none;
}

void WindowInput::UpdateScreenSize() {
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    // An empty size is ignored and the last usable one stays, so positions are not scaled to
    // nothing.
    if (w > 0 && h > 0) {
        engine_.screen.width = w;
        engine_.screen.height = h;
    }
}

// Scales by the ratio of drawable to window size, then flips y. With a 480x800 window and a
// 960x1600 drawable, (120, 200) becomes (240, 1600 - 400) = (240, 1200). The lower bound of 1
// prevents a division by zero.
Vec2 WindowInput::FromWindow(float x, float y) const {
    int ww = 1, wh = 1;
    window_.WindowSize(ww, wh);
    float sx = static_cast<float>(engine_.screen.width) / static_cast<float>(std::max(ww, 1));
    float sy = static_cast<float>(engine_.screen.height) / static_cast<float>(std::max(wh, 1));
    return {x * sx, static_cast<float>(engine_.screen.height) - y * sy};
}

// Gives an SDL finger a small id on first sight and the same one until it lifts. The counter only
// goes up from 1, so a finger never shares the mouse's id 0.
int WindowInput::FingerId(int64_t sdlFinger) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    int id = nextFinger_++;
    fingers_[sdlFinger] = id;
    return id;
}

void WindowInput::PollInput() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void WindowInput::Handle(const SDL_Event& e) {
    InputState& in = engine_.input();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateScreenSize();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;  // a held key is one press
            in.QueueKey(KeyForSdl(e.key.keysym.sym, in.textEntry()), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events marked SDL_TOUCH_MOUSEID; without this
            // check one finger would arrive as two touches.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            in.QueueTouch(kMouseFinger, TouchPhase::began,
                          FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Movement without a press noted in mouseDown_ is hovering and has no touch to move.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            in.QueueTouch(kMouseFinger, TouchPhase::moved,
                          FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press that was queued, so every mouse "ended" has its
            // "began".
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            in.QueueTouch(kMouseFinger, TouchPhase::ended,
                          FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        // Fractions need only the screen size, not the window's: y = 0.25 on a screen 800 high
        // becomes 0.75 * 800 = 600.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            Vec2 p{e.tfinger.x * static_cast<float>(engine_.screen.width),
                   (1.0f - e.tfinger.y) * static_cast<float>(engine_.screen.height)};
            int id = FingerId(static_cast<int64_t>(e.tfinger.fingerId));
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::began
                               : e.type == SDL_FINGERUP ? TouchPhase::ended
                                                        : TouchPhase::moved;
            in.QueueTouch(id, phase, p);
            // Forgotten only after the event is queued under its id; if SDL reuses the finger id,
            // the next contact counts as a new touch.
            if (phase == TouchPhase::ended) fingers_.erase(static_cast<int64_t>(e.tfinger.fingerId));
            break;
        }
        default:
            break;
    }
}

}  // namespace tb
