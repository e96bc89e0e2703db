/*
 * Mirrors the room's networked objects as scene copies. The constructor subscribes OnEvent to the
 * service, and OnEvent alone fills and empties copies_, the map from object id to scene copy that
 * ObjectOf and IdOf search. Instantiate makes no copy itself: it asks the service, whose
 * objectCreated event runs OnEvent before the call returns, and then looks up the new id.
 */
#include "platform/rooms/RoomSystem.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace tb {

RoomSystem& RoomSystem::Of(Engine& engine) {
    if (auto* rooms = engine.GetSystem<RoomSystem>()) return *rooms;
    return *engine.AddSystem(std::make_unique<RoomSystem>(engine, RoomService::Current()));
}

RoomSystem::RoomSystem(Engine& engine, RoomService& service) : engine_(engine), service_(service) {
    subscription_ = service_.Subscribe([this](const RoomEvent& event) { OnEvent(event); });
}

RoomSystem::~RoomSystem() { service_.Unsubscribe(subscription_); }

GameObject* RoomSystem::Instantiate(const std::string& templateName, Vec3 position, Quat rotation) {
    // Checked before the service is asked, so the room is not told of an object this client cannot
    // show.
    if (!engine_.Template(templateName)) {
        Log::Error("rooms: no networked copy: there is no template \"" + templateName + "\"");
        return nullptr;
    }
    // The copy is made by the objectCreated event that the service delivers inside this call.
    return ObjectOf(service_.Instantiate(templateName, position, rotation));
}

GameObject* RoomSystem::ObjectOf(int objectId) const {
    auto it = copies_.find(objectId);
    return it == copies_.end() ? nullptr : it->second.Get();
}

int RoomSystem::IdOf(const GameObject* object) const {
    // Without this a null object would match a handle whose Get() returns null.
    if (!object) return 0;
    for (const auto& [id, handle] : copies_) {
        if (handle.Get() == object) return id;
    }
    return 0;
}

void RoomSystem::OnEvent(const RoomEvent& event) {
    if (event.type == RoomEventType::objectCreated) {
        GameObject* original = engine_.Template(event.object.templateName);
        if (!original) {
            Log::Warning("rooms: networked object " + std::to_string(event.object.id) + " of actor " +
                         std::to_string(event.object.owner) + " has no template \"" +
                         event.object.templateName + "\" here; it is not shown");
            return;
        }
        copies_[event.object.id] =
            engine_.Instantiate(*original, event.object.position, event.object.rotation);
    } else if (event.type == RoomEventType::objectDestroyed) {
        auto it = copies_.find(event.objectId);
        // Objects that had no template here were never entered in copies_, so their destruction
        // ends at this test.
        if (it == copies_.end()) return;
        if (GameObject* copy = it->second.Get()) engine_.Destroy(copy);
        copies_.erase(it);
    }
}

}  // namespace tb
