/*
 * Holds the parts of field reading and writing that do not depend on the field's type: resolving
 * component references, turning objects back into reference text, and parsing number lists and hex
 * colours. The FieldTraits templates call these and pass a `where` text that names the field in
 * error messages.
 */
#include "platform/scene/FieldTraits.h"

#include <cstdlib>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb {

Component* ReferenceReader::ResolveComponent(const std::string& reference, const std::string& where,
                                             const std::function<bool(Component*)>& accepts) {
    // Without a '#', hash is npos, so substr takes the whole text as the path and the name test
    // below is skipped.
    size_t hash = reference.find('#');
    GameObject* object = ResolveObject(reference.substr(0, hash), where);
    if (!object) return nullptr;
    for (const auto& c : object->components()) {
        if (hash != std::string::npos && c->type().name != reference.substr(hash + 1)) continue;
        if (accepts(c.get())) return c.get();
    }
    ReportFieldError(where, "no matching component at '" + reference + "'");
    return nullptr;
}

std::string ReferenceToText(const Object* target) {
    if (auto* o = dynamic_cast<const GameObject*>(target)) {
        // Only the top object of a template gets the prefix; its descendants are written as plain
        // paths.
        return o->isTemplate() && !o->parent() ? "template:" + o->name : o->Path();
    }
    if (auto* c = dynamic_cast<const Component*>(target)) {
        return ReferenceToText(c->gameObject()) + "#" + c->type().name;
    }
    return "?";
}

void ReportFieldError(const std::string& where, const std::string& what) { Log::Error(where + ": " + what); }

// Can fail after writing some of out, so callers pass a scratch array and take it over only on
// true.
bool ReadFloats(const Json& j, float* out, int count, const char* const* keys) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != count) return false;
        for (int i = 0; i < count; ++i) {
            if (!j[static_cast<size_t>(i)].is_number()) return false;
            out[i] = j[static_cast<size_t>(i)].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        for (int i = 0; i < count; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) continue;  // missing parts keep their value
            if (!it->is_number()) return false;
            out[i] = it->get<float>();
        }
        return true;
    }
    return false;
}

bool ParseHexColor(std::string_view text, Color& out) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
    float parts[4] = {1, 1, 1, 1};
    // Steps over digit pairs: "#ff8000" gives i = 0, 2, 4, hence 255, 128, 0 and parts 1, 0.502,
    // 0, with alpha left at 1.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        char buf[3] = {text[i + 1], text[i + 2], 0};
        char* end = nullptr;
        long v = std::strtol(buf, &end, 16);
        if (end != buf + 2) return false;
        parts[i / 2] = static_cast<float>(v) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

}  // namespace tb
