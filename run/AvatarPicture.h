#pragma once
// A friend's picture for the score-to-beat panel: downloaded, cut to at most 128 × 128 pixels from
// its bottom-left corner, and shown with its pivot at that corner. A failed download, the address
// "Null" or an empty picture leave the image as it was.

#include <string>

#include "platform/scene/Handle.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/web/WebRequest.h"

namespace tb {

// The picture as the panel shows it; no picture for an empty one.
Sprite AvatarSprite(const WebPicture& picture);
// Polls the download every 0.1 s and puts the picture into `target` when it came.
Routine DownloadAvatar(std::string url, Handle<Image> target);

}  // namespace tb
