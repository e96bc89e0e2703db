/*
 * Keeps the bone table that figures are built on, made once at the first call and then shared by
 * reference.
 */
#include "tools/meshgen/CharacterRig.h"

namespace tb::meshgen {

const std::vector<Bone>& HumanRig() {
    // Each row gives name, parent and offset from the parent, with parents listed first. Offsets
    // add up: the foot joint is at 1.1 - 0.06 - 0.46 - 0.42 = 0.16, so a longer leg needs higher
    // Hips.
    static const std::vector<Bone> rig = {
        {"Root", "", {0, 0, 0}},
        {"Hips", "Root", {0, 1.1f, 0}},
        {"Spine", "Hips", {0, 0.12f, 0}},
        {"Head", "Spine", {0, 0.76f, 0}},
        {"UpperArmLeft", "Spine", {-0.47f, 0.64f, 0}},
        {"LowerArmLeft", "UpperArmLeft", {0, -0.38f, 0}},
        {"HandLeft", "LowerArmLeft", {0, -0.34f, 0}},
        {"UpperArmRight", "Spine", {0.47f, 0.64f, 0}},
        {"LowerArmRight", "UpperArmRight", {0, -0.38f, 0}},
        {"HandRight", "LowerArmRight", {0, -0.34f, 0}},
        {"UpperLegLeft", "Hips", {-0.2f, -0.06f, 0}},
        {"LowerLegLeft", "UpperLegLeft", {0, -0.46f, 0}},
        {"FootLeft", "LowerLegLeft", {0, -0.42f, 0}},
        {"UpperLegRight", "Hips", {0.2f, -0.06f, 0}},
        {"LowerLegRight", "UpperLegRight", {0, -0.46f, 0}},
        {"FootRight", "LowerLegRight", {0, -0.42f, 0}},
    };
    return rig;
}

}  // namespace tb::meshgen
