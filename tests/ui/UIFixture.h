#pragma once
// A fresh engine with the interface layer installed, scenes from JSON, and a receiver for the
// calls of controls. The screen is the 480 x 800 reference, so canvas units are pixels unless a
// test changes the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UISystem.h"

namespace tb::testing {

class CallProbe : public Component {
public:
    std::vector<std::string> calls;
    std::vector<float> values;
    void A() { calls.push_back("A"); }
    void B() { calls.push_back("B"); }
    void Value(float v) { values.push_back(v); }
    void Word(std::string s) { calls.push_back(s); }
    static void Describe(TypeDescriber<CallProbe>& d) {
        d.Operation("A", &CallProbe::A).Operation("B", &CallProbe::B);
        d.Operation("Value", &CallProbe::Value).Operation("Word", &CallProbe::Word);
    }
};

class UITest : public ::testing::Test {
protected:
    UITest() : engine(TB_ASSETS_DIR), ui(UISystem::Install(engine)) { Log::SetQuiet(true); }
    ~UITest() override { Log::SetQuiet(false); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    void LoadScene(const std::string& json) {
        ASSERT_TRUE(engine.LoadSceneFromJson("Test", Json::parse(json)));
        Frames(1);  // the first layout pass
    }
    // Screen pixels, origin bottom left.
    void Down(Vec2 p, int finger = 0) {
        engine.input().QueueTouch(finger, TouchPhase::began, p);
        Frames(1);
    }
    void Move(Vec2 p, int finger = 0) {
        engine.input().QueueTouch(finger, TouchPhase::moved, p);
        Frames(1);
    }
    void Up(Vec2 p, int finger = 0) {
        engine.input().QueueTouch(finger, TouchPhase::ended, p);
        Frames(1);
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    CallProbe& Probe() { return *engine.Find("Probe", true)->GetComponent<CallProbe>(); }
    template <class T>
    T* Get(const char* path) {
        GameObject* o = engine.Find(path, true);
        return o ? o->GetComponent<T>() : nullptr;
    }

    Engine engine;
    UISystem& ui;
};

}  // namespace tb::testing
