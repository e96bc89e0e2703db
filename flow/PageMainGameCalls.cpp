/*
 * Reaches components by type, operation and field names through the registry's type descriptions,
 * so a caller needs no header of theirs. CallOperation searches the components of an object, while
 * FieldValue and SetField go straight to one named type. A missing object, component or name ends
 * the step without a log line.
 */
#include "flow/PageMainGameCalls.h"

#include "platform/animation/Animation.h"
#include "platform/core/Log.h"

namespace tb::page {
namespace {

// Field values written from code carry no references, so nothing is ever deferred.
class NoReferences : public ReferenceReader {
public:
    void Defer(std::function<void()>) override {}
    // A field that looks up an object through this reader gets null, so SetField suits plain
    // values, not object references.
    GameObject* ResolveObject(const std::string&, const std::string&) override { return nullptr; }
};

}  // namespace

void SetShown(const Handle<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

bool CallOperation(GameObject* object, std::string_view operation, const OperationArg& arg) {
    if (!object) return false;
    for (const auto& c : object->components()) {
        // The search stops at the first component with the operation, even when Call itself
        // returns false.
        if (c->type().FindOperation(operation)) return c->type().Call(*c, operation, arg);
    }
    return false;
}

std::optional<Json> FieldValue(const GameObject* object, std::string_view typeName, std::string_view field) {
    if (!object) return std::nullopt;
    const Component* c = object->GetComponent(typeName);
    const FieldInfo* info = c ? c->type().FindField(field) : nullptr;
    if (!info) return std::nullopt;
    return info->write(*c);
}

// An empty result can mean a missing field, a value that is not text, or an empty text.
std::string TextField(const GameObject* object, std::string_view typeName, std::string_view field) {
    std::optional<Json> value = FieldValue(object, typeName, field);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

bool SetField(GameObject* object, std::string_view typeName, std::string_view field, const Json& value) {
    if (!object) return false;
    Component* c = object->GetComponent(typeName);
    const FieldInfo* info = c ? c->type().FindField(field) : nullptr;
    if (!info) return false;
    NoReferences refs;
    info->read(*c, value, refs);
    return true;
}

void PlayClip(GameObject* object, const AnimationClipRef& clip, float speed) {
    Animation* animation = object ? object->GetComponent<Animation>() : nullptr;
    if (!animation || !clip) return;
    if (AnimationState* state = animation->State(clip)) state->speed = speed;
    animation->Play(clip);
}

}  // namespace tb::page
