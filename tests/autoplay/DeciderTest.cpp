// The autopilot's choices on views of the track made by hand, its save-me rule, its settings file
// and its run record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/AutopilotSettings.h"
#include "autoplay/Decider.h"
#include "autoplay/MenuDriver.h"
#include "autoplay/RunSummary.h"
#include "platform/core/Log.h"

namespace tb::testing {
namespace {

// Checks the autopilot's decision code with hand-made input, so no engine or track is needed. A
// list of threats per lane is turned into a TrackView, which goes with a HeroState to a Decider,
// and the move that comes back is compared with the expected one. The remaining tests cover the
// save-me rule, the reading of settings from JSON, and the totals a RunSummary keeps. Settings and
// deciders are local to each test, while the log's quiet flag and error count are shared by the
// process.
struct Ahead {
    int lane;
    ThreatKind kind;
    float timeTo;
};

// Threats name their own lane, so one list covers the whole track, but collect is read by position
// and must hold three entries: lane -1 is entry 0, lane 1 is entry 2.
struct Scene {
    std::vector<Ahead> threats;
    std::vector<int> beside;     // lanes with something alongside the hero
    std::vector<float> collect;  // by lane -1, 0, 1
};

Scene Make(std::vector<Ahead> threats, std::vector<int> beside = {}, std::vector<float> collect = {0, 0, 0}) {
    return {std::move(threats), std::move(beside), std::move(collect)};
}

// Builds the view as if the hero ran at 30 units a second: a threat 0.3 s away starts at z 9 and
// ends at z 10. Distance and time therefore agree, whichever of the two the decider goes by.
TrackView ViewOf(const Scene& s) {
    TrackView v;
    v.valid = true;
    // Ids start again at 1 on every call, so two views made here share ids even when they stand
    // for different obstacles.
    uintptr_t id = 1;
    for (const Ahead& a : s.threats) {
        Threat t;
        t.kind = a.kind;
        t.timeTo = a.timeTo;
        t.nearZ = a.timeTo * 30;
        t.farZ = t.nearZ + 1;
        t.id = id++;
        v.lane(a.lane).threats.push_back(t);
    }
    for (int lane : s.beside) v.lane(lane).besideBlocked = true;
    for (int lane = -1; lane <= 1; ++lane)
        v.lane(lane).collectValue = s.collect[static_cast<size_t>(lane + 1)];
    return v;
}

TEST(DeciderTest, AFullSkillBotAnswersEachSituationWithTheRightMove) {
    using K = ThreatKind;
    // A default HeroState is the starting point, and each variant below changes one field of the
    // state it copies, so a differing move can be put down to that field. The boardable hero
    // copies the left-lane one, because its case needs a hero with a single neighbouring lane.
    HeroState ground;  // centre lane, on the ground
    HeroState air = ground;
    air.grounded = false;
    HeroState ducking = ground;
    ducking.ducking = true;
    HeroState left = ground;
    left.lane = -1;
    HeroState boardable = left;
    boardable.canBoard = true;
    HeroState changing = ground;
    changing.changingLane = true;
    HeroState riding = ground;
    riding.riding = true;
    HeroState back = ground;
    back.steppingBack = true;
    struct Case {
        const char* what;
        HeroState hero;
        Scene scene;
        Move move;
    };
    // The times rest on the default settings: a fence 0.3 s away is due for a jump, one at 0.6 s
    // is not yet. Where escapes compete, the gap between times matters. With crates at 0.8 s, a
    // right lane blocked at 0.9 s gives only 0.1 s more, while the left one, blocked at 1.5 s,
    // gives 0.7 s. Changing a default lead time can thus turn a row's expected move.
    const Case cases[] = {
        {"a fence close ahead is jumped", ground, Make({{0, K::jump, 0.3f}}), Move::jump},
        {"a fence still far is left for later", ground, Make({{0, K::jump, 0.6f}}), Move::none},
        {"no second jump in the air", air, Make({{0, K::jump, 0.3f}}), Move::none},
        {"a board is rolled under", ground, Make({{0, K::duck, 0.25f}}), Move::duck},
        {"a duck in the air drops the hero under it", air, Make({{0, K::duck, 0.25f}}), Move::duck},
        {"no second duck while ducking", ducking, Make({{0, K::duck, 0.2f}}), Move::none},
        {"crates are dodged into the richer free lane", ground, Make({{0, K::block, 0.8f}}, {}, {0, 0, 3}),
         Move::right},
        {"a lane with something alongside is not entered", ground, Make({{0, K::block, 0.8f}}, {1}),
         Move::left},
        {"a lane blocked soon after is no escape", ground,
         Make({{0, K::block, 0.8f}, {1, K::block, 0.9f}, {-1, K::block, 1.5f}}), Move::left},
        {"the far lane through a blocked middle is out of reach", left, Make({{-1, K::block, 0.8f}}, {0}),
         Move::none},
        {"the far lane through a clear middle is taken", left,
         Make({{-1, K::block, 0.8f}, {0, K::block, 0.9f}}), Move::right},
        {"with no way out the hoverboard takes the crash", boardable, Make({{-1, K::block, 0.3f}}, {0}),
         Move::hoverboard},
        {"a bus with no free lane is jumped onto", ground,
         Make({{0, K::roof, 0.45f}, {-1, K::block, 0.5f}, {1, K::block, 0.5f}}), Move::jump},
        {"a bus with a free lane is passed beside", ground, Make({{0, K::roof, 0.45f}, {-1, K::block, 0.5f}}),
         Move::right},
        {"coins draw the bot into a safe lane", ground, Make({}, {}, {5, 0, 0}), Move::left},
        {"coins in a lane about to be blocked do not", ground, Make({{-1, K::block, 0.5f}}, {}, {5, 0, 0}),
         Move::none},
        {"no coin hunting with a fence coming", ground, Make({{0, K::jump, 0.8f}}, {}, {5, 0, 0}),
         Move::none},
        {"no new lane change during one", changing, Make({{0, K::block, 0.8f}}), Move::none},
        {"a jump during a lane change", changing, Make({{0, K::jump, 0.3f}}), Move::jump},
        {"a ride passes over everything", riding, Make({{0, K::block, 0.3f}}), Move::none},
        {"nothing while stepping back", back, Make({{0, K::block, 0.3f}}), Move::none},
    };
    AutopilotSettings settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new decider for each row keeps anything remembered about earlier threats out of the
        // next one, which matters because the ids repeat from row to row.
        Decider decider(settings, 1.0f, 7);
        // Comparing names instead of enum values makes a failure print the two moves as words.
        EXPECT_STREQ(MoveName(decider.Decide(c.hero, ViewOf(c.scene))), MoveName(c.move));
    }
}

TEST(DeciderTest, LowSkillOverlooksAndMistakesSomeObstaclesTheSameWayForTheSameSeed) {
    AutopilotSettings settings;
    // Both chances are raised to one half so that mistakes are plentiful within 200 fences; the
    // full-skill run below shows that skill 1 still suppresses them entirely.
    settings.missChance = 0.5f;
    settings.wrongChance = 0.5f;
    auto play = [&](float skill, uint32_t seed) {
        Decider decider(settings, skill, seed);
        std::string moves;
        HeroState hero;
        for (int i = 0; i < 200; ++i) {
            TrackView v = ViewOf(Make({{0, ThreatKind::jump, 0.2f}}));
            // Without this every view would carry id 1, and the 200 fences would look like a
            // single one seen again and again.
            v.lane(0).threats.front().id = static_cast<uintptr_t>(i + 1);  // a new fence each time
            // One letter a fence, the first of the move's name, so a whole run can be compared as
            // a string.
            moves += MoveName(decider.Decide(hero, v))[0];
        }
        return std::make_pair(moves, decider.overlooked());
    };
    const auto strong = play(1.0f, 3);
    EXPECT_EQ(strong.first, std::string(200, 'j'));
    EXPECT_EQ(strong.second, 0);
    const auto weak = play(0.0f, 3);
    // Half of 200 fences is about 100 overlooked; the wide bounds leave room for the luck of the
    // seed.
    EXPECT_GT(weak.second, 50);
    EXPECT_LT(weak.second, 150);
    EXPECT_NE(weak.first.find('d'), std::string::npos) << "a wrong answer: a duck for a fence";
    EXPECT_EQ(play(0.0f, 3), weak);
    // Only the moves are compared here, since two seeds may well overlook the same number of
    // fences.
    EXPECT_NE(play(0.0f, 4).first, weak.first);
}

TEST(MenuDriverTest, TheSaveMeRuleRevivesWhileTheKeysPayAndOnceARun) {
    struct Case {
        int keys, bought, thisRun, perRun;
        bool revive;
    };
    // The price doubles with each revival bought: 1, 2, 4 keys. With two bought, 4 keys pay and 3
    // do not. The 9-key rows can pay easily, so they show the limit per run alone. In the last row
    // the price would be 2 to the 40th, beyond a 32-bit int, and must still count as too dear for
    // 2 to the 30th keys.
    const Case cases[] = {
        {0, 0, 0, 1, false}, {1, 0, 0, 1, true},  {1, 1, 0, 1, false},
        {2, 1, 0, 1, true},  {9, 0, 1, 1, false}, {9, 0, 1, 2, true},
        {4, 2, 0, 3, true},  {3, 2, 0, 3, false}, {1 << 30, 40, 0, 50, false},  // no overflow of the price
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuDriver::ShouldRevive(c.keys, c.bought, c.thisRun, c.perRun), c.revive)
            << c.keys << " keys, " << c.bought << " bought, " << c.thisRun << " this run";
    }
}

TEST(AutopilotSettingsTest, GoodValuesApplyAndBadOnesKeepTheirDefaultWithAnError) {
    Log::SetQuiet(true);
    const AutopilotSettings defaults;
    // The error count runs on through the whole process, so the checks below use the difference
    // from this point.
    const int before = Log::ErrorCount();
    const AutopilotSettings s = AutopilotSettings::FromJson(Json::parse(R"({
        "timing": {"jumpLead": 0.5, "dodgeLead": "soon"},
        "skill": {"default": 1.5, "missChance": 0.1},
        "menus": {"revivalsPerRun": 2, "returnButtons": [], "hoverboardAtStart": 1},
        "gestures": {"startPoints": [[100, 200], [999, 1]]}
    })"));
    EXPECT_FLOAT_EQ(s.jumpLead, 0.5f);
    EXPECT_FLOAT_EQ(s.missChance, 0.1f);
    EXPECT_EQ(s.revivalsPerRun, 2);
    EXPECT_FLOAT_EQ(s.dodgeLead, defaults.dodgeLead);
    EXPECT_FLOAT_EQ(s.defaultSkill, defaults.defaultSkill);
    EXPECT_EQ(s.returnButtons, defaults.returnButtons);
    EXPECT_EQ(s.hoverboardAtStart, defaults.hoverboardAtStart);
    EXPECT_EQ(s.startPoints.size(), defaults.startPoints.size());
    // One error for each rejected value: the text lead time, the skill above 1, the empty button
    // list, the number given for a flag, and the start points with 999 in them.
    EXPECT_EQ(Log::ErrorCount() - before, 5);

    const AutopilotSettings missing = AutopilotSettings::Load("/nonexistent/Autopilot.json");
    EXPECT_FLOAT_EQ(missing.jumpLead, defaults.jumpLead);
    // A file that can't be opened adds a single error and leaves the defaults in force.
    EXPECT_EQ(Log::ErrorCount() - before, 6);
    // The shipped file reads without a complaint.
    AutopilotSettings::Load(std::string(TB_ASSETS_DIR) + "/settings/Autopilot.json");
    EXPECT_EQ(Log::ErrorCount() - before, 6);
    Log::SetQuiet(false);
}

TEST(RunSummaryTest, TotalsCoverEveryRunWhileTheDumpKeepsTheLatest) {
    RunSummary s;
    // Five more runs than are kept, so the oldest ones must drop out of the dump while still
    // counting in the totals.
    const size_t runs = RunSummary::kKeptRuns + 5;
    for (size_t i = 0; i < runs; ++i) {
        s.BeginRun(static_cast<double>(i) * 10);
        s.AddDistance(100);
        s.Crash(i % 2 ? "front" : "policeCatch");
        // The only revival and the only "back" crash belong to the first run, which is among those
        // dropped. Totals summed from the kept runs would miss both.
        if (i == 0) {
            s.Revived();
            s.Crash("back");
        }
        s.EndRun(static_cast<double>(i) * 10 + 5, 50, 3);
    }
    // This run is left open, to show that its distance, score and coins already count in the
    // totals and that it is listed without an end time.
    s.BeginRun(9999);
    s.AddDistance(7);
    s.UpdateCurrent(12, 1);
    const Json j = s.ToJson();
    EXPECT_EQ(j["runsPlayed"], runs);
    EXPECT_EQ(j["runsStarted"], runs + 1);
    // The open run comes on top of the kept finished ones.
    EXPECT_EQ(j["runs"].size(), RunSummary::kKeptRuns + 1);
    EXPECT_EQ(j["runs"].back()["endedAt"], nullptr);
    // Indexes count from 0 over all runs started, not over the kept list, so the open run's index
    // equals the number of finished runs.
    EXPECT_EQ(j["current"], runs);
    EXPECT_DOUBLE_EQ(j["totals"]["distance"].get<double>(), 100.0 * runs + 7);
    EXPECT_DOUBLE_EQ(j["totals"]["score"].get<double>(), 50.0 * runs + 12);
    EXPECT_EQ(j["totals"]["coins"], 3 * runs + 1);
    EXPECT_EQ(j["totals"]["revivals"], 1);
    // Odd indexes crash at the front and even ones are caught; with an odd number of runs the
    // extra one is a catch, hence the subtraction on the next line.
    EXPECT_EQ(j["totals"]["crashes"]["front"], runs / 2);
    EXPECT_EQ(j["totals"]["crashes"]["policeCatch"], runs - runs / 2);
    EXPECT_EQ(j["totals"]["crashes"]["back"], 1);
    // A cause that never occurred is still written, as zero.
    EXPECT_EQ(j["totals"]["crashes"]["outOfWorld"], 0);
}

}  // namespace
}  // namespace tb::testing
