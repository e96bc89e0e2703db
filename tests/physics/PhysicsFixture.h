#pragma once
// An engine per test with physics steps of exactly one frame, scenes from JSON, and a component
// that records the contact and trigger hooks of its object.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace tb::testing {

// "<object>.<Hook>:<other object>" for every enter and exit hook, in delivery order.
std::vector<std::string>& ContactLog();

class ContactRecorder : public Component {
public:
    int stays = 0;
    Collision lastEnter;
    std::function<void(Collider&)> onTriggerEnter;

    void OnCollisionEnter(const Collision& c) override {
        lastEnter = c;
        Note("CollisionEnter", c.gameObject);
    }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.gameObject); }
    void OnTriggerEnter(Collider& other) override {
        Note("TriggerEnter", other.gameObject());
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other.gameObject()); }

private:
    void Note(const char* hook, const GameObject* other) {
        ContactLog().push_back(gameObject()->name + "." + hook + ":" + (other ? other->name : "?"));
    }
};

// Moves its object by `velocity` every fixed step, as the track moves its chunks.
class StepMover : public Component {
public:
    Vec3 velocity;
    void FixedUpdate() override {
        transform().SetPosition(transform().position() + velocity * Time::fixedDeltaTime());
    }
    static void Describe(TypeDescriber<StepMover>& d) { d.Field("velocity", &StepMover::velocity); }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : engine(TB_ASSETS_DIR) {
        Log::SetQuiet(true);
        ContactLog().clear();
    }
    ~PhysicsTest() override { Log::SetQuiet(false); }

    void LoadScene(const std::string& objectsJson) {
        ASSERT_TRUE(engine.LoadSceneFromJson("Test", Json::parse("{\"objects\": " + objectsJson + "}")));
    }
    // Frames of one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(engine.time.fixedDeltaTime);
    }
    GameObject& Object(const std::string& path) {
        GameObject* o = engine.Find(path, true);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Object(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    Vec3 Position(const std::string& path) { return Object(path).transform().position(); }
    static std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        out.swap(ContactLog());
        return out;
    }

    Engine engine;
};

}  // namespace tb::testing
