/*
 * Decides what one camera draws and in which order, without touching the GPU. CameraView::For
 * copies the camera's matrices, frustum and bend into plain numbers; DrawList::Build then tests
 * renderers against them, sorts the survivors and merges neighbours into instanced batches.
 * Particle systems are turned into world-space quads afterwards and slotted into the batches by
 * queue. The batches hold raw pointers to meshes and materials, so those must outlive the drawing
 * of the list.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ComponentList.h"
#include "platform/render/CurvedWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace tb {
namespace {

// Climbs to the root by recursion and multiplies on the way back, so a grandchild gets root *
// child * grandchild. Nothing is cached: each call walks the whole chain of parents.
Mat4 WorldMatrix(const GameObject& object) {
    const Transform& t = object.transform();
    Mat4 local = Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return object.parent() ? WorldMatrix(*object.parent()) * local : local;
}

const MaterialRef& ParticleMaterial() {
    // Built on first use and kept by the static, so the raw pointer a batch takes from it stays
    // valid.
    static MaterialRef m = [] {
        auto mat = std::make_shared<Material>();
        mat->name = "Particle";
        mat->blend = BlendMode::additive;
        mat->lit = false;
        mat->vertexColor = true;
        mat->fog = false;
        mat->doubleSided = true;
        // A soft round dot, so particles read as sparks rather than squares.
        const int n = 32;
        std::vector<uint8_t> px(static_cast<size_t>(n * n * 4));
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Samples pixel centres, which keeps the dot symmetric: columns 0 and 31 give
                // -0.96875 and 0.96875.
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                      dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                float a = Clamp01(1 - std::sqrt(dx * dx + dy * dy));
                size_t i = static_cast<size_t>((y * n + x) * 4);
                px[i] = px[i + 1] = px[i + 2] = 255;
                // Squaring softens the edge: halfway out, a is 0.5 and alpha 63. The corners lie
                // beyond radius 1 and clamp to 0.
                px[i + 3] = static_cast<uint8_t>(a * a * 255);
            }
        }
        mat->texture = std::make_shared<Texture>(n, n);
        mat->texture->SetPixels(n, n, std::move(px));
        mat->texture->name = "ParticleDot";
        return mat;
    }();
    return m;
}

// Adding a half rounds to the nearest byte: 0.5 becomes 128. Clamping first keeps the cast in
// range.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

}  // namespace

CameraView CameraView::For(const Engine& engine, const Camera& camera, float aspect) {
    CameraView v;
    v.view = camera.ViewMatrix();
    v.projection = camera.ProjectionMatrix(aspect);
    v.position = camera.transform().position();
    v.perspective = !camera.orthographic;
    // Uses the same clamp as Camera::ProjectionMatrix, so culling and drawing agree on the angle.
    // 60 degrees at aspect 2 gives slopes of about 0.577 and 1.155.
    v.tanHalfY = std::tan(Clamp(camera.fieldOfView, 1, 179) * kDegToRad * 0.5f);
    v.tanHalfX = v.tanHalfY * aspect;
    v.halfHeight = camera.orthographicSize;
    v.halfWidth = camera.orthographicSize * aspect;
    v.nearPlane = camera.nearClipPlane;
    v.farPlane = camera.farClipPlane;
    v.cullingMask = camera.cullingMask;
    // Without a controller, or for a camera that opts out, the bend fields keep their zeros and
    // BendOffset returns no shift. The scale is folded in here, so BendOffset must not apply it
    // again.
    if (const CurvedWorld* bend = camera.curvedWorld ? CurvedWorld::Active(engine) : nullptr) {
        v.xBend = bend->xBend * CurvedWorld::kScale;
        v.yBend = bend->yBend * CurvedWorld::kScale;
        v.xBias = bend->xBias;
        v.yBias = bend->yBias;
    }
    return v;
}

Vec2 CameraView::BendOffset(float depth) const {
    // Up to the bias the shift is zero, then it grows with the square: an xBend of 0.002 with bias
    // 10 moves a point at depth 60 by 0.002 * 50 * 50 = 5.
    float dx = std::max(depth - xBias, 0.0f), dy = std::max(depth - yBias, 0.0f);
    return {xBend * dx * dx, yBend * dy * dy};
}

bool CameraView::SphereVisible(Vec3 worldCenter, float radius) const {
    Vec3 p = view.MultiplyPoint3x4(worldCenter);
    float depth = -p.z;
    // A sphere that merely touches the near or far plane passes.
    if (depth + radius < nearPlane || depth - radius > farPlane) return false;
    // The shader moves the whole neighbourhood by about the same bend; test the moved centre, with
    // the bend's change across the sphere added to the radius.
    Vec2 off = BendOffset(depth);
    // The bend grows ever faster with depth, so its change over the far half of the sphere also
    // covers the near half.
    Vec2 farOff = BendOffset(depth + radius);
    float slack = std::fabs(farOff.x - off.x) + std::fabs(farOff.y - off.y);
    float x = p.x + off.x, y = p.y + off.y, r = radius + slack;
    if (!perspective) return std::fabs(x) <= halfWidth + r && std::fabs(y) <= halfHeight + r;
    // Lengths of the side planes' normals; dividing by them turns the offsets below into true
    // distances. With slope 1, depth 10 and x 12 the centre is 2 / 1.414 = 1.41 outside, so radius
    // 1 is culled and radius 2 kept. A sphere just beyond a corner may still pass, which costs a
    // draw but loses nothing.
    float nx = std::sqrt(1 + tanHalfX * tanHalfX), ny = std::sqrt(1 + tanHalfY * tanHalfY);
    if ((x - depth * tanHalfX) / nx > r || (-x - depth * tanHalfX) / nx > r) return false;
    if ((y - depth * tanHalfY) / ny > r || (-y - depth * tanHalfY) / ny > r) return false;
    return true;
}

void DrawList::Build(const Engine& engine, const CameraView& view) {
    // Everything is emptied first, so one list can be reused from camera to camera.
    batches.clear();
    instances.clear();
    particleVertices.clear();
    particleIndices.clear();
    visibleRenderers = culledRenderers = 0;

    struct Item {
        const Mesh* mesh;
        const Material* material;
        int queue;
        float depth;
        InstanceData data;
    };
    std::vector<Item> items;
    for (MeshRenderer* r : ComponentList<MeshRenderer>::Items()) {
        const GameObject* o = r->gameObject();
        if (&r->engine() != &engine || !r->mesh || r->mesh->indices.empty()) continue;
        if (!(view.cullingMask & LayerTable::Mask(o->layer))) continue;
        const Material* mat = r->material ? r->material.get() : MaterialLibrary::Default().get();
        // Renderers with another shader are left out of this list and of both counters, as are
        // those skipped above.
        if (mat->shader != MaterialShader::standard) continue;
        Mat4 model = WorldMatrix(*o);
        const MeshBounds& b = r->mesh->bounds;
        Vec3 centre = model.MultiplyPoint3x4(b.center());
        Vec3 e = b.extents();
        Vec3 ax = model.MultiplyVector({e.x, 0, 0}), ay = model.MultiplyVector({0, e.y, 0}),
             az = model.MultiplyVector({0, 0, e.z});
        // The sum of the three transformed half axes reaches at least as far as any corner of the
        // box, even with uneven scale or shear. It is generous: half extents 1, 2, 2 give 5 where
        // the corner is 3 away.
        float radius = ax.Length() + ay.Length() + az.Length();
        if (!view.SphereVisible(centre, radius)) {
            ++culledRenderers;
            continue;
        }
        ++visibleRenderers;
        float depth = -view.view.MultiplyPoint3x4(centre).z;
        items.push_back({r->mesh.get(), mat, mat->queue(), depth, {model.m, model.NormalMatrix()}});
    }
    // Queue decides first. Ordering by pointer below has no meaning of its own; it only brings
    // equal materials and meshes side by side so that they can share a batch.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        bool blended = a.material->transparent();
        if (blended) {
            // Depth outranks material here because blending depends on order. Objects with
            // materials A, B, A from far to near therefore become three batches.
            if (a.depth != b.depth) return a.depth > b.depth;  // back to front
        }
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.depth < b.depth;  // front to back inside a batch
    });
    for (const Item& it : items) {
        // Only the last batch is compared, since the instances of a batch must be contiguous:
        // batches of 3 and 2 objects start at instances 0 and 3.
        bool joins = !batches.empty() && batches.back().mesh == it.mesh &&
                     batches.back().material == it.material && batches.back().queue == it.queue;
        if (!joins) {
            DrawBatch b;
            b.mesh = it.mesh;
            b.material = it.material;
            b.queue = it.queue;
            b.firstInstance = static_cast<uint32_t>(instances.size());
            batches.push_back(b);
        }
        instances.push_back(it.data);
        ++batches.back().instanceCount;
    }

    // Particles: camera-facing squares built here, one batch per system, drawn after the rest of
    // their queue.
    Mat4 inv = view.view.Inverse();
    // The inverse view turns the camera's right and up into world directions, shared by all quads
    // that are not stretched.
    Vec3 right = inv.MultiplyVector({1, 0, 0}).Normalized(), up = inv.MultiplyVector({0, 1, 0}).Normalized();
    struct ParticleBatch {
        DrawBatch batch;
        float depth;
    };
    std::vector<ParticleBatch> particleBatches;
    for (ParticleSystem* ps : ComponentList<ParticleSystem>::Items()) {
        // Systems are filtered by engine and layer but not tested against the frustum, and they do
        // not enter the renderer counters.
        if (&ps->engine() != &engine || ps->particles().empty()) continue;
        if (!(view.cullingMask & LayerTable::Mask(ps->gameObject()->layer))) continue;
        const Material* mat = ps->material ? ps->material.get() : ParticleMaterial().get();
        // World-space particles already hold world positions; the others follow their object.
        Mat4 model = ps->worldSpace ? Mat4::Identity() : WorldMatrix(*ps->gameObject());
        DrawBatch b;
        b.material = mat;
        b.queue = mat->queue();
        b.firstIndex = static_cast<uint32_t>(particleIndices.size());
        for (const Particle& p : ps->particles()) {
            float t = Clamp01(p.age / p.lifetime);
            Color c{Lerp(ps->startColor.r, ps->endColor.r, t), Lerp(ps->startColor.g, ps->endColor.g, t),
                    Lerp(ps->startColor.b, ps->endColor.b, t), Lerp(ps->startColor.a, ps->endColor.a, t)};
            // Size is not multiplied by the object's scale, even for particles that follow it.
            float half = 0.5f * p.size * Lerp(1, ps->endSizeScale, t);
            Vec3 centre = model.MultiplyPoint3x4(p.position);
            // A stretched particle lies along its motion across the view: its long axis is the
            // velocity without the part along the line of sight.
            Vec3 across = right * half, along = up * half;
            if (ps->lengthScale > 0) {
                Vec3 vel = ps->worldSpace ? p.velocity : model.MultiplyVector(p.velocity);
                Vec3 toEye = (view.position - centre).Normalized();
                Vec3 onScreen = vel - toEye * Vec3::Dot(vel, toEye);
                float speed = onScreen.Length();
                // A particle flying straight at or away from the eye has no direction on screen;
                // it stays a plain square instead of dividing by nearly zero.
                if (speed > 1e-4f) {
                    Vec3 dir = onScreen * (1.0f / speed);
                    // Half length grows with speed across the view: half 0.1, speed 4 and
                    // lengthScale 0.5 give 0.1 + 1 = 1.1. The width stays at `half`.
                    along = dir * (half + 0.5f * speed * ps->lengthScale);
                    across = Vec3::Cross(dir, toEye).Normalized() * half;
                }
            }
            // Taken before the corners are added, because indices count from the start of the
            // shared vertex array: the second quad uses 4, 5, 6 and 4, 6, 7.
            auto base = static_cast<uint32_t>(particleVertices.size());
            const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const Vec2& k : corners) {
                Vertex v;
                v.position = centre + across * k.x + along * k.y;
                v.normal = {0, 0, -1};
                v.uv = {k.x * 0.5f + 0.5f, k.y * 0.5f + 0.5f};
                v.color = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
                particleVertices.push_back(v);
            }
            particleIndices.insert(particleIndices.end(),
                                   {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        b.indexCount = static_cast<uint32_t>(particleIndices.size()) - b.firstIndex;
        b.instanceCount = 1;
        b.firstInstance = static_cast<uint32_t>(instances.size());
        // The corners are already in world space, so the batch gets one identity instance to pass
        // through the same instanced path as meshes.
        instances.push_back({Mat4::Identity().m, Mat4::Identity().NormalMatrix()});
        // A system is sorted as a whole by its object's position, even when its particles have
        // drifted away from it.
        particleBatches.push_back({b, -view.view.MultiplyPoint3x4(ps->transform().position()).z});
    }
    std::stable_sort(particleBatches.begin(), particleBatches.end(),
                     [](const ParticleBatch& a, const ParticleBatch& b) { return a.depth > b.depth; });
    for (const ParticleBatch& pb : particleBatches) {
        // Finds the end of the equal queue: with batches at 2000, 3000 and 4000, a system at 3000
        // lands before 4000. Inserting farthest first keeps systems of one queue back to front.
        auto at = std::upper_bound(batches.begin(), batches.end(), pb.batch.queue,
                                   [](int q, const DrawBatch& b) { return q < b.queue; });
        batches.insert(at, pb.batch);
    }
}

}  // namespace tb
