#pragma once
// The state dump (docs/automation.md): one JSON object describing the running game, for tests,
// bots and bug reports.

#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace tb {

class Engine;
class GameObject;

Json DumpState(Engine& engine);
// The roots of the pages and dialogs (objects holding a Page… or Message… component), as the
// dump's `active` names them: with `shownOnly`, those active and enabled; else every one in the scene.
std::vector<std::string> PageRoots(Engine& engine, bool shownOnly = true);
bool WriteStateDump(Engine& engine, const std::string& path);
// One object with its transform, components' fields and children, for sections that show objects.
Json DumpObject(const GameObject& object, bool withChildren);

}  // namespace tb
