#pragma once
// Models as binary glTF. The default scene lists every part as a root node at the origin, which
// is what the renderer's "file#Part" names read. A rigged model has a second scene, "rig", with
// its bones as a node hierarchy at their rest positions and the parts hung under them: the
// assembled figure, for anything that wants the skeleton (the tests compare it with the templates).

#include <string>
#include <vector>

#include "tools/meshgen/Model.h"

namespace tb::meshgen {

// The file's bytes; empty with `error` when the model cannot be written.
std::vector<unsigned char> GlbBytes(const Model& model, std::string& error);
// Writes only when the bytes differ from the file's, so an unchanged model keeps its time stamp;
// written beside the target and renamed, so a failed run leaves no half file behind.
bool WriteIfChanged(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);

}  // namespace tb::meshgen
