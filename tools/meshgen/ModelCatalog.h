#pragma once
// Every model the generator writes, by the name the game uses for it (meshes/<name>.glb).

#include <functional>
#include <string>
#include <vector>

#include "tools/meshgen/Model.h"

namespace tb::meshgen {

struct CatalogEntry {
    std::string name;
    std::function<Model()> build;
};

const std::vector<CatalogEntry>& Catalog();

}  // namespace tb::meshgen
