#pragma once
// The page's files, built into the server from server/scores/web, the game's flags, icons and
// texts (see Embed.cmake).

#include <span>

#include "server/scores/WebBoard.h"

namespace tb::scores {

std::span<const WebFile> BuiltInWebFiles();

}  // namespace tb::scores
