#pragma once
// What a generator makes: named parts, and for a rigged figure its bones. A plain model's parts
// are in model space. A rigged model's parts are each in the space of the bone they hang on, with
// the joint at the origin (or at the part's own pivot, for a part that animates by itself), so
// that a template can put each part on its bone object and clips can turn the bones; its bones
// form a hierarchy of rest positions relative to their parents.

#include <deque>
#include <string>
#include <vector>

#include "tools/meshgen/MeshBuilder.h"

namespace tb::meshgen {

struct Part {
    std::string name;
    std::string bone;  // rigged models only
    MeshBuilder mesh;
    Vec3 pivot;  // rigged models: where the part's origin sits in its bone's space
};

struct Bone {
    std::string name;
    std::string parent;  // empty for the root bone
    Vec3 position;       // rest position relative to the parent bone
};

struct Model {
    std::deque<Part> parts;  // a deque, so a part stays put while more are added
    std::vector<Bone> bones;

    // The part of that name, added when missing.
    MeshBuilder& PartMesh(const std::string& name, const std::string& bone = {}, Vec3 pivot = {});
};

}  // namespace tb::meshgen
