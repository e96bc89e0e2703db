/*
 * Turns a property name into a setter that writes one number to an object. Resolve does the string
 * work up front: it tries the registered resolvers, then the transform, then "active", then a
 * component's field, and the first setter that is not empty wins. A setter pairs its target with a
 * plain function, so later writes need no search by name. Those functions cast the target without
 * checking it, so each must be bound to the kind of object it expects.
 */
#include "platform/animation/AnimationChannels.h"

#include <vector>

#include "platform/core/Json.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb {
namespace {

std::vector<ChannelResolver>& Resolvers() {
    // Built on first use, so Register also works from the initialisers of globals in other files.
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

// One function per property and axis, so that a frame's call does only its own write.
template <int What, int Axis>
void WriteTransform(Object& target, int, const void*, float value) {
    Transform& t = static_cast<GameObject&>(target).transform();
    if constexpr (What == 0) {
        // Reads the whole vector and changes one axis, so the other two keep their values,
        // including one just written by another channel.
        Vec3 p = t.localPosition();
        SetAxis(p, Axis, value);
        t.SetLocalPosition(p);
    } else if constexpr (What == 1) {
        Vec3 e = t.localEulerAngles();
        SetAxis(e, Axis, value);
        t.SetLocalEulerAngles(e);
    } else {
        Vec3 s = t.localScale();
        SetAxis(s, Axis, value);
        t.SetLocalScale(s);
    }
}

// Rows are the property and columns the axis, in the order of `kind` and AxisOf: "scale.y" takes
// row 2, column 1.
constexpr ChannelSetter::Write kTransformWrites[3][3] = {
    {WriteTransform<0, 0>, WriteTransform<0, 1>, WriteTransform<0, 2>},
    {WriteTransform<1, 0>, WriteTransform<1, 1>, WriteTransform<1, 2>},
    {WriteTransform<2, 0>, WriteTransform<2, 1>, WriteTransform<2, 2>},
};

ChannelSetter TransformChannel(GameObject& target, std::string_view property) {
    size_t dot = property.find('.');
    if (dot == std::string_view::npos) return {};
    std::string_view what = property.substr(0, dot);
    int axis = AxisOf(property.substr(dot + 1));
    // An empty setter is not an error here: Resolve goes on to the next source.
    if (axis < 0) return {};
    int kind = what == "position" ? 0 : what == "rotation" ? 1 : what == "scale" ? 2 : -1;
    if (kind < 0) return {};
    return ChannelSetter(target, kTransformWrites[kind][axis]);
}

// Field writes go through the registry's readers, which never defer for plain values.
class NoReferences : public ReferenceReader {
public:
    void Defer(std::function<void()>) override {}
    GameObject* ResolveObject(const std::string&, const std::string&) override { return nullptr; }
};

// `arg` is 1 for a true/false field; `data` the field, which lives as long as its type.
void WriteField(Object& target, int isBool, const void* data, float value) {
    // One instance serves all calls, since it holds no state.
    static NoReferences refs;
    const auto* field = static_cast<const FieldInfo*>(data);
    // Here read puts a value into the component, while write, used in FieldChannel, gets one out.
    // A true/false field becomes true from 0.5 up.
    field->read(static_cast<Component&>(target), isBool ? Json(value >= 0.5f) : Json(value), refs);
}

ChannelSetter FieldChannel(GameObject& target, std::string_view property) {
    size_t dot = property.find('.');
    if (dot == std::string_view::npos) return {};
    std::string_view typeName = property.substr(0, dot);
    std::string_view fieldName = property.substr(dot + 1);
    for (const auto& c : target.components()) {
        // The first component of the type decides; a later one of the same type is not reached.
        if (c->type().name != typeName) continue;
        const FieldInfo* field = c->type().FindField(fieldName);
        if (!field) return {};
        // Only fields that take a number; others would report an error every frame.
        Json current = field->write(*c);
        if (!current.is_number() && !current.is_boolean()) return {};
        // Whether the field is true/false is settled here from its current value, so the writes
        // need not look again.
        return ChannelSetter(*c, WriteField, current.is_boolean() ? 1 : 0, field);
    }
    return {};
}

void WriteActive(Object& target, int, const void*, float value) {
    auto& o = static_cast<GameObject&>(target);
    // SetActive runs only on a change: going from 0.4 to 0.6 switches the object on once, and
    // staying above 0.5 does nothing more.
    if (o.activeSelf() != (value >= 0.5f)) o.SetActive(value >= 0.5f);
}

}  // namespace

bool AnimationChannels::Register(ChannelResolver resolver) {
    Resolvers().push_back(std::move(resolver));
    // The fixed result lets a resolver be registered by initialising a static variable.
    return true;
}

ChannelSetter AnimationChannels::Resolve(GameObject& target, std::string_view property) {
    auto& resolvers = Resolvers();
    // The latest registered resolver is asked first, and all of them come before the built-in
    // names, so a resolver can replace one of those.
    for (auto it = resolvers.rbegin(); it != resolvers.rend(); ++it) {
        if (ChannelSetter s = (*it)(target, property)) return s;
    }
    if (ChannelSetter s = TransformChannel(target, property)) return s;
    if (property == "active") return ChannelSetter(target, WriteActive);
    return FieldChannel(target, property);
}

}  // namespace tb
