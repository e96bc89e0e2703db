#pragma once
// Render targets whose pictures come back to the CPU: every frame (readBack) or once on request
// (RequestReadBack), and targets drawn only when a picture is requested (drawOnRequest). The
// renderer asks these before and after it draws a camera into a target.

namespace tb {

class Texture;

namespace TargetReadBack {

// Whether a camera that draws into the target draws it this frame.
bool Draws(const Texture& target);
// Whether the target's picture goes back to the CPU once it is drawn.
bool Wanted(const Texture& target);
// Copies the bound framebuffer's bottom-left target-sized picture into the target's pixels.
void Read(Texture& target);

}  // namespace TargetReadBack
}  // namespace tb
