#pragma once
// A camera: what it clears to, which layers it draws, where on the screen (or into which texture)
// and in which order. Cameras draw in ascending depth; the interface draws after them all.

#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Matrix.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

namespace tb {

enum class CameraClear { skybox, solidColor, depthOnly, nothing };

// A part of the screen or target, in fractions of its size from the bottom left.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    bool operator==(const ViewportRect&) const = default;
};

template <>
struct FieldTraits<ViewportRect> : PlainFieldTraits<ViewportRect> {
    static void Read(const Json& j, ViewportRect& out, ReferenceReader&, const std::string& where);
    static Json Write(const ViewportRect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
};

class Camera : public Component {
public:
    CameraClear clearFlags = CameraClear::skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    int cullingMask = -1;    // bit n set: layer n is drawn
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the visible height
    ViewportRect rect;
    float depth = 0;
    TextureRef targetTexture;
    MaterialRef skybox;       // instead of the scene's sky
    bool curvedWorld = true;  // false: the world's bend does not apply to this camera's view

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // Pixels of the viewport on a target of this size (bottom-left origin).
    void PixelRect(int targetWidth, int targetHeight, int& x, int& y, int& w, int& h) const;
    // A world point in screen pixels (origin bottom left) and its distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    // Enabled cameras of an engine, in drawing order.
    static std::vector<Camera*> AllInOrder(const Engine& engine);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeDescriber<Camera>& d);
};

}  // namespace tb

TB_ENUM_NAMES(tb::CameraClear, "skybox", "solidColor", "depthOnly", "nothing")
