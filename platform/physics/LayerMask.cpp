/*
 * Converts layer masks between bits and layer names, in code and in scene data. Names are resolved
 * through a layer table, which for scene data is the current engine's, so without an engine only
 * numbers can be read or written.
 */
#include "platform/physics/LayerMask.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Layers.h"

namespace tb {

LayerMask LayerMask::Named(const LayerTable& layers, std::initializer_list<std::string_view> names) {
    LayerMask mask = None();
    for (std::string_view name : names) {
        int layer = layers.NameToLayer(name);
        if (layer < 0) {
            Log::Error("LayerMask: unknown layer \"" + std::string(name) + "\"");
            continue;
        }
        mask.value |= LayerTable::Mask(layer);
    }
    return mask;
}

void FieldTraits<LayerMask>::Read(const Json& j, LayerMask& out, ReferenceReader&, const std::string& where) {
    if (j.is_number_integer()) {
        out.value = j.get<int>();
        return;
    }
    if (!j.is_array()) {
        ReportFieldError(where, "expected a layer mask: a number or a list of layer names");
        return;
    }
    if (!Engine::HasCurrent()) {
        ReportFieldError(where, "layer names need an engine's layer table");
        return;
    }
    const LayerTable& layers = Engine::Current().layers();
    // The names gather in a local mask, so the errors above leave `out` as it was. Unknown entries
    // are skipped, and a list with no known name yields an empty mask.
    LayerMask mask = LayerMask::None();
    for (const Json& name : j) {
        int layer = name.is_string() ? layers.NameToLayer(name.get<std::string>()) : -1;
        if (layer < 0) {
            ReportFieldError(where, "unknown layer " + name.dump());
            continue;
        }
        mask.value |= LayerTable::Mask(layer);
    }
    out = mask;
}

Json FieldTraits<LayerMask>::Write(LayerMask mask) {
    // The full mask stays -1, so it also covers layers that have no name.
    if (mask.value == -1 || !Engine::HasCurrent()) return mask.value;
    const LayerTable& layers = Engine::Current().layers();
    Json names = Json::array();
    for (int layer = 0; layer < 32; ++layer) {
        if (!mask.Has(layer)) continue;
        const std::string& name = layers.LayerToName(layer);
        // With bits 3 and 9 set and layer 9 unnamed, the result is the number 520, not a list that
        // would lose a layer.
        if (name.empty()) return mask.value;  // an unnamed layer: only the number says it all
        names.push_back(name);
    }
    return names;
}

}  // namespace tb
