/*
 * Lets figure tests work without loading a scene: a template is instantiated, posed by sampling
 * one clip, then measured vertex by vertex. Bounds follow the transforms as they stand at the
 * call, so a pose has to be set before measuring.
 */
#include "tests/meshes/FigureFixture.h"

#include <algorithm>
#include <limits>

#include "platform/animation/Animation.h"
#include "platform/render/MeshRenderer.h"

namespace tb::testing {

AssetEngineTest::AssetEngineTest() {
    Log::SetQuiet(true);
    engine = std::make_unique<Engine>(TB_ASSETS_DIR);
    engine->AddAssetRoot(TB_GENERATED_ASSETS_DIR);
}

AssetEngineTest::~AssetEngineTest() {
    // Released by hand because the member would otherwise outlive this body and be torn down with
    // logging already back on.
    engine.reset();
    Log::SetQuiet(false);
}

GameObject* AssetEngineTest::Spawn(const std::string& templateName) {
    GameObject* proto = engine->Template(templateName);
    return proto ? engine->Instantiate(*proto) : nullptr;
}

bool AssetEngineTest::WorldBounds(const GameObject& root, MeshBounds& out) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starts inside out so that the first vertex replaces both corners; with no vertices the box
    // stays that way and the result is false.
    out = {{inf, inf, inf}, {-inf, -inf, -inf}};
    bool any = false;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        if (!r->mesh) continue;
        for (const Vertex& v : r->mesh->vertices) {
            Vec3 p = r->gameObject()->transform().TransformPoint(v.position);
            out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y), std::min(out.min.z, p.z)};
            out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y), std::max(out.max.z, p.z)};
            any = true;
        }
    }
    return any;
}

bool AssetEngineTest::Pose(GameObject& figure, const std::string& clip, float fraction) {
    auto* animation = figure.GetComponent<Animation>();
    AnimationState* state = animation ? animation->State(clip) : nullptr;
    if (!state) return false;
    animation->Play(clip);
    // Time is set after Play and before Sample, which poses the bones without running a frame:
    // fraction 0.5 of a 0.8 s clip samples it at 0.4 s.
    state->time = fraction * state->length();
    animation->Sample();
    return true;
}

}  // namespace tb::testing
