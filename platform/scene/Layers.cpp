/*
 * Maps layer names to their numbers and back, using each name's position in a JSON list as its
 * number. A failed load returns before the table is touched, so the names already there stay in
 * force.
 */
#include "platform/scene/Layers.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace tb {

LayerTable::LayerTable() { names_[0] = "Default"; }

bool LayerTable::Load(const std::string& path) {
    auto data = ReadJsonFile(path);
    if (!data) return false;
    auto it = data->find("layers");
    if (it == data->end() || !it->is_array() || it->size() > names_.size()) {
        Log::Error(path + ": expected \"layers\": a list of at most 32 names");
        return false;
    }
    names_ = {};
    for (size_t i = 0; i < it->size(); ++i) {
        // An entry that is not a string still uses up its number: ["Default", null, "UI"] puts UI
        // at 2.
        if ((*it)[i].is_string()) names_[i] = (*it)[i].get<std::string>();
    }
    if (names_[0].empty()) names_[0] = "Default";
    return true;
}

int LayerTable::NameToLayer(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i) {
        // Unnamed slots are skipped, or an empty name would match the first of them.
        if (!names_[i].empty() && names_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
    static const std::string none;
    if (layer < 0 || layer >= static_cast<int>(names_.size())) return none;
    return names_[static_cast<size_t>(layer)];
}

}  // namespace tb
