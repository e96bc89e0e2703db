/*
 * Puts a track chunk back into its authored state each time it is laid down. GetStart first
 * gathers the objects to show and to hide with their local positions; Restart and Update then work
 * from those lists by index. Restart either does the whole job at once or only sets the counters,
 * and Update carries on from them a few objects a frame. Either way the alternatives are hidden
 * before the displays are shown and re-armed.
 */
#include "run/TerrainInformation.h"

#include "run/BarrierController.h"
#include "run/ItemInformation.h"
#include "state/Modules.h"

namespace tb {
namespace {

void AddChildren(const Handle<GameObject>& parent, std::vector<Handle<GameObject>>& out) {
    if (!parent) return;
    for (GameObject* child : parent->children()) out.emplace_back(child);
}

// Goes two levels down: the children of the parent are rows, and only what lies inside a row is
// collected.
void AddGrandchildren(const Handle<GameObject>& parent, std::vector<Handle<GameObject>>& out) {
    if (!parent) return;
    for (GameObject* row : parent->children()) AddChildren(row, out);
}

// Obstacles and items re-arm themselves through their own component.
bool Rearmable(const GameObject& object) {
    return object.GetComponent<BarrierController>() || object.GetComponent<ItemInformation>();
}

void Rearm(const GameObject& object) {
    // An object carrying both components is restarted as a barrier only.
    if (auto* barrier = object.GetComponent<BarrierController>())
        barrier->CallStart();
    else if (auto* item = object.GetComponent<ItemInformation>())
        item->CallStart();
}

}  // namespace

// Must run while the objects still stand at their authored places, since the positions read here
// are what every later reset restores. Clearing first keeps a repeated call from listing objects
// twice.
void TerrainInformation::GetStart() {
    listDisplays.clear();
    listInsteads.clear();
    AddChildren(containDisplays, listDisplays);
    AddChildren(containInsteads, listInsteads);
    AddGrandchildren(coinDisplays, listDisplays);
    AddGrandchildren(coinInsteads, listInsteads);
    for (const Handle<GameObject>& child : listObjectChilds) {
        if (!child) continue;
        // An object that can re-arm itself is listed directly; any other is treated as a container
        // and its direct children are listed instead.
        if (Rearmable(*child))
            listDisplays.push_back(child);
        else
            AddChildren(child, listDisplays);
    }
    // Positions share their index with the object lists, so an object that is gone still takes a
    // slot, filled with a zero vector.
    listOriginPointDisplays.clear();
    listOriginPointInsteads.clear();
    for (const auto& o : listDisplays)
        listOriginPointDisplays.push_back(o ? o->transform().localPosition() : Vec3{});
    for (const auto& o : listInsteads)
        listOriginPointInsteads.push_back(o ? o->transform().localPosition() : Vec3{});
}

void TerrainInformation::ResetInstead(size_t index) {
    GameObject* o = listInsteads[index].Get();
    if (!o) return;
    if (index < listOriginPointInsteads.size())
        o->transform().SetLocalPosition(listOriginPointInsteads[index]);
    o->SetActive(false);
}

void TerrainInformation::ResetDisplay(size_t index) {
    GameObject* o = listDisplays[index].Get();
    if (!o) return;
    if (index < listOriginPointDisplays.size())
        o->transform().SetLocalPosition(listOriginPointDisplays[index]);
    // The object is moved back and activated before Rearm, so its CallStart runs with the object
    // already in place.
    o->SetActive(true);
    Rearm(*o);
}

// The side scenery is switched at once in both modes. The immediate mode also clears startReset,
// so a spread pass still under way does not continue over the finished result.
void TerrainInformation::Restart(bool handleSafe) {
    if (GameObject* side = objectTwoSide.Get()) side->SetActive(Modules::reducedEffect != 2);
    if (!handleSafe) {
        startReset = false;
        for (size_t i = 0; i < listInsteads.size(); ++i) ResetInstead(i);
        for (size_t i = 0; i < listDisplays.size(); ++i) ResetDisplay(i);
        return;
    }
    // Starting again from zero matters when the previous pass was cut short: leftover counters
    // would skip the first objects.
    runReset = 0;
    typeReset = 0;
    startReset = true;
}

void TerrainInformation::Update() {
    // Each step handles one list entry or one change of phase. With 12 alternatives, 5 displays
    // and handelPerTime 10, that makes 12 + 1 + 5 + 1 = 19 steps: ten in the first frame and nine
    // in the second. The startReset test ends the loop early once the pass is done.
    for (int step = 0; startReset && step < handelPerTime; ++step) {
        const size_t index = static_cast<size_t>(runReset);
        if (typeReset == 0) {
            if (index < listInsteads.size()) {
                ResetInstead(index);
                ++runReset;
            } else {
                typeReset = 1;
                runReset = 0;
            }
        } else if (index < listDisplays.size()) {
            ResetDisplay(index);
            ++runReset;
        } else {
            runReset = 0;
            typeReset = 0;
            startReset = false;
        }
    }
}

void TerrainInformation::Describe(TypeDescriber<TerrainInformation>& d) {
    using T = TerrainInformation;
    // The lists that GetStart fills are not described here, as it rebuilds them from the described
    // parents.
    d.Field("codeTerrain", &T::codeTerrain)
        .Field("lengthTerrain", &T::lengthTerrain)
        .Field("listTerrainRan", &T::listTerrainRan)
        .Field("percentRan", &T::percentRan)
        .Field("supportMenu", &T::supportMenu)
        .Field("objectTwoSide", &T::objectTwoSide)
        .Field("containDisplays", &T::containDisplays)
        .Field("containInsteads", &T::containInsteads)
        .Field("coinDisplays", &T::coinDisplays)
        .Field("coinInsteads", &T::coinInsteads)
        .Field("listObjectChilds", &T::listObjectChilds)
        .Field("runReset", &T::runReset)
        .Field("typeReset", &T::typeReset)
        .Field("startReset", &T::startReset)
        .Field("handelPerTime", &T::handelPerTime);
    d.Operation("GetStart", &T::GetStart);
}

TB_COMPONENT(TerrainInformation)

}  // namespace tb
