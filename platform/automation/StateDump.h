#pragma once
// The state dump (docs/automation.md): one JSON object describing the running game, for tests,
// bots and bug reports.

#include <string>

#include "platform/core/Json.h"

namespace tb {

class Engine;
class GameObject;

Json DumpState(Engine& engine);
bool WriteStateDump(Engine& engine, const std::string& path);
// One object with its transform, components' fields and children, for sections that show objects.
Json DumpObject(const GameObject& object, bool withChildren);

}  // namespace tb
