#include "platform/render/TargetReadBack.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/render/Texture.h"

namespace tb::TargetReadBack {

bool Draws(const Texture& target) { return !target.drawOnRequest || target.readBackRequested(); }

bool Wanted(const Texture& target) { return target.readBack || target.readBackRequested(); }

void Read(Texture& target) {
    std::vector<uint8_t> px(static_cast<size_t>(target.width()) * static_cast<size_t>(target.height()) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    target.SetReadBackPixels(std::move(px));
}

}  // namespace tb::TargetReadBack
