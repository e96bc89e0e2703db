/*
 * Translates key names, key codes and game actions, and turns queued touch and key events into a
 * picture that holds until the next BeginFrame. Live events pass a shut-off gate and then join
 * replayed ones on a shared path, which appends to the queue and tells the observer. BeginFrame
 * drains both queues in arrival order, applying at most one begin or end per finger and one press
 * or release per key, and leaves the rest queued for later frames. The getters only read the lists
 * it built, so they show nothing queued since.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>

namespace tb {
namespace {
// Indexed by the Key value, so the order must match the enum from none to enter.
constexpr std::array<std::string_view, 8> kNamedKeys = {"",   "back", "left",  "right",
                                                        "up", "down", "space", "enter"};

bool Contains(const std::vector<Key>& keys, Key k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}
}  // namespace

// Unknown and empty names give Key::none. Letters and digits are offsets from the first of their
// run, so "d" is Key::a + 3; both runs must stay contiguous in the enum.
Key KeyFromName(std::string_view name) {
    for (size_t i = 1; i < kNamedKeys.size(); ++i) {
        if (kNamedKeys[i] == name) return static_cast<Key>(i);
    }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return static_cast<Key>(static_cast<int>(Key::a) + (name[0] - 'a'));
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::digit0) + (name[0] - '0'));
    }
    if (name == "backspace") return Key::backspace;
    return Key::none;
}

std::string_view KeyName(Key key) {
    static constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Tested first because backspace follows digit9 in the enum: its offset from Key::a is 36,
    // just past the last of the 36 characters, and would yield an empty name.
    if (key == Key::backspace) return "backspace";
    auto i = static_cast<size_t>(key);
    if (i < kNamedKeys.size()) return kNamedKeys[i];
    // Letters and digits share one string because their enum runs adjoin: digit0 is 26 past Key::a
    // and lands on '0'.
    return kCharacters.substr(i - static_cast<size_t>(Key::a), 1);
}

InputAction ActionForKey(Key key) {
    switch (key) {
        case Key::left:
        case Key::a:
            return InputAction::moveLeft;
        case Key::right:
        case Key::d:
            return InputAction::moveRight;
        case Key::up:
        case Key::w:
            return InputAction::moveUp;
        case Key::down:
        case Key::s:
            return InputAction::moveDown;
        case Key::space:
            return InputAction::useHoverboard;
        case Key::back:
            return InputAction::back;
        case Key::enter:
            return InputAction::confirm;
        default:
            return InputAction::none;
    }
}

// An event dropped here never reaches the observer either.
void InputState::QueueTouch(int fingerId, TouchPhase phase, Vec2 position) {
    if (!liveShut_) QueueReplayedTouch(fingerId, phase, position);
}

void InputState::QueueKey(Key key, bool down) {
    if (!liveShut_) QueueReplayedKey(key, down);
}

// Bypasses the live gate. The observer is told at queue time, so it sees the raw events before
// BeginFrame collapses or delays them.
void InputState::QueueReplayedTouch(int fingerId, TouchPhase phase, Vec2 position) {
    touchEvents_.push_back({fingerId, phase, position});
    if (observer_) observer_->OnTouch(fingerId, phase, position);
}

void InputState::QueueReplayedKey(Key key, bool down) {
    if (key == Key::none) return;
    keyEvents_.push_back({key, down});
    if (observer_) observer_->OnKey(key, down);
}

void InputState::NoteClick(const std::string& name) {
    if (observer_) observer_->OnClick(name);
}

void InputState::BeginFrame() {
    // An ended touch stays visible for one whole frame and goes here, before new events are read,
    // so its finger id can begin again.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::ended; }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::stationary;
        t.deltaPosition = {};
    }
    // Events of one finger collapse into one frame's phase: a touch that began and ended within
    // a frame still shows as began, and ends on the next frame.
    std::vector<TouchEvent> carried;
    // Once one event of a finger is held back, its later ones must wait too, or an end could
    // overtake its begin.
    auto wasCarried = [&carried](int finger) {
        return std::any_of(carried.begin(), carried.end(),
                           [&](const TouchEvent& c) { return c.fingerId == finger; });
    };
    for (const TouchEvent& e : touchEvents_) {
        if (wasCarried(e.fingerId)) {
            carried.push_back(e);  // keep the order of one finger's events
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.fingerId; });
        if (e.phase == TouchPhase::began) {
            // The finger is still listed, perhaps because it ended in this same frame, so the new
            // touch waits until the old one is gone.
            if (it != touches_.end()) {
                carried.push_back(e);
                continue;
            }
            touches_.push_back({e.fingerId, e.position, {}, TouchPhase::began});
            continue;
        }
        if (it == touches_.end()) continue;  // a move or end of a finger never seen: dropped
        if (it->phase == TouchPhase::began && e.phase == TouchPhase::ended) {
            carried.push_back(e);
            continue;
        }
        // Deltas add up over the frame: moves from x 10 to 14 to 19 leave a delta of 9.
        it->deltaPosition = it->deltaPosition + (e.position - it->position);
        it->position = e.position;
        // A touch that began this frame keeps that phase even if it moved, so the begin is not
        // lost.
        if (it->phase != TouchPhase::began)
            it->phase = e.phase == TouchPhase::ended ? TouchPhase::ended : TouchPhase::moved;
    }
    touchEvents_ = std::move(carried);

    pressed_.clear();
    released_.clear();
    std::vector<KeyEvent> carriedKeys;
    // Down, up, down of a free key in one batch takes three frames: pressed, released, pressed
    // again.
    for (const KeyEvent& e : keyEvents_) {
        if (std::any_of(carriedKeys.begin(), carriedKeys.end(),
                        [&](const KeyEvent& c) { return c.key == e.key; })) {
            carriedKeys.push_back(e);
            continue;
        }
        if (e.down) {
            // A key released this frame can't also be pressed in it; the new press waits for the
            // next.
            if (Contains(released_, e.key)) {
                carriedKeys.push_back(e);
                continue;
            }
            // A repeated down of a held key is ignored, so GetKeyDown is true only in the frame of
            // the first one.
            if (!Contains(held_, e.key)) {
                held_.push_back(e.key);
                pressed_.push_back(e.key);
            }
        } else if (Contains(held_, e.key)) {
            if (Contains(pressed_, e.key)) {
                carriedKeys.push_back(e);  // a tap within one frame: down now, up next frame
                continue;
            }
            held_.erase(std::find(held_.begin(), held_.end(), e.key));
            released_.push_back(e.key);
        }
    }
    keyEvents_ = std::move(carriedKeys);
}

bool InputState::GetKey(Key key) const { return Contains(held_, key); }
bool InputState::GetKeyDown(Key key) const { return Contains(pressed_, key); }
bool InputState::GetKeyUp(Key key) const { return Contains(released_, key); }

// Looks at new presses only: with left held, pressing a reports moveLeft again.
bool InputState::GetActionDown(InputAction action) const {
    return std::any_of(pressed_.begin(), pressed_.end(), [&](Key k) { return ActionForKey(k) == action; });
}

}  // namespace tb
