#pragma once
// How a surface is drawn, as data in assets/materials/<name>.json:
//
//     { "shader": "standard",            // or "sky"
//       "color": "#ffcc00",              // multiplies everything else
//       "texture": "coin",               // textures/coin.png; absent: plain colour
//       "tiling": [1, 1], "offset": [0, 0],
//       "vertexColor": true,             // multiply the mesh's vertex colours
//       "lit": true,                     // false: unlit, the colour as it stands
//       "blend": "opaque",               // "alpha" or "additive" for see-through surfaces
//       "fog": true, "curved": true,     // whether fog and the world's bend apply
//       "doubleSided": false, "renderQueue": 2000,
//       "floats": { "_Rotation": 0 }, "colors": { "_SkyColor": "#4aa0ff" } }
//
// The sky reads "_Rotation" (degrees about the up axis), "_SkyColor", "_HorizonColor",
// "_GroundColor" and, without a texture, "_Clouds" (0 to 1) and "_CloudColor" (alpha: opacity).
//
// Materials are shared: a change made in code shows on everything that uses the material, as the
// sky rotation and the fading city backdrop expect.

#include <map>
#include <memory>
#include <string>

#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/scene/FieldTraits.h"

namespace tb {

class Engine;

enum class MaterialShader { standard, sky };
enum class BlendMode { opaque, alpha, additive };

class Material {
public:
    std::string name;
    MaterialShader shader = MaterialShader::standard;
    Color color;
    TextureRef texture;
    Vec2 tiling{1, 1};
    Vec2 offset{0, 0};
    bool vertexColor = false;
    bool lit = true;
    BlendMode blend = BlendMode::opaque;
    bool fog = true;
    bool curved = true;
    bool doubleSided = false;
    int renderQueue = -1;  // -1: 2000 for opaque, 3000 for blended

    // Named values, for shader-specific settings ("_Rotation" of the sky). "_Color" is `color`.
    float GetFloat(const std::string& key, float fallback = 0) const;
    void SetFloat(const std::string& key, float value) { floats_[key] = value; }
    Color GetColor(const std::string& key, Color fallback = {}) const;
    void SetColor(const std::string& key, Color value);

    int queue() const { return renderQueue >= 0 ? renderQueue : (blend == BlendMode::opaque ? 2000 : 3000); }
    bool transparent() const { return blend != BlendMode::opaque; }

    // Reads material data; unknown keys and bad values are logged with `where` and skipped.
    static std::shared_ptr<Material> FromJson(const Json& data, const std::string& name,
                                              const std::string& where);

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

using MaterialRef = std::shared_ptr<Material>;

namespace MaterialLibrary {
// The shared material of that name (materials/<name>.json); nullptr (logged) when missing or bad.
MaterialRef Get(Engine& engine, const std::string& name);
// The plain white lit material used where none is set.
MaterialRef Default();
}  // namespace MaterialLibrary

// Scene data names a shared material; an object literal makes a private one in place.
template <>
struct FieldTraits<MaterialRef> {
    static void Read(const Json& j, MaterialRef& out, ReferenceReader& refs, const std::string& where);
    static Json Write(const MaterialRef& v);
    static void Copy(const MaterialRef& from, MaterialRef& to, const ObjectRemap&) { to = from; }
};

}  // namespace tb

TB_ENUM_NAMES(tb::MaterialShader, "standard", "sky")
TB_ENUM_NAMES(tb::BlendMode, "opaque", "alpha", "additive")
