#pragma once
// The table of named layers (up to 32). Scene data names layers; physics and cameras use masks.

#include <array>
#include <string>
#include <string_view>

namespace tb {

class LayerTable {
public:
    LayerTable();
    // Reads assets/layers.json: {"layers": ["Default", "TransparentFX", ...]}, index = layer number.
    bool Load(const std::string& path);
    int NameToLayer(std::string_view name) const;  // -1 when unknown
    const std::string& LayerToName(int layer) const;
    static int Mask(int layer) { return layer >= 0 && layer < 32 ? (1 << layer) : 0; }

private:
    std::array<std::string, 32> names_;
};

}  // namespace tb
