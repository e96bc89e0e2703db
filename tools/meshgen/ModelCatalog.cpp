/*
 * Pairs model names with functions that build them. Build fills the list, fixed models first and
 * then the numbered families, and Catalog keeps the one copy. Listing is cheap, because a model is
 * made when an entry's build is called, not before.
 */
#include "tools/meshgen/ModelCatalog.h"

#include <cstdio>

#include "tools/meshgen/Models.h"

namespace tb::meshgen {
namespace {

// "hero001", "hoverboard003": the numbered codes the catalogue and the saved data use.
std::string Numbered(const char* stem, int index) {
    char code[16];
    // Codes count from 1 while indices count from 0: index 0 gives "001". Three digits is a
    // minimum, not a limit.
    std::snprintf(code, sizeof code, "%03d", index + 1);
    return stem + std::string(code);
}

std::vector<CatalogEntry> Build() {
    std::vector<CatalogEntry> c = {
        {"bevelBox", BevelBox},
        {"bevelCylinder", BevelCylinder},
        {"bevelWedge", BevelWedge},
        {"ramp", Ramp},
        {"rails", Rails},
        {"sleeper", Sleeper},
        {"trackLane", TrackLane},
        {"roadLane", RoadLane},
        {"pavement", Pavement},
        {"fence", Fence},
        {"barrierJump", BarrierJump},
        {"barrierRoll", BarrierRoll},
        {"barrierFull", BarrierFull},
        {"trainCarriage", TrainCarriage},
        {"trainLocomotive", TrainLocomotive},
        {"bus", Bus},
        {"policeCar", PoliceCar},
        {"coin", Coin},
        {"key", Key},
        {"mysteryBox", MysteryBox},
        {"mysteryAura", MysteryAura},
        {"multiplier", Multiplier},
        {"powerShoes", PowerShoes},
        {"shoe", Shoe},
        {"magnet", Magnet},
        {"jetpack", Jetpack},
        {"trampoline", Trampoline},
        {"headStartRide", HeadStartRide},
        {"balloon", Balloon},
        {"balloonRide", BalloonRide},
        {"parasol", Parasol},
        {"tree", Tree},
        {"lampPost", LampPost},
        {"chaser", Chaser},
    };
    for (int i = 0; i < kHoverboardCount; ++i)
        c.push_back({Numbered("hoverboard", i), [i] { return Hoverboard(i); }});
    for (int i = 0; i < kBuildingCount; ++i)
        c.push_back({Numbered("building", i), [i] { return Building(i); }});
    for (int i = 0; i < kHeroCount; ++i) c.push_back({Numbered("hero", i), [i] { return Hero(i); }});
    for (char l = 'A'; l <= 'Z'; ++l) c.push_back({std::string("letter") + l, [l] { return Letter(l); }});
    // Unlike the numbered codes these count from 0 without padding, "missionItem0" to
    // "missionItem4", matching the kind that MissionItem takes.
    for (int i = 0; i < kMissionItemCount; ++i)
        c.push_back({"missionItem" + std::to_string(i), [i] { return MissionItem(i); }});
    return c;
}

}  // namespace

const std::vector<CatalogEntry>& Catalog() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<CatalogEntry> catalog = Build();
    return catalog;
}

}  // namespace tb::meshgen
