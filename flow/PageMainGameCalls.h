#pragma once
// Small helpers of the main page for reaching components of other subsystems by their names, so
// that a step whose component is not in the scene yet simply does nothing.

#include <optional>
#include <string>
#include <string_view>

#include "platform/animation/AnimationClipRef.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb::page {

void SetShown(const Handle<GameObject>& object, bool shown);
// Calls the operation on the first component of the object that has it; false when none has.
bool CallOperation(GameObject* object, std::string_view operation, const OperationArg& arg = {});
// A field of the component of that type, as its dump writes it; nullopt when either is missing.
std::optional<Json> FieldValue(const GameObject* object, std::string_view typeName, std::string_view field);
std::string TextField(const GameObject* object, std::string_view typeName, std::string_view field);
// Writes a field of the component of that type from a value as scene data gives it.
bool SetField(GameObject* object, std::string_view typeName, std::string_view field, const Json& value);
// Plays a clip on the object's Animation; nothing without either.
void PlayClip(GameObject* object, const AnimationClipRef& clip, float speed = 1);

}  // namespace tb::page
