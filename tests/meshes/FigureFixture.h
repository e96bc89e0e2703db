#pragma once
// An engine that reads the source and the generated assets, for tests of the models, the figure
// templates and their clips.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Mesh.h"

namespace tb::testing {

class AssetEngineTest : public ::testing::Test {
protected:
    AssetEngineTest();
    ~AssetEngineTest() override;

    // A live copy of a template (its components awake), or null.
    GameObject* Spawn(const std::string& templateName);
    // The corners of every drawn mesh below `root`, in world space; false when nothing is drawn.
    static bool WorldBounds(const GameObject& root, MeshBounds& out);
    // Poses `figure` with `clip` at `fraction` of its length; false when it has no such clip.
    static bool Pose(GameObject& figure, const std::string& clip, float fraction);

    std::unique_ptr<Engine> engine;
};

}  // namespace tb::testing
