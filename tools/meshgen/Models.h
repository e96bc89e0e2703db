#pragma once
// The model builders, by family. Sizes follow docs/art.md: world units, y up, the front towards
// -z (the side an oncoming hero sees), standing on y = 0 unless a model says otherwise.

#include <string>

#include "tools/meshgen/Model.h"

namespace tb::meshgen {

// Building blocks, one unit across and centred on the origin, for scene dressing.
Model BevelBox();
Model BevelCylinder();
Model BevelWedge();

// Track, lanes 5 wide, pieces 10 long and centred on the origin; the running surface is y = 0.
Model Ramp();
Model Rails();
Model Sleeper();
Model TrackLane();
Model RoadLane();
Model Pavement();
Model Fence();

// Obstacles.
Model BarrierJump();
Model BarrierRoll();
Model BarrierFull();
Model TrainCarriage();
Model TrainLocomotive();
Model Bus();
Model PoliceCar();

// Pick-ups and power-ups, centred on the origin and fitting a 2-unit cube.
Model Coin();
Model Key();
Model MysteryBox();
Model MysteryAura();
Model Multiplier();
Model PowerShoes();
Model Shoe();
Model Magnet();
Model Jetpack();
Model Trampoline();
Model HeadStartRide();
Model Balloon();
// The balloon as it is ridden, in the hero's root space (see CharacterRig.h), not a 2-unit pick-up.
Model BalloonRide();
Model Parasol();
Model Hoverboard(int variant);
constexpr int kHoverboardCount = 6;
Model Letter(char letter);
// The mission items, by their kind in the mission list (0 to kMissionItemCount - 1).
constexpr int kMissionItemCount = 5;
Model MissionItem(int kind);

// Roadside buildings: the street front faces -x, at x = 0, so one stands at x = 10 as it is (turn it
// half round for the left side).
Model Building(int variant);
constexpr int kBuildingCount = 4;
Model Tree();
Model LampPost();

// Rigged figures.
Model Hero(int variant);
constexpr int kHeroCount = 6;
Model Chaser();

}  // namespace tb::meshgen
