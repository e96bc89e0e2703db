// A call by a name that reaches nothing is logged once per name, with where it came from; a type
// still to come is noted at info level; a name that reaches something, and an object that simply
// lacks the component, log nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/animation/AnimationMixer.h"
#include "platform/scene/PendingTypes.h"
#include "platform/scene/UnknownNames.h"
#include "platform/ui/UICall.h"
#include "tests/platform/EngineFixture.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sends the log to a file so that a test can compare whole lines, level included. A is the target
// that has a HookProbe, Bare the object that has none.
class UnknownNamesTest : public EngineTest {
protected:
    void SetUp() override {
        // Reported names are remembered beyond a single test, so without this a name used by an
        // earlier test would stay silent here.
        ForgetReportedNames();
        LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "HookProbe"}]}, {"name": "Bare"}]})");
        a = engine.Find("A");
        rec = a->GetComponent<HookProbe>();
        // The test's name is part of the path, so two tests of this fixture do not share a log
        // file.
        logPath = (std::filesystem::temp_directory_path() /
                   ("tb-unknown-names-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log"))
                      .string();
        std::remove(logPath.c_str());
        // Opened after the scene has loaded, so lines logged while loading stay out of the file.
        Log::OpenFile(logPath);
    }
    void TearDown() override {
        Log::CloseFile();
        std::remove(logPath.c_str());
    }

    // The lines logged since the last call, with their level prefix.
    std::vector<std::string> Logged() {
        // Reads the file again from the top and skips the seen_ lines handed out before: with 3
        // seen and 5 in the file, it returns the last 2 and sets seen_ to 5. The log still has the
        // file open, so this relies on each line having been written out by then.
        std::vector<std::string> out;
        std::ifstream in(logPath);
        std::string line;
        for (int i = 0; std::getline(in, line); ++i) {
            if (i >= seen_) out.push_back(line);
        }
        seen_ += static_cast<int>(out.size());
        return out;
    }

    UICall Call(const char* component, const char* operation) {
        // Built by hand in place of a button's setting; an empty component means any component on
        // the target that has the operation.
        UICall c;
        c.target = a;
        c.component = component;
        c.operation = operation;
        return c;
    }

    GameObject* a = nullptr;
    HookProbe* rec = nullptr;
    std::string logPath;

private:
    int seen_ = 0;
};

TEST_F(UnknownNamesTest, EachRouteWarnsOncePerNameWithWhereItCameFrom) {
    // One way of calling by name: what labels it in a failure, call makes the call, and line is
    // the whole log line expected.
    struct Route {
        const char* what;
        std::function<void()> call;
        const char* line;
    };
    // Each route has a misspelling of its own, because a name already reported through one route
    // could be silent in the next.
    const Route routes[] = {
        {"a type by name", [&] { CallByName(a, "Recordr", "Fire"); },
         "warning: unknown component type 'Recordr' (CallByName Recordr.Fire on A); calls by this name do "
         "nothing"},
        {"a type asked of an object", [&] { a->GetComponent("Recorderr"); },
         "warning: unknown component type 'Recorderr' (GetComponent(\"Recorderr\") on A); calls by this name "
         "do "
         "nothing"},
        {"an operation by name", [&] { CallByName(a, "HookProbe", "Fier"); },
         "warning: HookProbe has no operation 'Fier' (called on A); calls by this name do nothing"},
        {"a delayed call", [&] { rec->InvokeRepeating("Tik", 1, 1); },
         "warning: HookProbe has no operation 'Tik' (Invoke on A); calls by this name do nothing"},
        {"a button's operation on any component", [&] { Call("", "Fir").Invoke(); },
         "warning: no component has the operation 'Fir' (interface call on A); calls by this name do "
         "nothing"},
        {"a button's operation on a named component", [&] { Call("HookProbe", "Tock").Invoke(); },
         "warning: HookProbe has no operation 'Tock' (interface call on A); calls by this name do nothing"},
        {"a button's component", [&] { Call("Recoder", "Fire").Invoke(); },
         "warning: unknown component type 'Recoder' (interface call on A); calls by this name do nothing"},
        {"an animation event",
         [&] {
             AnimationEvent e;
             e.function = "Fyre";
             SendAnimationEvent(*a, e, "test/Clip");
         },
         "warning: no component has the operation 'Fyre' (animation event of clip 'test/Clip' on A); calls "
         "by "
         "this name do nothing"},
    };
    const int errors = Log::ErrorCount();
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        r.call();
        // ElementsAre with a single line also fails on an extra one, so the first use must log
        // exactly this and nothing else.
        EXPECT_THAT(Logged(), ElementsAre(r.line));
        r.call();
        r.call();
        EXPECT_THAT(Logged(), IsEmpty()) << "a second use of the same name";
    }
    Frames(120);  // the delayed call falls due, twice, quietly
    EXPECT_THAT(Logged(), IsEmpty());
    EXPECT_EQ(Log::ErrorCount(), errors) << "a name that reaches nothing is a warning, not an error";
    // None of the misspellings may be matched to the similar name Fire.
    EXPECT_EQ(rec->fired, 0);
}

TEST_F(UnknownNamesTest, ATypeStillToComeIsNotedOnceAtInfoLevel) {
    std::string pending;
    // Takes the first entry, whatever it is, so the test need not change while other types get
    // built; with an empty list it is skipped.
    for (std::string_view p : kPendingTypes) {
        pending = p;
        break;
    }
    if (pending.empty()) GTEST_SKIP() << "every type the data names is built";
    EXPECT_FALSE(CallByName(a, pending, "CallStart"));
    EXPECT_EQ(a->GetComponent(pending), nullptr);
    EXPECT_FALSE(Call(pending.c_str(), "CallStart").Invoke());
    // Three routes used the name, but only the first, CallByName, gets a line. The line has no
    // "warning: " prefix, which is how the info level shows.
    EXPECT_THAT(Logged(), ElementsAre("component type '" + pending + "' is not built yet (CallByName " +
                                      pending + ".CallStart on A); calls to it do nothing until it is"));
}

TEST_F(UnknownNamesTest, NamesThatReachSomethingAndAbsentComponentsLogNothing) {
    GameObject* bare = engine.Find("Bare");
    EXPECT_TRUE(CallByName(a, "HookProbe", "Fire"));
    EXPECT_FALSE(CallByName(bare, "HookProbe", "Fire")) << "the object lacks it: not a fault of the name";
    EXPECT_FALSE(CallByName(nullptr, "HookProbe", "Fire"));
    EXPECT_EQ(bare->GetComponent("HookProbe"), nullptr);
    EXPECT_TRUE(Call("", "Tick").Invoke());
    rec->Invoke("Fire", 0);
    Frames(1);
    // One Fire came from CallByName and one from the delayed Invoke, which with a delay of 0 ran
    // within one frame. The single tick is the interface call's.
    EXPECT_EQ(rec->fired, 2);
    EXPECT_EQ(rec->ticks, 1);
    EXPECT_THAT(Logged(), IsEmpty());
}

}  // namespace
}  // namespace tb::testing
