#pragma once
// The room service in the frame loop: polls it in the input phase, so that its events reach the
// game's components on the main thread before the frame's updates, and keeps the scene copies of
// the room's networked objects. A networked object is a copy of the template of its name, named
// "<template>(Clone)" like every copy; it is made when the object is created (here at once for
// this client's own) and destroyed when the object goes (its owner left, or this client left the
// room or the service).

#include <map>
#include <string>

#include "platform/engine/EngineSystem.h"
#include "platform/rooms/RoomService.h"
#include "platform/scene/Handle.h"

namespace tb {

class Engine;
class GameObject;

class RoomSystem final : public EngineSystem {
public:
    // The engine's room system over RoomService::Current(), added on first use.
    static RoomSystem& Of(Engine& engine);

    RoomSystem(Engine& engine, RoomService& service);
    ~RoomSystem() override;
    RoomSystem(const RoomSystem&) = delete;
    RoomSystem& operator=(const RoomSystem&) = delete;

    void PollInput() override { service_.Poll(); }

    RoomService& service() { return service_; }
    // A networked copy of the template: here at once, on the room's other clients soon after and
    // before any call this client sends later. Null when not in a room or the template is missing.
    GameObject* Instantiate(const std::string& templateName, Vec3 position, Quat rotation);
    // The scene copy of a networked object, or null.
    GameObject* ObjectOf(int objectId) const;
    // The id of a scene copy's networked object, or 0.
    int IdOf(const GameObject* object) const;

private:
    void OnEvent(const RoomEvent& event);

    Engine& engine_;
    RoomService& service_;
    int subscription_ = 0;
    std::map<int, Handle<GameObject>> copies_;
};

}  // namespace tb
