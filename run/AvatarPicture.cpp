/*
 * Turns a downloaded picture into a sprite: DownloadAvatar waits for the request, then
 * AvatarSprite crops the pixels, and the result goes to the target image.
 */
#include "run/AvatarPicture.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Texture.h"
#include "platform/web/WebSystem.h"

namespace tb {

namespace {
constexpr int kMaxSide = 128;
}

Sprite AvatarSprite(const WebPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    const int w = std::min(picture.width, kMaxSide);
    const int h = std::min(picture.height, kMaxSide);
    const std::vector<uint8_t> rows = picture.BottomUpRows();
    std::vector<uint8_t> cut(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        // The rows come bottom first, so taking the first h rows from their left end keeps the
        // bottom-left corner. The source stride stays the full picture width: for 200 × 150, row 1
        // starts at byte 800 in rows but at byte 512 in cut.
        const auto from = rows.begin() + static_cast<std::ptrdiff_t>(y) * picture.width * 4;
        std::copy(from, from + w * 4, cut.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
    }
    auto texture = std::make_shared<Texture>(w, h);
    texture->SetPixels(w, h, std::move(cut));
    Sprite sprite;
    sprite.runtimeTexture = std::move(texture);
    sprite.pivot = {0, 0};
    return sprite;
}

Routine DownloadAvatar(std::string url, Handle<Image> target) {
    if (url == "Null" || !Engine::HasCurrent()) co_return;
    WebRequestRef request = WebSystem::Of(Engine::Current()).GetPicture(url);
    while (!request->isDone()) co_await WaitSeconds(0.1f);
    if (!request->succeeded()) {
        Log::Warning("avatar download from " + request->safeAddress() + " failed: " + request->error());
        co_return;
    }
    Sprite sprite = AvatarSprite(request->picture());
    // The image may have gone during the wait, so its handle is tested here, after the last
    // suspension.
    if (sprite.hasPicture() && target) target->sprite = std::move(sprite);
}

}  // namespace tb
