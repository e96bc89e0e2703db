/*
 * Renders one subject at a time into an offscreen window and hands back its pixels. Mesh, Template
 * and Texture each describe their subject as scene JSON; Draw adds it to a scene with a sun,
 * ambient light and a camera, frames it, runs one frame and reads the screen back. Open has to
 * succeed first, because the other methods use engine_ and renderer_ without checking them.
 * Window, engine and figure yaw are shared by successive pictures, while the scene is loaded for
 * each one.
 */
#include "tools/meshgen/SheetRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClipRef.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/window/Window.h"

namespace tb {
namespace {

// Spliced as text into the scene JSON in Draw, so it has to remain a valid JSON array.
const char* const kBackground = "[0.91, 0.94, 0.97, 1]";

// The corners of every drawn mesh below `root`, in world space.
bool WorldBounds(const GameObject& root, Vec3& lo, Vec3& hi) {
    // Inverted infinities let the first corner set both bounds. Without a mesh they stay that way,
    // so callers must check the result before using lo and hi.
    constexpr float inf = std::numeric_limits<float>::infinity();
    lo = {inf, inf, inf};
    hi = {-inf, -inf, -inf};
    bool any = false;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->mesh) continue;
        const MeshBounds& b = r->mesh->bounds;
        // The bits of i pick max or min per axis: i = 5 (binary 101) gives max.x, min.y, max.z.
        // All eight corners are needed because a rotation can make any of them the outermost.
        for (int i = 0; i < 8; ++i) {
            Vec3 local{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
            Vec3 p = r->gameObject()->transform().TransformPoint(local);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            any = true;
        }
    }
    return any;
}

}  // namespace

bool SheetRenderer::Open(int cell, const std::string& assetsDir, const std::string& generatedDir,
                         std::string& error) {
    cell_ = cell;
    WindowOptions o;
    o.width = o.height = cell;
    o.offscreen = true;
    o.hidden = true;
    window_ = Window::Open(o, error);
    if (!window_) return false;
    engine_ = std::make_unique<Engine>(assetsDir);
    engine_->AddAssetRoot(generatedDir);
    window_->DrawableSize(engine_->screen.width, engine_->screen.height);
    // The engine owns the render system; renderer_ is a plain pointer that is valid only as long
    // as engine_ lives.
    renderer_ = engine_->AddSystem(std::make_unique<RenderSystem>(*engine_));
    if (!renderer_->ok()) {
        error = "the renderer could not start on this GL";
        return false;
    }
    return true;
}

SheetRenderer::~SheetRenderer() {
    // The engine goes first, so that its render system is torn down while the window still exists.
    engine_.reset();
    window_.reset();
}

SheetPicture SheetRenderer::Mesh(const std::string& mesh) {
    Json subject = {
        {"name", "Subject"},
        {"components", Json::array({{{"type", "MeshRenderer"}, {"mesh", mesh}, {"material", "palette"}}})}};
    return Draw(subject, {}, 0, false);
}

SheetPicture SheetRenderer::Template(const std::string& name, const std::string& clip, float clipTime) {
    // Figures face +z; turned round they look at the camera like everything else.
    Json subject = {{"template", name}, {"name", "Subject"}, {"rotation", {0, yaw_, 0}}};
    return Draw(subject, clip, clipTime, false);
}

SheetPicture SheetRenderer::Texture(const std::string& name) {
    std::string error;
    // Loaded here only for its proportions. A failed load or a zero height falls back to a square.
    auto picture = Texture::LoadFile(engine_->FindAsset("textures/" + name + ".png"), error);
    float aspect = picture && picture->height() > 0
                       ? static_cast<float>(picture->width()) / static_cast<float>(picture->height())
                       : 1.0f;
    Json material = {
        {"texture", name}, {"lit", false}, {"blend", "alpha"}, {"fog", false}, {"curved", false}};
    // The longer side is scaled to 1: a 200 × 100 picture has aspect 2 and becomes 1 × 0.5, a 100
    // × 200 one 0.5 × 1.
    Json subject = {
        {"name", "Subject"},
        {"scale", {aspect >= 1 ? 1.0f : aspect, aspect >= 1 ? 1.0f / aspect : 1.0f, 1.0f}},
        {"components", Json::array({{{"type", "MeshRenderer"}, {"mesh", "quad"}, {"material", material}}})}};
    return Draw(subject, {}, 0, true);
}

SheetPicture SheetRenderer::Draw(const Json& subject, const std::string& clip, float clipTime, bool flat) {
    Json scene = Json::parse(std::string(R"({ "objects": [
        { "name": "Sun", "rotation": [48, 32, 0],
          "components": [ { "type": "Light", "color": [1, 0.95, 0.84, 1], "intensity": 0.6 } ] },
        { "name": "Air", "components": [ { "type": "RenderSettings", "ambientLight": [0.52, 0.6, 0.72, 1] } ] },
        { "name": "Cam", "tag": "MainCamera", "components": [ { "type": "Camera", "clearFlags": "solidColor",
          "backgroundColor": )") +
                             kBackground + R"(, "fieldOfView": 26, "farClipPlane": 2000,
          "curvedWorld": false } ] } ] })");
    scene["objects"].push_back(subject);
    engine_->LoadSceneFromJson("ContactSheet", scene);
    GameObject* object = engine_->Find("Subject", true);
    GameObject* cam = engine_->Find("Cam", true);
    SheetPicture picture;
    if (!object || !cam) return picture;
    // Framed on the figure at rest, with room around it, so every pose shows at the same scale
    // and a jump or a fall reads as a move.
    Vec3 lo, hi;
    if (!WorldBounds(*object, lo, hi)) lo = hi = {};
    Vec3 centre = (lo + hi) * 0.5f;
    // Half the diagonal is the radius of a sphere around the box: 3 × 4 × 12 gives 6.5. The floor
    // keeps the camera distance above zero for an empty subject.
    float radius = std::max(0.05f, (hi - lo).Length() * 0.5f);
    if (!clip.empty()) {
        radius *= 1.35f;
        if (auto* animation = object->GetComponent<Animation>()) {
            AnimationClipRef ref = AnimationClipRef::Named(clip);
            if (AnimationState* state = animation->State(ref)) {
                animation->Play(ref);
                // clipTime is a fraction: 0.5 of a 0.8 second clip samples it at 0.4.
                state->time = clipTime * state->length();
                animation->Sample();
            }
        }
    }
    Camera* camera = cam->GetComponent<Camera>();
    if (flat) {
        // Pictures straight on, filling the cell.
        camera->orthographic = true;
        camera->orthographicSize = 0.55f;
        cam->transform().SetPosition({0, 0, -3});
        cam->transform().SetEulerAngles({0, 0, 0});
    } else {
        // Three quarters from the front left and a little above: the way the run shows things.
        Vec3 view = Vec3{0.55f, -0.42f, 0.72f}.Normalized();
        // A sphere just touches the view cone at radius / sin(half the angle), so 26 degrees gives
        // about 4.45 radii, and 2% more leaves a margin. The cell is square, so one angle serves
        // both directions.
        float distance = radius / std::sin(0.5f * camera->fieldOfView * kDegToRad) * 1.02f;
        cam->transform().SetPosition(centre - view * distance);
        // Pitch and yaw that look along `view`, about 25 degrees down and 37 round.
        cam->transform().SetEulerAngles(
            {std::asin(-view.y) * kRadToDeg, std::atan2(view.x, view.z) * kRadToDeg, 0});
        camera->nearClipPlane = std::max(0.01f, distance - radius * 1.5f);
    }
    engine_->Frame(0);
    std::vector<uint8_t> bottomUp = renderer_->ReadScreen(picture.width, picture.height);
    picture.rgba.resize(bottomUp.size());
    // Only valid after ReadScreen, which fills in the width and height.
    const size_t row = static_cast<size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row), row,
                    picture.rgba.begin() +
                        static_cast<std::ptrdiff_t>(static_cast<size_t>(picture.height - 1 - y) * row));
    }
    return picture;
}

}  // namespace tb
