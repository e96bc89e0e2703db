#pragma once
// The pooled chunk instances of one track scene: one per code of its ListCodeTerrain, in the same
// order. Built once while the game loads and kept for the life of the process.

#include <utility>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

namespace tb {

struct ListUseTerrain {
    std::vector<Handle<GameObject>> listTerrain;

    ListUseTerrain() = default;
    explicit ListUseTerrain(std::vector<Handle<GameObject>> listTerrainInput)
        : listTerrain(std::move(listTerrainInput)) {}
};

}  // namespace tb
