#pragma once
// The chunk codes of one track scene, in the order the track lays them down. A code may occur more
// than once. Scene data writes the list alone (["C01", "C02"]) or as {"listTerrain": [...]}.

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/FieldTraits.h"

namespace tb {

struct ListCodeTerrain {
    std::vector<std::string> listTerrain;

    ListCodeTerrain() = default;
    explicit ListCodeTerrain(std::vector<std::string> listTerrainInput)
        : listTerrain(std::move(listTerrainInput)) {}
};

template <>
struct FieldTraits<ListCodeTerrain> : PlainFieldTraits<ListCodeTerrain> {
    static void Read(const Json& j, ListCodeTerrain& out, ReferenceReader& refs, const std::string& where) {
        const Json& list = j.is_object() && j.contains("listTerrain") ? j["listTerrain"] : j;
        FieldTraits<std::vector<std::string>>::Read(list, out.listTerrain, refs, where);
    }
    static Json Write(const ListCodeTerrain& v) {
        return FieldTraits<std::vector<std::string>>::Write(v.listTerrain);
    }
};

}  // namespace tb
