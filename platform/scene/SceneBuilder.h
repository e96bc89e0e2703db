#pragma once
// Builds objects from scene and template data. Object data:
//
//     { "name": "Panel", "tag": "Untagged", "layer": "UI", "active": true, "survives": false,
//       "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//       "components": [ { "type": "TypeName", "enabled": true, "someField": 3 } ],
//       "children": [ ... ] }
//
// or an instance of a template, with optional changes:
//
//     { "template": "Coin", "name": "Coin1", "position": [0, 1, 20],
//       "overrides": { "Mesh#Spinner": { "speed": 180 } } }
//
// References are resolved after every object of the file exists.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/scene/FieldTraits.h"

namespace tb {

class Engine;
class GameObject;

class SceneBuilder : public ReferenceReader {
public:
    SceneBuilder(Engine& engine, std::string file, bool asTemplate);

    GameObject* BuildObject(const Json& data, GameObject* parent, const std::string& where);
    // Resolves the queued references.
    void Finish();
    const std::vector<GameObject*>& tops() const { return tops_; }
    // Whether the data's own shape was wrong somewhere (a value of the wrong kind, an unknown key or
    // type, a template or override that names nothing): such a scene is not the one its author
    // meant. A field value refused or a resource missing keeps its default and does not count.
    bool faulted() const { return faults_ > 0; }

    void Defer(std::function<void()> resolve) override { deferred_.push_back(std::move(resolve)); }
    GameObject* ResolveObject(const std::string& reference, const std::string& where) override;

private:
    void ApplyCommon(GameObject& object, const Json& data, const std::string& where);
    void AddComponents(GameObject& object, const Json& list, const std::string& where);
    void ApplyOverrides(GameObject& object, const Json& overrides, const std::string& where);
    void Fault(const std::string& line);

    Engine& engine_;
    std::string file_;
    bool asTemplate_;
    std::vector<GameObject*> tops_;
    std::vector<std::function<void()>> deferred_;
    int faults_ = 0;
};

}  // namespace tb
