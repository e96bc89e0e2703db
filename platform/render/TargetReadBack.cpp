/*
 * Decides which render targets are drawn and read back in a frame, and does the reading. Draws and
 * Wanted only look at a target's flags and its pending request; CopyScreen uses Wanted to pick
 * screen copies, scales the screen into each and hands over to Read. Read takes whatever
 * framebuffer is bound, so the caller has to bind the target first.
 */
#include "platform/render/TargetReadBack.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Texture.h"

namespace tb::TargetReadBack {

bool Draws(const Texture& target) {
    return !target.screenCopy && (!target.drawOnRequest || target.readBackRequested());
}

bool Wanted(const Texture& target) { return target.readBack || target.readBackRequested(); }

void CopyScreen(const std::vector<Camera*>& cameras, GpuCache& cache, int screenWidth, int screenHeight) {
    bool copied = false;
    for (const Camera* camera : cameras) {
        Texture* target = camera->targetTexture.get();
        if (!target || !target->screenCopy || !Wanted(*target)) continue;
        // The middle of the screen in the target's shape.
        const float aspect = static_cast<float>(target->width()) / static_cast<float>(target->height());
        // Fits the full width first and falls back to the full height. A square target on a 1280 x
        // 720 screen would need 1280 rows, so it takes 720 x 720 starting at x = 280.
        int w = screenWidth, h = static_cast<int>(static_cast<float>(screenWidth) / aspect + 0.5f);
        if (h > screenHeight) {
            h = screenHeight;
            w = static_cast<int>(static_cast<float>(screenHeight) * aspect + 0.5f);
        }
        const int x = (screenWidth - w) / 2, y = (screenHeight - h) / 2;
        const GLuint fbo = cache.Framebuffer(*target);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glBlitFramebuffer(x, y, x + w, y + h, 0, 0, target->width(), target->height(), GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        // The blit left the screen bound for reading; without this, Read would fetch the screen's
        // own corner instead of the scaled copy.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        Read(*target);
        copied = true;
    }
    if (copied) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Read(Texture& target) {
    std::vector<uint8_t> px(static_cast<size_t>(target.width()) * static_cast<size_t>(target.height()) * 4);
    // Rows are written without padding, matching a buffer of exactly width * height * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    target.SetReadBackPixels(std::move(px));
}

}  // namespace tb::TargetReadBack
