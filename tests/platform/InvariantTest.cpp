// The engine's rules checked where they can break: calls off the main thread are refused, a frame
// inside a frame does nothing, a round loop that would not end names what kept adding work, and
// reaching for an engine when none is alive gets an inert stand-in. A release build writes one
// line per place and carries on (tested here in whatever build, by choosing that mode); a debug
// build stops at once with the same message.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/core/Invariant.h"
#include "platform/time/Time.h"
#include "tests/platform/EngineFixture.h"

namespace tb::testing {
namespace {

// Whatever each hook does, from the test.
class Misbehaving : public Component {
public:
    std::function<void(Misbehaving&)> onStart, onUpdate, onDestroy, onAgain;
    void Start() override {
        if (onStart) onStart(*this);
    }
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
    void Again() {
        if (onAgain) onAgain(*this);
    }
    static void Describe(TypeDescriber<Misbehaving>& d) { d.Operation("Again", &Misbehaving::Again); }
};

}  // namespace
}  // namespace tb::testing

namespace tb {
using testing::Misbehaving;
TB_COMPONENT(Misbehaving)
}  // namespace tb

namespace tb::testing {
namespace {

Routine OneFrame() { co_await NextFrame(); }

// The release behaviour, in any build; every place reports again in each test.
class LoggedRules : public EngineTest {
protected:
    LoggedRules() {
        Invariant::SetMode(Invariant::Mode::log);
        Invariant::ReportAgain();
    }
    ~LoggedRules() override { Invariant::SetMode(Invariant::DefaultMode()); }

    Misbehaving* Make(const std::string& name) {
        return engine.CreateObject(name)->AddComponent<Misbehaving>();
    }
    // Runs `act` and returns the error lines it logged: the last one, and how many.
    std::pair<std::string, int> Logged(const std::function<void()>& act) {
        const int before = Log::ErrorCount();
        act();
        return {Log::ErrorCount() > before ? Log::LastLine() : "", Log::ErrorCount() - before};
    }
};

TEST_F(LoggedRules, CallsOffTheMainThreadAreRefusedAndEachPlaceLogsOnce) {
    GameObject* original = engine.CreateObject("Original");
    HookProbe* rec = original->AddComponent<HookProbe>();
    Frames(1);
    struct Case {
        const char* call;
        std::function<bool()> refusedOffThread;  // run on another thread: did it refuse?
    };
    const Case cases[] = {
        {"CreateObject(\"Made\")", [&] { return engine.CreateObject("Made") == nullptr; }},
        {"Instantiate(Original)", [&] { return engine.Instantiate(*original) == nullptr; }},
        {"Destroy(Original)",
         [&] {
             engine.Destroy(original);
             return !original->isDestroying();
         }},
        {"Invoke(\"Fire\") on HookProbe",
         [&] {
             rec->Invoke("Fire", 0);
             return !rec->IsInvoking("Fire");
         }},
        {"StartRoutine on HookProbe on Original", [&] { return rec->StartRoutine(OneFrame()) == 0; }},
        {"LoadScene(\"Menu\")",
         [&] {
             engine.LoadScene("Menu");
             return true;
         }},
        {"LoadSceneAsync(\"Menu\")", [&] { return engine.LoadSceneAsync("Menu")->failed; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        for (int attempt = 0; attempt < 2; ++attempt) {
            bool refused = false;
            auto [line, lines] = Logged([&] { std::thread([&] { refused = c.refusedOffThread(); }).join(); });
            EXPECT_TRUE(refused);
            EXPECT_EQ(lines, attempt == 0 ? 1 : 0);  // once per place
            if (attempt == 0) {
                EXPECT_NE(line.find(std::string(c.call) + " off the main thread, refused"), std::string::npos)
                    << line;
            }
        }
    }
    // Nothing got through: the frame still sees the original, and no scene change is pending.
    Frames(2);
    EXPECT_EQ(engine.Find("Original"), original);
    EXPECT_EQ(engine.Find("Made"), nullptr);
    EXPECT_EQ(rec->fired, 0);
    EXPECT_NE(engine.sceneName(), "Menu");
}

TEST_F(LoggedRules, AFrameInsideAFrameDoesNothingAndSaysWhatToDoInstead) {
    Misbehaving* m = Make("Looper");
    int updates = 0;
    m->onUpdate = [&](Misbehaving& self) {
        ++updates;
        self.engine().Frame(1.0f / 60.0f);
    };
    auto [line, lines] = Logged([&] { Frames(3); });
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_EQ(lines, 1);
    EXPECT_NE(line.find("Engine::Frame inside a frame"), std::string::npos) << line;
    EXPECT_NE(line.find("NextFrame()"), std::string::npos) << line;
}

TEST_F(LoggedRules, StartsThatNeverStopWakingMoreNameTheComponentAndGoOnNextPass) {
    int made = 0;
    std::function<void(Misbehaving&)> spawn = [&](Misbehaving& self) {
        if (made >= 150) return;
        ++made;
        self.engine().CreateObject("Link" + std::to_string(made))->AddComponent<Misbehaving>()->onStart =
            spawn;
    };
    Make("Link0")->onStart = spawn;
    auto [line, lines] = Logged([&] { Frames(1); });
    EXPECT_EQ(lines, 1);
    EXPECT_NE(line.find("after 100 rounds the Start of Misbehaving on Link99 still did"), std::string::npos)
        << line;
    EXPECT_EQ(made, 150);  // the rest started in the frame's later passes
}

TEST_F(LoggedRules, DestroysThatKeepAskingForMoreNameTheObjectAndWaitAFrame) {
    int made = 0;
    std::function<void(Misbehaving&)> replace = [&](Misbehaving& self) {
        if (made >= 150) return;
        ++made;
        GameObject* next = self.engine().CreateObject("Doomed" + std::to_string(made));
        next->AddComponent<Misbehaving>()->onDestroy = replace;
        self.engine().Destroy(next);
    };
    Misbehaving* first = Make("Doomed0");
    first->onDestroy = replace;
    engine.Destroy(first->gameObject());
    auto [line, lines] = Logged([&] { Frames(1); });
    EXPECT_EQ(lines, 1);
    EXPECT_NE(line.find("after 100 rounds destroying the object Doomed99 still did"), std::string::npos)
        << line;
    auto alive = [&](const std::string& name) {
        for (GameObject* r : engine.roots()) {
            if (r->name == name) return true;
        }
        return false;
    };
    EXPECT_TRUE(alive("Doomed100"));  // waits for the next frame
    Frames(1);
    EXPECT_EQ(made, 150);
    EXPECT_FALSE(alive("Doomed150"));
}

TEST_F(LoggedRules, ADelayedCallThatInvokesItselfAtOnceIsNamedAndWaitsAFrame) {
    Misbehaving* m = Make("Echo");
    int calls = 0;
    m->onAgain = [&](Misbehaving& self) {
        ++calls;
        self.Invoke("Again", 0);
    };
    m->Invoke("Again", 0);
    auto [line, lines] = Logged([&] { Frames(1); });
    EXPECT_EQ(calls, 1000);
    EXPECT_EQ(lines, 1);
    EXPECT_NE(line.find("the last was Misbehaving.Again on Echo"), std::string::npos) << line;
    EXPECT_EQ(Logged([&] { Frames(1); }).second, 0);
    EXPECT_EQ(calls, 2000);  // it goes on, a thousand a frame, without another line
}

TEST(NoEngineTest, ReachingForTheEngineWhenNoneIsAliveLogsOnceAndGetsAnInertStandIn) {
    ASSERT_FALSE(Engine::HasCurrent());
    Invariant::SetMode(Invariant::Mode::log);
    Invariant::ReportAgain();
    Log::SetQuiet(true);
    const int before = Log::ErrorCount();
    EXPECT_EQ(Time::time(), 0);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Log::ErrorCount() - before, 1);
    EXPECT_NE(Log::LastLine().find("Engine::Current() with no engine alive"), std::string::npos)
        << Log::LastLine();
    EXPECT_FALSE(Engine::HasCurrent());  // the stand-in never becomes the current engine
    Log::SetQuiet(false);
    Invariant::SetMode(Invariant::DefaultMode());
}

// The debug build's behaviour: the same message, then the program stops.
TEST(StoppedRulesDeathTest, ABrokenRuleStopsWithItsMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Invariant::SetMode(Invariant::Mode::stop);
            Time::time();
        },
        "engine rule broken: Engine::Current\\(\\) with no engine alive");
    EXPECT_DEATH(
        {
            Invariant::SetMode(Invariant::Mode::stop);
            Engine engine(TB_ASSETS_DIR);
            auto* m = engine.CreateObject("Looper")->AddComponent<Misbehaving>();
            m->onUpdate = [](Misbehaving& self) { self.engine().Frame(0.01f); };
            engine.Frame(0.01f);
        },
        "engine rule broken: Engine::Frame inside a frame");
}

}  // namespace
}  // namespace tb::testing
