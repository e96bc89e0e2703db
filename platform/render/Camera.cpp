/*
 * Turns a camera's settings into view and projection matrices, a pixel viewport and screen
 * positions, and answers which cameras an engine has. Enabling and disabling a camera adds it to
 * and takes it from a list shared by all engines in the process, so main and AllInOrder filter
 * that list by engine. WorldToScreenPoint runs the whole chain: viewport first, then its aspect,
 * then the two matrices.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/ComponentList.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

void FieldTraits<ViewportRect>::Read(const Json& j, ViewportRect& out, ReferenceReader&,
                                     const std::string& where) {
    static const char* const keys[] = {"x", "y", "width", "height"};
    // Starts from the present values, and `out` is assigned only on success, so a malformed value
    // leaves the rectangle as it was.
    float v[4] = {out.x, out.y, out.width, out.height};
    if (ReadFloats(j, v, 4, keys))
        out = {v[0], v[1], v[2], v[3]};
    else
        ReportFieldError(where, "expected [x, y, width, height]");
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    return Mat4::View(t.position(), t.rotation());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Keeps near above zero and far beyond near, since equal planes would divide by zero in the
    // projection: near 0 and far 0 become 0.0001 and about 0.0011.
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return Mat4::Orthographic(-w, w, -h, h, n, f);
    }
    return Mat4::Perspective(Clamp(fieldOfView, 1, 179), aspect, n, f);
}

void Camera::PixelRect(int targetWidth, int targetHeight, int& x, int& y, int& w, int& h) const {
    float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
    // Clamps the far edges, not the size: x -0.25 with width 0.5 covers 0 to 0.25 of the target.
    float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
    x = static_cast<int>(x0 * static_cast<float>(targetWidth) + 0.5f);
    y = static_cast<int>(y0 * static_cast<float>(targetHeight) + 0.5f);
    // Rounds both edges and subtracts, so neighbouring viewports share an edge without gap or
    // overlap. On 101 pixels, a left half gets 0 to 51 and a right half starts at 51 with width
    // 50.
    w = static_cast<int>(x1 * static_cast<float>(targetWidth) + 0.5f) - x;
    h = static_cast<int>(y1 * static_cast<float>(targetHeight) + 0.5f) - y;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    int tw = targetTexture ? targetTexture->width() : engine().screen.width;
    int th = targetTexture ? targetTexture->height() : engine().screen.height;
    int x, y, w, h;
    PixelRect(tw, th, x, y, w, h);
    // A viewport without height would divide by zero here.
    float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    Vec3 view = ViewMatrix().MultiplyPoint3x4(world);
    Vec3 ndc = ProjectionMatrix(aspect).MultiplyPoint(view);
    // Maps -1..1 to the viewport: ndc.x 0 with x 100 and w 800 gives 500. The view looks along
    // negative z, hence the sign of the distance.
    return {static_cast<float>(x) + (ndc.x * 0.5f + 0.5f) * static_cast<float>(w),
            static_cast<float>(y) + (ndc.y * 0.5f + 0.5f) * static_cast<float>(h), -view.z};
}

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    const Engine& engine = Engine::Current();
    for (Camera* c : ComponentList<Camera>::Items()) {
        if (&c->engine() == &engine && c->gameObject()->tag == "MainCamera") return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllInOrder(const Engine& engine) {
    std::vector<Camera*> out;
    for (Camera* c : ComponentList<Camera>::Items()) {
        if (&c->engine() == &engine) out.push_back(c);
    }
    // Stable, so cameras of equal depth keep the order in which they were enabled.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// Enabling a camera again puts it at the end of the list, which can change the one main() returns.
void Camera::OnEnable() { ComponentList<Camera>::Add(this); }
void Camera::OnDisable() { ComponentList<Camera>::Remove(this); }

void Camera::Describe(TypeDescriber<Camera>& d) {
    d.Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("skybox", &Camera::skybox)
        .Field("curvedWorld", &Camera::curvedWorld);
}

TB_COMPONENT(Camera)

}  // namespace tb
