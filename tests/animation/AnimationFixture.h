#pragma once
// A fresh engine per test with clips and controllers defined in memory, and a small receiver of
// animation events.

#include <gtest/gtest.h>

#include <string>

#include "platform/animation/AnimationLibrary.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace tb::testing {

// Counts the events it receives; "Hide" deactivates its object as a dialog's close event does.
class EventProbe : public Component {
public:
    int pings = 0;
    int lastArg = 0;
    void Ping() { ++pings; }
    void PingWith(int v) {
        ++pings;
        lastArg = v;
    }
    void Hide() { gameObject()->SetActive(false); }
    static void Describe(TypeDescriber<EventProbe>& d) {
        d.Operation("Ping", &EventProbe::Ping).Operation("PingWith", &EventProbe::PingWith);
        d.Operation("Hide", &EventProbe::Hide);
    }
};

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() : engine(TB_ASSETS_DIR) { Log::SetQuiet(true); }
    ~AnimationTest() override { Log::SetQuiet(false); }

    static constexpr float kFrame = 1.0f / 60.0f;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    AnimationLibrary& library() { return AnimationLibrary::Of(engine); }
    void LoadScene(const std::string& json) {
        ASSERT_TRUE(engine.LoadSceneFromJson("Test", Json::parse(json)));
    }

    Engine engine;
};

}  // namespace tb::testing
