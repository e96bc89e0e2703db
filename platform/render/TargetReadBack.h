#pragma once
// Render targets whose pictures come back to the CPU: every frame (readBack) or once on request
// (RequestReadBack), targets drawn only when a picture is requested (drawOnRequest), and targets
// filled with a scaled copy of the screen (screenCopy). The renderer asks these before and after
// it draws a camera into a target.

#include <vector>

namespace tb {

class Camera;
class GpuCache;
class Texture;

namespace TargetReadBack {

// Whether a camera that draws into the target draws it this frame (never for a screen copy).
bool Draws(const Texture& target);
// Whether the target's picture goes back to the CPU once it is drawn.
bool Wanted(const Texture& target);
// Copies the bound framebuffer's bottom-left target-sized picture into the target's pixels.
void Read(Texture& target);
// Fills the screen-copy targets of these cameras that are wanted this frame from the default
// framebuffer of `screenWidth` x `screenHeight`, as the cameras left it, and reads them back.
void CopyScreen(const std::vector<Camera*>& cameras, GpuCache& cache, int screenWidth, int screenHeight);

}  // namespace TargetReadBack
}  // namespace tb
