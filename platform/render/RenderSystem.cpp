/*
 * Draws each frame with OpenGL: the cameras' views, then the interface, then the screenshots and
 * readers that want the finished picture. Render drives this. For each camera, DrawCamera chooses
 * the target, clears it and rebuilds the shared draw list, and DrawBatches uploads and draws that
 * list, calling back for the sky between the opaque and the later batches. The list and the
 * instance and particle buffers are refilled per camera, so one camera must be finished before the
 * next begins. BeforeSwap and AfterSwap go around the buffer swap and limit how far the CPU runs
 * ahead of the GPU.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Light.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shaders.h"
#include "platform/render/TargetReadBack.h"
#include "platform/render/TextRasterizer.h"

namespace tb {
namespace {
constexpr int64_t kUnusedFrames = 600;  // GPU copies unused for ten seconds are freed
constexpr int kLastOpaqueQueue = 2500;  // later queues are drawn over the sky
}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), cache_(std::make_unique<GpuCache>()) {
    // The library keeps pointing at this engine until the destructor hands it nullptr.
    FontLibrary::Instance().SetEngine(&engine);
    // The chain stops at the first failure, so ok_ is true only when all three programs and the
    // interface are ready.
    ok_ = standard_.Build("standard", Shaders::StandardVertex(true).c_str(),
                          Shaders::StandardFragment(true).c_str()) &&
          plain_.Build("plain", Shaders::StandardVertex(false).c_str(),
                       Shaders::StandardFragment(false).c_str()) &&
          sky_.Build("sky", Shaders::kSkyVertex, Shaders::kSkyFragment) && interface_.Init();
    if (!ok_) {
        Log::Error("renderer: the GPU cannot run the renderer's shaders; nothing will be drawn");
        // Leaving here means the GL objects below are not created, which is why the destructor
        // tests each name before deleting it.
        return;
    }
    glGenBuffers(1, &instanceBuffer_);
    // Holds no attributes: the sky is drawn without vertex buffers, but core-profile GL still
    // wants a vertex array bound.
    glGenVertexArrays(1, &emptyVao_);
    // Particles share one vertex array whose buffers are refilled every camera.
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glGenBuffers(1, &particleIbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // The vertex array records this index buffer binding, so it has to be made while particleVao_
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
    GpuCache::SetVertexLayout(instanceBuffer_);
    glBindVertexArray(0);
    white_ = std::make_shared<Texture>(1, 1);
    white_->SetPixels(1, 1, {255, 255, 255, 255});
    white_->name = "White";
}

RenderSystem::~RenderSystem() {
    FontLibrary::Instance().SetEngine(nullptr);
    if (inFlight_) glDeleteSync(inFlight_);
    // The cache goes before instanceBuffer_, which it was given when its meshes' vertex arrays
    // were requested.
    cache_.reset();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
    if (particleIbo_) glDeleteBuffers(1, &particleIbo_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Only queues the name. The file is written at the end of the next Render that draws; while
// drawing is off the request waits.
void RenderSystem::RequestScreenshot(std::string file) { pendingScreenshots_.push_back(std::move(file)); }

void RenderSystem::Render() {
    // Reset ahead of the early return, so a frame that is not drawn reports zeros rather than the
    // previous frame's numbers.
    stats_ = {};
    if (!ok_ || !drawing_) return;
    ++frame_;
    cache_->SetFrame(frame_);
    // A window without area still counts as one pixel, so sizes passed on are never zero.
    const int sw = std::max(engine_.screen.width, 1), sh = std::max(engine_.screen.height, 1);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, sw, sh);
    // Scissor and depth mask both limit glClear. Left over from earlier drawing, they could leave
    // part of the colour or all of the depth uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Cameras that draw into textures go first, so screen cameras and the interface can show them.
    std::vector<Camera*> cameras = Camera::AllInOrder(engine_);
    // The stable form keeps the cameras' order within each of the two groups.
    std::stable_partition(cameras.begin(), cameras.end(),
                          [](const Camera* c) { return c->targetTexture != nullptr; });
    for (const Camera* c : cameras) {
        if (!c->targetTexture || TargetReadBack::Draws(*c->targetTexture)) DrawCamera(*c);
    }
    // At this point the screen holds the cameras' pictures but not yet the interface.
    TargetReadBack::CopyScreen(cameras, *cache_, sw, sh);

    // A camera with a target texture leaves another framebuffer bound, so the window's is bound
    // again before the interface is drawn.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    interface_.Begin(*cache_, sw, sh, stats_);
    for (auto& overlay : overlays_) overlay(interface_);
    interface_.End();

    // Taken after the interface and overlays, so both are in the picture. A failed write is logged
    // by WriteScreenshot and not tried again, since the queue is emptied either way.
    for (const std::string& file : pendingScreenshots_) {
        if (WriteScreenshot(file)) Log::Info("screenshot written to " + file);
    }
    pendingScreenshots_.clear();
    for (auto& reader : afterFrame_) reader();
    TextRasterizer::Instance().EndFrame();
    // The sweep runs on one frame in 60, so an unused copy can outlast the limit by up to 59
    // frames.
    if (frame_ % 60 == 0) cache_->Sweep(frame_, kUnusedFrames);
}

void RenderSystem::DrawCamera(const Camera& camera) {
    int tw = engine_.screen.width, th = engine_.screen.height;
    if (camera.targetTexture) {
        glBindFramebuffer(GL_FRAMEBUFFER, cache_->Framebuffer(*camera.targetTexture));
        tw = camera.targetTexture->width();
        th = camera.targetTexture->height();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    int x, y, w, h;
    camera.PixelRect(tw, th, x, y, w, h);
    // An empty rectangle leaves before it is counted and before the scissor test is turned on. It
    // would also make the aspect below divide by zero.
    if (w <= 0 || h <= 0) return;
    ++stats_.cameras;
    glViewport(x, y, w, h);
    // The viewport does not confine glClear, but the scissor does: without it a camera covering
    // half the target would wipe the other half as well.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    float aspect = static_cast<float>(w) / static_cast<float>(h);
    Mat4 projection = camera.ProjectionMatrix(aspect);
    const RenderSettings* settings = RenderSettings::Active(engine_);
    // The camera's own sky wins over the scene's; with neither, the skybox mode falls through to
    // the solid colour below.
    const Material* skyMaterial = camera.skybox
                                      ? camera.skybox.get()
                                      : (settings && settings->skybox ? settings->skybox.get() : nullptr);
    bool sky = false;
    switch (camera.clearFlags) {
        case CameraClear::skybox:
            if (skyMaterial) {
                // The sky is drawn once the opaque world is, behind it: under software GL its
                // fragments are the frame's dearest, and the depth test skips the hidden ones.
                glClear(GL_DEPTH_BUFFER_BIT);
                sky = true;
                break;
            }
            [[fallthrough]];
        case CameraClear::solidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                         camera.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::depthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::nothing:
            break;
    }

    CameraView view = CameraView::For(engine_, camera, aspect);
    list_.Build(engine_, view);
    stats_.visibleRenderers += list_.visibleRenderers;
    stats_.culledRenderers += list_.culledRenderers;
    // An empty function tells DrawBatches there is no sky to draw. The lambda may capture by
    // reference because it is called before DrawBatches returns.
    DrawBatches(view, sky ? [&] { DrawSky(camera, projection); } : std::function<void()>());
    glDisable(GL_SCISSOR_TEST);

    if (camera.targetTexture && TargetReadBack::Wanted(*camera.targetTexture))
        TargetReadBack::Read(*camera.targetTexture);
}

void RenderSystem::DrawSky(const Camera& camera, const Mat4& projection) {
    const RenderSettings* settings = RenderSettings::Active(engine_);
    // Relies on DrawCamera having found a sky material: if the camera has none, the settings and
    // their skybox exist.
    const Material& m = camera.skybox ? *camera.skybox : *settings->skybox;
    // The view is built at the origin, so moving the camera does not shift the sky; turning it
    // does. The inverse then leads from screen positions back to directions.
    Mat4 rotationOnly = Mat4::View({}, camera.transform().rotation());
    Mat4 inverse = (projection * rotationOnly).Inverse();
    sky_.Use();
    glUniformMatrix4fv(sky_.Uniform("uInverseViewProjection"), 1, GL_FALSE, inverse.data());
    glUniform1f(sky_.Uniform("uRotation"), m.GetFloat("_Rotation"));
    glUniform1f(sky_.Uniform("uHasTexture"), m.texture ? 1.0f : 0.0f);
    auto colour = [&](const char* uniform, const char* key, Color fallback) {
        Color c = m.GetColor(key, fallback);
        glUniform4f(sky_.Uniform(uniform), c.r, c.g, c.b, c.a);
    };
    colour("uSkyColor", "_SkyColor", {0.25f, 0.55f, 0.95f, 1});
    colour("uHorizonColor", "_HorizonColor", {0.8f, 0.9f, 1.0f, 1});
    colour("uGroundColor", "_GroundColor", {0.45f, 0.5f, 0.55f, 1});
    colour("uCloudColor", "_CloudColor", {1, 1, 1, 0.9f});
    glUniform1f(sky_.Uniform("uClouds"), m.GetFloat("_Clouds"));
    glUniform4f(sky_.Uniform("uTint"), m.color.r, m.color.g, m.color.b, 1);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(sky_.Uniform("uTexture"), 0);
    // The sampler gets a texture even when uHasTexture is 0; white_ fills in.
    cache_->Texture(m.texture ? *m.texture : *white_);
    // At the far plane: it shows only where nothing was drawn, and writes no depth.
    glEnable(GL_DEPTH_TEST);
    // Cleared depth is 1, the same as the far plane, so equal values must pass; GL_LESS would
    // reject the sky everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    ++stats_.triangles;
}

// The given program must already be in use, because glUniform calls write to the current program.
// Culling, blending and depth writes are set for every material, so nothing carries over from the
// one before.
void RenderSystem::ApplyMaterial(const Material& m, GlProgram& program) {
    glUniform4f(program.Uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform1f(program.Uniform("uLit"), m.lit ? 1.0f : 0.0f);
    glUniform1f(program.Uniform("uVertexColor"), m.vertexColor ? 1.0f : 0.0f);
    // DrawBatches gives textured materials to standard_ and the others to plain_, so without a
    // texture there is no need to set the texture uniforms.
    if (m.texture) {
        glUniform4f(program.Uniform("uUvTransform"), m.tiling.x, m.tiling.y, m.offset.x, m.offset.y);
        glActiveTexture(GL_TEXTURE0);
        cache_->Texture(*m.texture);
    }
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    switch (m.blend) {
        case BlendMode::opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors: a half-transparent surface over alpha 0 leaves 0.5. Using
            // GL_SRC_ALPHA there too would leave 0.25, which matters when the target texture is
            // shown later.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::additive:
            glEnable(GL_BLEND);
            // Adds the colour weighted by its alpha and leaves the target's own alpha unchanged.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

void RenderSystem::DrawBatches(const CameraView& view, const std::function<void()>& sky) {
    if (list_.batches.empty()) {
        // A view without any batches still shows its sky.
        if (sky) sky();
        return;
    }
    const RenderSettings* settings = RenderSettings::Active(engine_);
    const Light* light = Light::Active(engine_);

    Vec3 dir = light ? light->transform().forward().Normalized() : Vec3{0, -1, 0};
    float li = light ? light->intensity : 0;
    Color lc = light ? light->color : Color{0, 0, 0, 1};
    // With neither settings nor a light, the ambient is full white, so lit materials are not black
    // in a bare scene. With a light alone it is softer, leaving room for shading.
    Color ambient =
        settings ? settings->ambientLight : (light ? Color{0.45f, 0.45f, 0.5f, 1} : Color{1, 1, 1, 1});
    // Uniforms belong to one program, so both need the view and the light. standard_ comes last on
    // purpose: it is then the one in use, as the uTexture line after the loop and the starting
    // value of `program` further down expect.
    for (GlProgram* program : {&plain_, &standard_}) {
        program->Use();
        glUniformMatrix4fv(program->Uniform("uView"), 1, GL_FALSE, view.view.data());
        glUniformMatrix4fv(program->Uniform("uProjection"), 1, GL_FALSE, view.projection.data());
        glUniform3f(program->Uniform("uLightDir"), dir.x, dir.y, dir.z);
        glUniform3f(program->Uniform("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
        glUniform3f(program->Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
    }
    glUniform1i(standard_.Uniform("uTexture"), 0);
    bool fogOn = settings && settings->fog;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // front faces wind clockwise in the left-handed world (Mesh.h)
    glCullFace(GL_BACK);

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // One upload holds the instances of all batches in this view; each batch later picks its range
    // by firstInstance. Respecifying the whole store lets the driver hand out new memory instead
    // of waiting for the previous camera's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.instances.size() * sizeof(InstanceData)),
                 list_.instances.data(), GL_STREAM_DRAW);
    if (!list_.particleVertices.empty()) {
        // Index buffer bindings are stored in the bound vertex array, so a mesh's array left bound
        // here would take particleIbo_ in place of its own index buffer.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.particleVertices.size() * sizeof(Vertex)),
                     list_.particleVertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list_.particleIndices.size() * sizeof(uint32_t)),
                     list_.particleIndices.data(), GL_STREAM_DRAW);
    }

    const Material* current = nullptr;
    GlProgram* program = &standard_;  // in use now
    bool skyDrawn = !sky;
    for (const DrawBatch& b : list_.batches) {
        // The first batch that is transparent or queued after 2500 brings on the sky. Blended
        // surfaces write no depth, so a sky drawn after them would cover them.
        if (!skyDrawn && (b.material->transparent() || b.queue > kLastOpaqueQueue)) {
            sky();
            skyDrawn = true;
            // DrawSky has changed the program, blending, culling and depth writes. Forgetting both
            // pointers makes the next batch select its program and apply its material again.
            program = nullptr;
            current = nullptr;
        }
        // Neighbouring batches with the same material skip all of this, so the order of the list
        // decides how often state changes.
        if (b.material != current) {
            current = b.material;
            GlProgram* wanted = current->texture ? &standard_ : &plain_;
            if (wanted != program) {
                program = wanted;
                program->Use();
            }
            ApplyMaterial(*current, *program);
            // Fog needs both the scene's settings and the material to ask for it.
            bool fog = fogOn && current->fog;
            glUniform3f(program->Uniform("uFog"), fog ? 1.0f : 0.0f,
                        settings ? settings->fogStartDistance : 0, settings ? settings->fogEndDistance : 0);
            // Additive light fades to nothing in fog rather than to the fog's colour.
            Color fc = settings ? settings->fogColor : Color{};
            if (current->blend == BlendMode::additive) fc = {0, 0, 0, 1};
            glUniform3f(program->Uniform("uFogColor"), fc.r, fc.g, fc.b);
            // Written for uncurved materials too, since the uniform would otherwise keep the
            // previous material's bend.
            GLint bend = program->Uniform("uBend");
            if (current->curved)
                glUniform4f(bend, view.xBend, view.yBend, view.xBias, view.yBias);
            else
                glUniform4f(bend, 0, 0, 0, 0);
        }
        if (b.mesh) {
            const auto& buffers = cache_->Mesh(*b.mesh, instanceBuffer_);
            glBindVertexArray(buffers.vao);
            // Moves the instance attributes to this batch's first entry. The vertex array stores
            // them, so it must be bound first.
            GpuCache::BindInstances(instanceBuffer_, b.firstInstance);
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.mesh->indices.size()),
                                    GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.instanceCount));
            stats_.triangles += b.mesh->triangleCount() * static_cast<int>(b.instanceCount);
        } else {
            glBindVertexArray(particleVao_);
            GpuCache::BindInstances(instanceBuffer_, b.firstInstance);
            // The offset is in bytes: firstIndex 6 becomes 24.
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
            stats_.triangles += static_cast<int>(b.indexCount / 3);
        }
        ++stats_.drawCalls;
    }
    // When every batch was opaque the loop never reached the sky, so it is drawn here.
    if (!skyDrawn) sky();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // The last batch may have switched depth writes off, which would make the next depth clear do
    // nothing.
    glDepthMask(GL_TRUE);
}

// Fills px with four bytes a pixel, rows from the bottom up, so 1280 × 720 takes 3,686,400 bytes.
// The caller's vector is resized and can be used again for the next read.
void RenderSystem::ReadScreenInto(std::vector<uint8_t>& px, int& width, int& height) const {
    width = std::max(engine_.screen.width, 1);
    height = std::max(engine_.screen.height, 1);
    px.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
}

// Blocks until the GPU has carried out everything sent so far.
void RenderSystem::FinishDrawing() const { glFinish(); }

void RenderSystem::BeforeSwap() {
    // There is nothing to wait for before the first AfterSwap, or when the renderer failed to
    // start.
    if (!inFlight_) return;
    // A second is far beyond any frame: a driver that never signals still lets the game go on.
    glClientWaitSync(inFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    glDeleteSync(inFlight_);
    inFlight_ = nullptr;
}

void RenderSystem::AfterSwap() {
    if (!ok_) return;
    // Marks the end of the frame just swapped, and the next BeforeSwap waits for it. The two calls
    // must alternate, because a new fence overwrites the handle of the old one.
    inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Sent now, so that the wait before the next swap does not have to start the frame's drawing.
    glFlush();
}

std::vector<uint8_t> RenderSystem::ReadScreen(int& width, int& height) const {
    std::vector<uint8_t> px;
    ReadScreenInto(px, width, height);
    // The window's alpha is meaningless for a picture: keep it opaque.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
}

bool RenderSystem::WriteScreenshot(const std::string& file) const {
    int w = 0, h = 0;
    std::vector<uint8_t> px = ReadScreen(w, h);
    std::string error;
    // The rows go in bottom up, as Write expects, so they are not turned over here.
    if (!PngFile::Write(file, w, h, px, error)) {
        Log::Error("screenshot: " + error);
        return false;
    }
    return true;
}

}  // namespace tb
