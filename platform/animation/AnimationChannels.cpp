/*
 * Turns a property name into a function that writes one number to a live object. Resolve asks the
 * registered resolvers first, then tries the transform, the "active" flag and last a component
 * field; an empty setter means "not mine" and passes the name on. The name is parsed once, and the
 * setter keeps just a handle plus the axis or field it found. Resolvers share one list, so a
 * registration affects only later Resolve calls.
 */
#include "platform/animation/AnimationChannels.h"

#include <vector>

#include "platform/core/Json.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb {
namespace {

// The list is built on first use, so Register also works from the initialiser of a static in
// another source file, whatever order those run in.
std::vector<ChannelResolver>& Resolvers() {
    static std::vector<ChannelResolver> resolvers;
    return resolvers;
}

int AxisOf(std::string_view suffix) {
    if (suffix == "x") return 0;
    if (suffix == "y") return 1;
    if (suffix == "z") return 2;
    return -1;
}

void SetAxis(Vec3& v, int axis, float value) {
    if (axis == 0)
        v.x = value;
    else if (axis == 1)
        v.y = value;
    else
        v.z = value;
}

ChannelSetter TransformChannel(GameObject& target, std::string_view property) {
    size_t dot = property.find('.');
    if (dot == std::string_view::npos) return {};
    std::string_view what = property.substr(0, dot);
    int axis = AxisOf(property.substr(dot + 1));
    // A suffix other than x, y or z leaves the name unclaimed, so Resolve can still try it as a
    // field.
    if (axis < 0) return {};
    // The setter may outlive the object, so it holds a handle and does nothing once Get gives
    // null.
    Handle<GameObject> h(&target);
    if (what == "position") {
        return [h, axis](float value) {
            if (GameObject* o = h.Get()) {
                // The whole vector is read back on each call because x, y and z are separate
                // channels; writing one must keep what the others set.
                Vec3 p = o->transform().localPosition();
                SetAxis(p, axis, value);
                o->transform().SetLocalPosition(p);
            }
        };
    }
    if (what == "rotation") {
        return [h, axis](float value) {
            if (GameObject* o = h.Get()) {
                Vec3 e = o->transform().localEulerAngles();
                SetAxis(e, axis, value);
                o->transform().SetLocalEulerAngles(e);
            }
        };
    }
    if (what == "scale") {
        return [h, axis](float value) {
            if (GameObject* o = h.Get()) {
                Vec3 s = o->transform().localScale();
                SetAxis(s, axis, value);
                o->transform().SetLocalScale(s);
            }
        };
    }
    return {};
}

// Field writes go through the registry's readers, which never defer for plain values.
class NoReferences : public ReferenceReader {
public:
    void Defer(std::function<void()>) override {}
    GameObject* ResolveObject(const std::string&, const std::string&) override { return nullptr; }
};

ChannelSetter FieldChannel(GameObject& target, std::string_view property) {
    size_t dot = property.find('.');
    if (dot == std::string_view::npos) return {};
    std::string_view typeName = property.substr(0, dot);
    std::string_view fieldName = property.substr(dot + 1);
    for (const auto& c : target.components()) {
        if (c->type().name != typeName) continue;
        const FieldInfo* field = c->type().FindField(fieldName);
        // The first component of the named type decides: without that field the search ends, even
        // if a second one follows.
        if (!field) return {};
        // Only fields that take a number; others would report an error every frame.
        Json current = field->write(*c);
        if (!current.is_number() && !current.is_boolean()) return {};
        bool isBool = current.is_boolean();
        Handle<Component> h(c.get());
        // The setter keeps the FieldInfo pointer, so the type's description must outlive it.
        return [h, field, isBool](float value) {
            static NoReferences refs;
            if (Component* comp = h.Get()) {
                field->read(*comp, isBool ? Json(value >= 0.5f) : Json(value), refs);
            }
        };
    }
    return {};
}

}  // namespace

bool AnimationChannels::Register(ChannelResolver resolver) {
    Resolvers().push_back(std::move(resolver));
    return true;
}

ChannelSetter AnimationChannels::Resolve(GameObject& target, std::string_view property) {
    auto& resolvers = Resolvers();
    for (auto it = resolvers.rbegin(); it != resolvers.rend(); ++it) {
        if (ChannelSetter s = (*it)(target, property)) return s;
    }
    if (ChannelSetter s = TransformChannel(target, property)) return s;
    if (property == "active") {
        Handle<GameObject> h(&target);
        return [h](float value) {
            // SetActive is called only when the state really changes, not on every animated frame.
            if (GameObject* o = h.Get(); o && o->activeSelf() != (value >= 0.5f)) o->SetActive(value >= 0.5f);
        };
    }
    return FieldChannel(target, property);
}

}  // namespace tb
