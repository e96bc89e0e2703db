#pragma once
// Touches, keys and the game actions the desktop keys map to. Backends (the window, the automation
// script) queue events; the engine applies them once a frame in the input phase, so game code sees
// a stable picture for the whole frame. Screen positions are pixels with the origin at the bottom
// left and y up, as the gesture rules are written; backends convert from their own coordinates.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace tb {

enum class TouchPhase { began, moved, stationary, ended };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::began;
};

// Keys by name: "back", "left", "right", "up", "down", "space", "enter", a letter "a".."z", a digit
// "0".."9", or "backspace". New keys go at the end: replay files store a key by its number.
enum class Key {
    none,
    back,
    left,
    right,
    up,
    down,
    space,
    enter,
    a,
    b,
    c,
    d,
    e,
    f,
    g,
    h,
    i,
    j,
    k,
    l,
    m,
    n,
    o,
    p,
    q,
    r,
    s,
    t,
    u,
    v,
    w,
    x,
    y,
    z,
    digit0,
    digit1,
    digit2,
    digit3,
    digit4,
    digit5,
    digit6,
    digit7,
    digit8,
    digit9,
    // Only while a text field is being typed into; elsewhere the desktop's Backspace is `back`.
    backspace,
};
constexpr Key kLastKey = Key::backspace;
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// What the game does with a key; one table, shared by the window and the headless runner.
enum class InputAction { none, moveLeft, moveRight, moveUp, moveDown, useHoverboard, back, confirm };
InputAction ActionForKey(Key key);

// Sees every event that reaches the input, and every button pressed by name (the replay recorder).
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void OnTouch(int fingerId, TouchPhase phase, Vec2 position) = 0;
    virtual void OnKey(Key key, bool down) = 0;
    virtual void OnClick(const std::string& name) = 0;
};

class InputState {
public:
    // Backends.
    void QueueTouch(int fingerId, TouchPhase phase, Vec2 position);
    void QueueKey(Key key, bool down);
    // The interface, after it pressed a button by name (automation and bots press buttons so).
    void NoteClick(const std::string& name);
    void SetObserver(InputObserver* observer) { observer_ = observer; }
    // A replay plays its own events only: while live input is shut, the backends' are dropped.
    void ShutLiveInput(bool shut) { liveShut_ = shut; }
    // While a text field has the focus, the window's Backspace deletes instead of going back.
    void SetTextEntry(bool on) { textEntry_ = on; }
    bool textEntry() const { return textEntry_; }
    void QueueReplayedTouch(int fingerId, TouchPhase phase, Vec2 position);
    void QueueReplayedKey(Key key, bool down);
    // The engine, once a frame: ended touches go, queued events become this frame's picture.
    void BeginFrame();

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool GetActionDown(InputAction action) const;

private:
    struct TouchEvent {
        int fingerId;
        TouchPhase phase;
        Vec2 position;
    };
    struct KeyEvent {
        Key key;
        bool down;
    };
    InputObserver* observer_ = nullptr;
    bool liveShut_ = false;
    bool textEntry_ = false;
    std::vector<TouchEvent> touchEvents_;
    std::vector<KeyEvent> keyEvents_;
    std::vector<Touch> touches_;
    std::vector<Key> held_, pressed_, released_;
};

}  // namespace tb
