/*
 * Test time moves only through Frames, in steps of 1/60 s, so a 0.5 s delay is 30 frames. Each
 * HookProbe hook goes through Note into one process-wide log, which the fixture clears at the
 * start of a test and TakeLog empties on reading.
 */
#pragma once
// A fresh engine per test, with scenes built from JSON in memory and a log of lifecycle hooks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace tb::testing {

// Every hook appends "<object>.<Hook>" here.
std::vector<std::string>& HookLog();

class HookProbe : public Component {
public:
    int fired = 0;
    int ticks = 0;
    Handle<GameObject> other;
    Handle<HookProbe> peer;
    std::string label = "x";

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Fire() { ++fired; }
    void Tick() { ++ticks; }

    static void Describe(TypeDescriber<HookProbe>& d) {
        d.Field("other", &HookProbe::other).Field("peer", &HookProbe::peer).Field("label", &HookProbe::label);
        // Invoke and its relatives find these methods by the strings given here.
        d.Operation("Fire", &HookProbe::Fire).Operation("Tick", &HookProbe::Tick);
    }

private:
    void Note(const char* hook) { HookLog().push_back(gameObject()->name + "." + hook); }
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine(TB_ASSETS_DIR) {
        Log::SetQuiet(true);
        HookLog().clear();
    }
    ~EngineTest() override { Log::SetQuiet(false); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // line.
    void LoadScene(const char* json) { ASSERT_TRUE(engine.LoadSceneFromJson("Test", Json::parse(json))); }
    // Hooks logged since the last call, then forgotten.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        // Swapping with an empty vector hands the lines over and empties the shared log in one
        // step.
        out.swap(HookLog());
        return out;
    }
    // Keeps entries ending in suffix. Pass the leading dot: ".Update" skips "A.LateUpdate" and
    // "A.FixedUpdate", which "Update" would match.
    static std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& suffix) {
        std::vector<std::string> out;
        for (const auto& e : log) {
            // The size test comes first because the unsigned subtraction would wrap for an entry
            // shorter than the suffix.
            if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e);
        }
        return out;
    }

    Engine engine;
};

}  // namespace tb::testing
