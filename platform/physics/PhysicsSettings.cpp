/*
 * Reads physics settings from JSON and turns their ignored layer pairs into a collision matrix.
 * Load fetches the file and FromJson checks it field by field, so a bad entry is logged and costs
 * only itself while the rest still applies. Layer names stay as text until Matrix resolves them
 * against a layer table.
 */
#include "platform/physics/PhysicsSettings.h"

#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/scene/Layers.h"

namespace tb {

// Writes both rows to keep the matrix symmetric. SetCollide(2, 5, false) clears bit 5 in row 2 and
// bit 2 in row 5, so Collide answers alike for either order. Layers outside 0 to 31 are ignored.
void CollisionMatrix::SetCollide(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    uint32_t bitA = 1u << a, bitB = 1u << b;
    if (collide) {
        rows_[static_cast<size_t>(a)] |= bitB;
        rows_[static_cast<size_t>(b)] |= bitA;
    } else {
        rows_[static_cast<size_t>(a)] &= ~bitB;
        rows_[static_cast<size_t>(b)] &= ~bitA;
    }
}

bool CollisionMatrix::Collide(int a, int b) const {
    // Layers outside the table count as colliding, which also keeps the shift and the index in
    // range.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (rows_[static_cast<size_t>(a)] & (1u << b)) != 0;
}

namespace {

// A missing key leaves `out` alone without a message; a wrong type or a non-finite value is logged
// and leaves it alone too. `positive` rejects only values below zero, so 0 is accepted.
void ReadNumber(const Json& data, const char* key, float& out, bool positive, const std::string& where) {
    auto it = data.find(key);
    if (it == data.end()) return;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || (positive && it->get<double>() < 0)) {
        Log::Error(where + ": \"" + key + "\" must be a" + (positive ? " non-negative" : "") +
                   " number; keeping " + std::to_string(out));
        return;
    }
    out = it->get<float>();
}

}  // namespace

PhysicsSettings PhysicsSettings::FromJson(const Json& data, const std::string& where) {
    PhysicsSettings s;
    if (!data.is_object()) {
        Log::Error(where + ": expected an object; using the default physics settings");
        return s;
    }
    if (auto g = data.find("gravity"); g != data.end()) {
        // The array and size tests must come first, since the indexing after them relies on three
        // elements being there.
        if (g->is_array() && g->size() == 3 && (*g)[0].is_number() && (*g)[1].is_number() &&
            (*g)[2].is_number()) {
            s.gravity = {(*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>()};
        } else {
            Log::Error(where + ": \"gravity\" must be [x, y, z]; keeping the default");
        }
    }
    ReadNumber(data, "friction", s.friction, true, where);
    ReadNumber(data, "restitution", s.restitution, true, where);
    ReadNumber(data, "sleepLinearSpeed", s.sleepLinearSpeed, true, where);
    ReadNumber(data, "sleepAngularSpeed", s.sleepAngularSpeed, true, where);
    if (auto list = data.find("ignoreLayerCollisions"); list != data.end()) {
        if (!list->is_array()) {
            Log::Error(where + ": \"ignoreLayerCollisions\" must be a list of [layer, layer] pairs");
        } else {
            for (const Json& pair : *list) {
                if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string()) {
                    s.ignoreLayerCollisions.emplace_back(pair[0].get<std::string>(),
                                                         pair[1].get<std::string>());
                } else {
                    Log::Error(where + ": skipping " + pair.dump() +
                               " in \"ignoreLayerCollisions\": expected two layer names");
                }
            }
        }
    }
    return s;
}

PhysicsSettings PhysicsSettings::Load(const std::string& path) {
    std::error_code ec;
    // No path or no file is a normal case and gives the defaults silently. The error code overload
    // returns false on failure instead of throwing, so a path that cannot be examined ends here
    // too.
    if (path.empty() || !std::filesystem::exists(path, ec)) return {};
    auto data = ReadJsonFile(path);
    if (!data) {
        Log::Error(path + ": unreadable; using the default physics settings");
        return {};
    }
    return FromJson(*data, path);
}

CollisionMatrix PhysicsSettings::Matrix(const LayerTable& layers) const {
    CollisionMatrix m;
    for (const auto& [a, b] : ignoreLayerCollisions) {
        int la = layers.NameToLayer(a), lb = layers.NameToLayer(b);
        if (la < 0 || lb < 0) {
            // When both names are unknown, only the first is reported; the pair is skipped either
            // way.
            Log::Error("physics settings: unknown layer \"" + (la < 0 ? a : b) +
                       "\" in an ignored pair; skipped");
            continue;
        }
        m.SetCollide(la, lb, false);
    }
    return m;
}

}  // namespace tb
