#pragma once
// The hidden window on SDL's offscreen driver that every drawing test suite opens once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/window/Window.h"

namespace tb::testing {

inline void OpenOffscreenWindow(std::unique_ptr<Window>& window) {
    WindowOptions o;
    o.offscreen = true;
    o.hidden = true;
    std::string error;
    window = Window::Open(o, error);
    ASSERT_TRUE(window) << error;
}

}  // namespace tb::testing
