#pragma once
// A set of layers for queries, as a bit per layer. In scene data a mask is a number or a list
// of layer names from assets/layers.json: "mask": ["Terrain", "Barrier"].

#include <initializer_list>
#include <string_view>

#include "platform/scene/FieldTraits.h"

namespace tb {

class LayerTable;

struct LayerMask {
    int value = -1;  // every layer

    static LayerMask All() { return {-1}; }
    static LayerMask None() { return {0}; }
    // Unknown names are logged and left out.
    static LayerMask Named(const LayerTable& layers, std::initializer_list<std::string_view> names);
    bool Has(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
    bool operator==(const LayerMask&) const = default;
};

template <>
struct FieldTraits<LayerMask> : PlainFieldTraits<LayerMask> {
    static void Read(const Json& j, LayerMask& out, ReferenceReader&, const std::string& where);
    static Json Write(LayerMask mask);
};

}  // namespace tb
