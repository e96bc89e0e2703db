/*
 * Converts sprites to and from scene JSON. Reading takes null, a bare name or an object, and fills
 * a temporary that is assigned at the end, so a bad name, rect or border is reported and leaves
 * the target as it was. Writing falls back to the object form only when the name alone would lose
 * something.
 */
#include "platform/ui/Sprite.h"

#include "platform/animation/AnimationLibrary.h"

namespace tb {
namespace {

bool ReadTextureName(const Json& j, std::string& out, const std::string& where) {
    if (!j.is_string()) {
        ReportFieldError(where, "a texture is named by a text");
        return false;
    }
    std::string name = j.get<std::string>();
    // An empty name means no picture and skips the name check.
    if (!name.empty() && !AnimationLibrary::IsValidName(name)) {
        ReportFieldError(where, "'" + name + "' is not a valid texture name");
        return false;
    }
    out = name;
    return true;
}

}  // namespace

void FieldTraits<Sprite>::Read(const Json& j, Sprite& out, ReferenceReader& refs, const std::string& where) {
    if (j.is_null()) {
        out = Sprite();
        return;
    }
    if (j.is_string()) {
        Sprite s;
        if (ReadTextureName(j, s.texture, where)) out = s;
        return;
    }
    if (!j.is_object()) {
        ReportFieldError(where, "expected a texture name, a sprite object or null");
        return;
    }
    // Starts from defaults, so keys left out of the object reset those parts instead of keeping
    // the target's former values.
    Sprite s;
    if (auto it = j.find("texture"); it != j.end() && !ReadTextureName(*it, s.texture, where)) return;
    if (auto it = j.find("rect"); it != j.end()) {
        static const char* const keys[] = {"x", "y", "width", "height"};
        float v[4] = {0, 0, 0, 0};
        // Elements 2 and 3 are width and height: negative sizes are refused, while zero passes and
        // makes the rect empty, meaning the whole texture.
        if (!ReadFloats(*it, v, 4, keys) || v[2] < 0 || v[3] < 0) {
            ReportFieldError(where, "\"rect\" must be [x, y, width, height]");
            return;
        }
        s.rect = {v[0], v[1], v[2], v[3]};
    }
    // Unlike the other keys, the pivot has no early return here; reading goes on to the border
    // whatever its outcome.
    if (auto it = j.find("pivot"); it != j.end())
        FieldTraits<Vec2>::Read(*it, s.pivot, refs, where + ".pivot");
    if (auto it = j.find("border"); it != j.end()) {
        static const char* const keys[] = {"left", "bottom", "right", "top"};
        float v[4] = {0, 0, 0, 0};
        if (!ReadFloats(*it, v, 4, keys)) {
            ReportFieldError(where, "\"border\" must be [left, bottom, right, top]");
            return;
        }
        s.border = {v[0], v[1], v[2], v[3]};
    }
    out = s;
}

Json FieldTraits<Sprite>::Write(const Sprite& v) {
    // The name alone is enough only while rect, border and pivot all have their default meaning.
    if (v.rect.empty() && !v.border.any() && v.pivot == Vec2{0.5f, 0.5f}) {
        // A runtime picture has no asset name to save, so a marker is written; if a name is also
        // set, the name is written instead.
        if (v.runtimeTexture && v.texture.empty()) return "<runtime>";
        return v.texture.empty() ? Json(nullptr) : Json(v.texture);
    }
    Json o = Json::object();
    o["texture"] = v.runtimeTexture && v.texture.empty() ? "<runtime>" : v.texture;
    if (!v.rect.empty()) o["rect"] = Json::array({v.rect.x, v.rect.y, v.rect.width, v.rect.height});
    o["pivot"] = Json::array({v.pivot.x, v.pivot.y});
    if (v.border.any())
        o["border"] = Json::array({v.border.left, v.border.bottom, v.border.right, v.border.top});
    return o;
}

}  // namespace tb
