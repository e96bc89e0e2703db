#pragma once
// The one skeleton of every figure: bone names and rest positions. Feet stand on y = 0, the top
// of the head is at 3.0, the figure faces +z. Clips and templates name these bones by path
// ("Root/Hips/Spine/Head"), so a rename here is a rename there.
//
// Where carried models belong: the hoverboard and the head-start ride on Root (it stays upright
// at the feet while the body moves; the deck's top, 0.14 above the board's origin, under the
// soles), the power shoes on FootLeft and FootRight as they are (the "shoe" model is built in a
// foot's space), the magnet in HandRight, the jetpack on Spine behind the back, the balloon's
// ropes in both hands.

#include <vector>

#include "tools/meshgen/Model.h"

namespace tb::meshgen {

const std::vector<Bone>& HumanRig();

}  // namespace tb::meshgen
