#pragma once
// The one skeleton of every figure: bone names and rest positions. Feet stand on y = 0, the top
// of the head is at 3.0, the figure faces +z. Clips and templates name these bones by path
// ("Root/Hips/Spine/Head"), so a rename here is a rename there.

#include <vector>

#include "tools/meshgen/Model.h"

namespace tb::meshgen {

const std::vector<Bone>& HumanRig();

}  // namespace tb::meshgen
