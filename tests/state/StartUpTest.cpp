// The start-up: the launch counter, the resources handed to the model, the loading screen's waits
// and bar, the animated loading label, the debug read-out, and the whole way from the splash
// screen to "MainGame".

#include <chrono>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/automation/StateDump.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/DebugController.h"
#include "state/ListResourcesGame.h"
#include "state/LoadController.h"
#include "state/PoolBuilder.h"
#include "state/StartUp.h"
#include "state/TextLoading.h"
#include "tests/state/StateFixture.h"

namespace tb {
namespace {

using testing::StateTest;

// A pool builder that finishes `pieces` pieces, one per physics step, once started.
class FakePoolBuilder : public Component, public PoolBuilder {
public:
    // How many physics steps the build takes. LoadScreen writes it into the scene JSON, and 0
    // makes a pool that is complete from the start.
    int pieces = 4;
    int built = 0;
    bool started = false;
    void CallStart() override { started = true; }
    // The share built so far, so 1 of 4 pieces gives 0.25. With no pieces it answers 1 rather than
    // dividing by zero, which is how a test gets a pool that is ready at the first check.
    float GetPercent() const override {
        return pieces > 0 ? static_cast<float>(built) / static_cast<float>(pieces) : 1;
    }
    // Nothing is built before CallStart, so a test can tell waiting from building. The bound on
    // built keeps the percentage from passing 1.
    void FixedUpdate() override {
        if (started && built < pieces) ++built;
    }
    // pieces is the one field the scene JSON can set; built and started begin at their declared
    // values in each new scene.
    static void Describe(TypeDescriber<FakePoolBuilder>& d) { d.Field("pieces", &FakePoolBuilder::pieces); }
};

// LoadScreen names this type as a string in its JSON, so it has to be registered with the engine
// before a scene can create one.
TB_COMPONENT(FakePoolBuilder)

class StartUpTest : public StateTest {
protected:
    // Steps the engine by whole frames of 1/60 s. Adding 0.5 before the cast rounds to the nearest
    // frame: 0.93 s is 55.8 frames and runs 56, where plain truncation would run 55.
    void Frames(double seconds) {
        const int n = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    // Runs frames (game time goes on) until the scene is `name`, a few wall seconds at most.
    bool RunUntilScene(const std::string& name) {
        // The limit is wall time on a steady clock, since the number of frames a scene load takes
        // is not fixed. A load that never lands fails the caller's check instead of hanging the
        // run.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (engine.sceneName() != name && std::chrono::steady_clock::now() < deadline) {
            engine.Frame(1.0f / 60);
            // The pause keeps the loop from spinning: at 200 microseconds or more a turn, ten
            // seconds allow at most about 50,000 frames.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Asks for the scene again instead of reporting the timeout, so a scene that lands in the
        // very last frame still counts.
        return engine.sceneName() == name;
    }
    // ASSERT_TRUE returns from the function it stands in, so a failed load ends Load but not the
    // test that called it.
    void Load(const std::string& json) { ASSERT_TRUE(engine.LoadSceneFromJson("Test", Json::parse(json))); }
    // Imitates a fresh process: the model's static fields go back to their defaults while the
    // store keeps its values, so the counter carries over from one call to the next.
    void Launch() {
        ModulesFields::RestoreDefaults();
        Load(
            R"({ "objects": [ { "name": "Loader", "components": [ { "type": "LoadDataGame", "listResources": "Res" } ] },
                               { "name": "Res" } ] })");
    }
};

TEST_F(StartUpTest, EachLaunchIsCountedUpToAThousand) {
    // The first launch stamps both free rewards before the saved data is read.
    bool stampedBeforeLoad = false;
    // The hook serves as a probe inside the launch: it records whether both stamps exist at the
    // moment the language is chosen.
    Modules::hooks().chooseLanguage = [&] {
        stampedBeforeLoad = store->HasKey("GetSkisYear") && store->HasKey("GetKeySecond");
    };
    Launch();
    EXPECT_TRUE(stampedBeforeLoad);
    EXPECT_EQ(Modules::totalUseGame, 1);
    EXPECT_EQ(store->GetInt("SaveTotalUseGame"), 1);
    EXPECT_EQ(Modules::listResources, engine.Find("Res"));
    // The fixture set a six-character value here, so matching the five-character prefix of the
    // device identifier shows that loading replaced it.
    EXPECT_EQ(SaveLoadData::khoaBiMat, store->deviceIdentifier().substr(0, 5));  // the saved data was loaded

    // Later launches leave the stamps alone.
    store->SetInt("GetSkisYear", 2001);
    // Pairs of stored count and count after one launch. 999 still rises to 1000, 1000 stays, and a
    // larger 4321 is brought down to 1000. The last row is the largest 32-bit int, where adding
    // one before checking the limit would overflow.
    const std::pair<int, int> launches[] = {{1, 2},       {998, 999},   {999, 1000},
                                            {1000, 1000}, {4321, 1000}, {2147483647, 1000}};
    for (const auto& [stored, counted] : launches) {
        store->SetInt("SaveTotalUseGame", stored);
        Launch();
        EXPECT_EQ(Modules::totalUseGame, counted) << stored;
        EXPECT_EQ(store->GetInt("SaveTotalUseGame"), counted) << stored;
    }
    // The year written before the loop has survived six launches, so an existing stamp is not
    // renewed.
    EXPECT_EQ(store->GetInt("GetSkisYear"), 2001);
}

TEST_F(StartUpTest, TheResourcesGoToTheModelAndTheTextTables) {
    std::vector<std::string> fontsHandedOver;
    // Flattens the three arguments into one list, A fonts, then B fonts, then the icon count, so a
    // single comparison checks both contents and argument order.
    Modules::hooks().setLanguageResources = [&](const std::vector<Sprite>& icons,
                                                const std::vector<std::string>& a,
                                                const std::vector<std::string>& b) {
        fontsHandedOver = a;
        fontsHandedOver.insert(fontsHandedOver.end(), b.begin(), b.end());
        fontsHandedOver.push_back(std::to_string(icons.size()));
    };
    // Echoes the key and the language index, so the label's text later shows which entry was asked
    // for and in which language.
    Modules::hooks().text = [](const std::string& key, int index) {
        return key + "@" + std::to_string(index);
    };
    Modules::indexLanguage = 1;
    // Starts from a rate other than 60, so the check at the end can pass only if the start-up
    // changed it.
    Time::SetTargetFrameRate(30);
    Load(R"({ "objects": [
      { "name": "Res", "components": [ { "type": "ListResourcesGame",
          "listIconLang": ["flags/en", "flags/vn"], "listFontLangA": ["A0", "A1"], "listFontLangB": ["B0", "B1"],
          "listIconItem": ["icons/hoverboard", "icons/magnet"], "listIconBonus": ["icons/coin"],
          "listMissions": [ { "icon": "icons/coin", "model": "Models/Coin" } ],
          "listChallenge": [ { "value": "T", "model": "Models/LetterT" } ],
          "iconHeadStart": "icons/headStart", "iconScoreBooster": "icons/scoreBooster", "iconAvatarNull": "icons/avatar",
          "textWaitAMoment": "Wait#Text", "audioSource": ["Sound1#AudioSource", "Sound2#AudioSource"] } ] },
      { "name": "Models", "children": [ { "name": "Coin" }, { "name": "LetterT" } ] },
      { "name": "Wait", "components": [ { "type": "Text", "text": "Wait a moment...", "font": "Default" } ] },
      { "name": "Sound1", "components": [ { "type": "AudioSource" } ] },
      { "name": "Sound2", "components": [ { "type": "AudioSource" } ] } ] })");
    auto* resources = engine.Find("Res")->GetComponent<ListResourcesGame>();
    // The clips are assigned after the scene is loaded and still reach the model, so the hand-over
    // has to happen in the frame that follows. audioTapPlay is left unset and must stay null.
    auto clip = std::make_shared<AudioClip>();
    clip->name = "audioButton";
    resources->audioButton = clip;
    resources->audioPoFar = clip;
    engine.Frame(1.0f / 60);

    EXPECT_EQ(fontsHandedOver, (std::vector<std::string>{"A0", "A1", "B0", "B1", "2"}));
    ASSERT_EQ(Modules::listIconItem.size(), 2u);
    EXPECT_EQ(Modules::listIconItem[1].texture, "icons/magnet");
    EXPECT_EQ(Modules::listIconBonus.size(), 1u);
    ASSERT_EQ(Modules::listMissions.size(), 1u);
    EXPECT_EQ(Modules::listMissions[0].model, engine.Find("Models/Coin"));
    ASSERT_EQ(Modules::listChallenge.size(), 1u);
    EXPECT_EQ(Modules::listChallenge[0].value, "T");
    EXPECT_EQ(Modules::iconHeadStart.texture, "icons/headStart");
    EXPECT_EQ(Modules::iconAvatarNull.texture, "icons/avatar");
    ASSERT_EQ(Modules::audioSource.size(), 2u);
    EXPECT_EQ(Modules::audioSource[1].Get(), engine.Find("Sound2")->GetComponent<AudioSource>());
    EXPECT_EQ(Modules::audioButton, clip);
    EXPECT_EQ(Modules::audioPoFar, clip);
    EXPECT_EQ(Modules::audioTapPlay, nullptr);
    Text* wait = engine.Find("Wait")->GetComponent<Text>();
    // Language index 1 picks the second entry of listFontLangB, in place of the "Default" the
    // scene gave the label.
    EXPECT_EQ(wait->font, "B1");
    EXPECT_EQ(wait->text, "menuWaitMoment@1");
    EXPECT_EQ(Time::targetFrameRate(), 60);
}

class LoadingScreenTest : public StartUpTest {
protected:
    // A loading screen whose pool takes `pieces` physics steps to build; -1: no builder at all.
    void LoadScreen(int pieces) {
        // Both forms mark the pool as surviving, because it has to outlive the change to the next
        // scene. The negative case leaves out the components altogether, so the screen finds no
        // builder to ask.
        std::string pool = pieces < 0 ? R"({ "name": "PoolTerrains", "survives": true })"
                                      : R"({ "name": "PoolTerrains", "survives": true,
                                             "components": [ { "type": "FakePoolBuilder", "pieces": )" +
                                            std::to_string(pieces) + " } ] }";
        Load(R"({ "objects": [ )" + pool + R"(,
          { "name": "PoolOthers", "survives": true },
          { "name": "Screen", "components": [ { "type": "LoadController", "poolTerrains": "PoolTerrains",
              "poolOthers": "PoolOthers", "imgProgress": "Bar#Image", "colorStart": [1, 0, 0, 1],
              "colorEnd": [0, 1, 0.5, 1], "effectPanel": "Panel" } ] },
          { "name": "Bar", "components": [ { "type": "Image", "fillAmount": 0, "color": [0, 0, 0, 1] } ] },
          { "name": "Panel", "active": false } ] })");
        // Kept as handles, not raw pointers, because the scene change destroys both objects while
        // a test is still running; a handle can be tested before use.
        controller = engine.Find("Screen")->GetComponent<LoadController>();
        bar = engine.Find("Bar")->GetComponent<Image>();
    }

    // Frames until the loading screen asks for the next scene; the game time it asked at. The
    // screen may be gone by the end of that frame, since the new scene lands then.
    double TimeOfSceneRequest() {
        // The request is seen by its trace: NextScene is first waiting as a delayed call, then no
        // longer waiting, or the controller is gone. Without this flag the frames before the call
        // is scheduled would look like the request itself.
        bool pending = false;
        // Gives up after 1200 frames, 20 s of game time, and returns -1, which fails the callers'
        // lower bounds.
        for (int i = 0; i < 60 * 20; ++i) {
            // Read before the frame runs, since the bar may be destroyed during it; the last value
            // kept is the fill just before the request.
            if (bar) fillAtRequest = bar->fillAmount;
            engine.Frame(1.0f / 60);
            if (controller && controller->IsInvoking("NextScene"))
                pending = true;
            else if (pending)
                return engine.time.time;
        }
        return -1;
    }

    Handle<LoadController> controller;
    Handle<Image> bar;
    float fillAtRequest = -1;
};

TEST_F(LoadingScreenTest, TheBarFillsFromTheStartColourToTheEndColourThenMainGameLoads) {
    LoadScreen(20);
    auto* builder = engine.Find("PoolTerrains")->GetComponent<FakePoolBuilder>();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Modules::poolTerrains, engine.Find("PoolTerrains"));  // published as the screen starts
    EXPECT_EQ(Modules::poolOthers, engine.Find("PoolOthers"));

    // With the frame above this makes 57 frames, 0.95 s, just short of the one-second wait.
    Frames(0.93);
    EXPECT_FALSE(builder->started);  // a second's wait before building
    std::vector<float> fills;
    double fullAt = -1;
    for (int i = 0; i < 120 && fullAt < 0; ++i) {
        engine.Frame(1.0f / 60);
        // Black cannot come from the blend, where red is 1 - t and green is t, so it marks a bar
        // the controller has not touched yet.
        if (bar->color == Color{0, 0, 0, 1}) continue;  // the scene's colour until the first check
        if (fills.empty() || bar->fillAmount != fills.back()) {
            fills.push_back(bar->fillAmount);
            const float t = bar->fillAmount;
            // The colour is a straight blend by the fill amount: at 0.25 it is red 0.75, green
            // 0.25 and blue 0.125.
            EXPECT_NEAR(bar->color.r, 1 - t, 1e-5);
            EXPECT_NEAR(bar->color.g, t, 1e-5);
            EXPECT_NEAR(bar->color.b, 0.5f * t, 1e-5);
        }
        if (bar->fillAmount >= 1) fullAt = engine.time.time;
    }
    EXPECT_TRUE(builder->started);
    // Also catches a bar that did not fill within the 120 frames, as fullAt is then still -1.
    ASSERT_GT(fullAt, 1.0);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_GE(fills.size(), 10u);  // it filled in steps, not at once
    // The scene loads the panel inactive, so the loading screen must have switched it on.
    EXPECT_TRUE(engine.Find("Panel", true)->activeSelf());

    double requested = TimeOfSceneRequest();
    // The small tolerance absorbs rounding in the summed frame times; the upper bound below leaves
    // about six frames of slack.
    EXPECT_GE(requested, fullAt + LoadController::kWaitAfterPanel - 1e-6);
    EXPECT_LT(requested, fullAt + LoadController::kWaitAfterPanel + 0.1);
    ASSERT_TRUE(RunUntilScene("MainGame"));
    // The pools live on in the game scene.
    EXPECT_EQ(Modules::poolTerrains, engine.Find("PoolTerrains"));
    EXPECT_TRUE(Modules::poolOthers);
    EXPECT_EQ(engine.Find("Screen"), nullptr);
}

TEST_F(LoadingScreenTest, APoolReadyAtOnceStillWaitsBothPauses) {
    for (int pieces : {0, -1}) {  // a builder that reports 1 at the first check, and no builder
        SCOPED_TRACE(pieces);
        LoadScreen(pieces);
        double requested = TimeOfSceneRequest();
        EXPECT_GE(requested, LoadController::kWaitBeforeBuilding + LoadController::kWaitAfterPanel);
        EXPECT_EQ(fillAtRequest, 1);
        ASSERT_TRUE(RunUntilScene("MainGame"));
        // The pools survive scene changes, so they are removed by hand; otherwise the next round
        // would have two objects of each name. The clock goes back to zero because the lower bound
        // above is compared with absolute game time.
        engine.DestroyImmediate(engine.Find("PoolTerrains"));
        engine.DestroyImmediate(engine.Find("PoolOthers"));
        engine.time.time = 0;
    }
}

TEST_F(StartUpTest, TheLoadingLabelCyclesItsDotsAndRestartsWithoutASecondTimer) {
    Load(R"({ "objects": [ { "name": "Label", "components": [ { "type": "Text" },
                                                                { "type": "TextLoading", "textLoading": "Label#Text" } ] } ] })");
    auto* loading = engine.Find("Label")->GetComponent<TextLoading>();
    Text* label = engine.Find("Label")->GetComponent<Text>();
    loading->CallStart();
    std::vector<std::string> shown;
    for (int second = 0; second < 5; ++second) {
        // Samples at 0.3 s, 1.3 s, 2.3 s and so on, well away from the whole seconds, so a frame
        // of rounding cannot change which step is seen.
        Frames(second == 0 ? 0.3 : 1.0);
        shown.push_back(label->text);
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading", "Loading."}));

    Modules::hooks().text = [](const std::string& key, int) {
        return key == "topLoading" ? "Chargement" : "?";
    };
    // Stops between two ticks, so the timer from the first start is still waiting when the label
    // is restarted.
    Frames(0.5);
    // Started twice in a row: if a start did not replace the earlier timer, several would run and
    // the label would gain more than one dot a second.
    loading->CallStart();
    loading->CallStart();
    EXPECT_EQ(loading->numDots, 0);
    Frames(0.3);
    EXPECT_EQ(label->text, "Chargement.");
    Frames(1.0);
    EXPECT_EQ(label->text, "Chargement..");  // one timer: one dot a second
    EXPECT_EQ(engine.delayedCalls().size(), 1u);
}

TEST_F(StartUpTest, TheDebugReadOutKeepsItsLastThirtyLines) {
    // Counts line breaks plus one, so a text without any is one line.
    auto lines = [](const std::string& text) { return 1 + std::count(text.begin(), text.end(), '\n'); };
    std::string fifty = "line 0";
    for (int i = 1; i < 50; ++i) fifty += "\nline " + std::to_string(i);
    Load(R"({ "objects": [
      { "name": "Fps", "components": [ { "type": "Text", "text": "start" }, { "type": "DebugController", "textDebug": "Fps#Text" } ] },
      { "name": "Trim", "components": [ { "type": "Text" }, { "type": "DebugController", "textDebug": "Trim#Text", "checkFPS": false } ] } ] })");
    Text* fps = engine.Find("Fps")->GetComponent<Text>();
    Text* trim = engine.Find("Trim")->GetComponent<Text>();
    // Fifty lines against a limit of thirty; with checkFPS off no readings are added, so any
    // change to this text comes from trimming.
    trim->text = fifty;

    Frames(2.5);
    // The original "start" plus the readings of the first two seconds.
    EXPECT_EQ(lines(fps->text), 3);  // one line a second
    EXPECT_EQ(fps->text.substr(0, 10), "start\nFPS:");
    EXPECT_EQ(lines(trim->text), 50);  // the first trim comes at 3 s
    Frames(1.0);
    EXPECT_EQ(lines(trim->text), 30);
    EXPECT_EQ(trim->text.substr(0, 8), "line 20\n");
    EXPECT_EQ(trim->text.substr(trim->text.size() - 7), "line 49");

    // Forty more readings would far exceed thirty lines, so this shows that trimming goes on while
    // lines are being added.
    Frames(40);
    EXPECT_EQ(lines(fps->text), 30);
    std::string last = fps->text.substr(fps->text.rfind('\n') + 1);
    ASSERT_EQ(last.substr(0, 4), "FPS:");
    EXPECT_NEAR(std::stof(last.substr(4)), 60, 0.5);
}

TEST_F(StartUpTest, TheGameGoesFromTheSplashThroughLoadingToMainGame) {
    // The fixture emptied the hooks so that tests set their own; the full start-up needs those
    // that WireGame installed.
    Modules::hooks() = installedHooks;  // as in the game
    // Cleared so that the length checked next can come only from Prepare, not from the fixture's
    // value, which also has six characters.
    SaveLoadData::khoaBiMat.clear();
    StartUp::Prepare(engine);
    EXPECT_EQ(SaveLoadData::khoaBiMat.size(), 6u);  // the deployment's initial key
    ASSERT_TRUE(engine.LoadSceneNow("Splash"));
    ASSERT_TRUE(RunUntilScene("Loading"));
    // The splash shows while the loading screen is read, and no longer.
    EXPECT_LE(engine.time.frameCount, 2);
    EXPECT_EQ(Modules::totalUseGame, 1);
    ASSERT_TRUE(RunUntilScene("MainGame"));
    // The two pauses add up even when the pools build quickly, so their sum is a lower bound for
    // the whole way.
    EXPECT_GE(engine.time.time, LoadController::kWaitBeforeBuilding + LoadController::kWaitAfterPanel);

    Json dump = DumpState(engine);
    EXPECT_EQ(dump["scene"], "MainGame");
    const Json& m = dump["modules"];
    EXPECT_EQ(m["totalUseGame"], 1);
    EXPECT_EQ(m["totalHeadStart"], 3);
    EXPECT_EQ(m["statusGame"], "menu");
    EXPECT_EQ(m["poolTerrains"], "PoolTerrains");
    EXPECT_EQ(m["listResources"], "ListResources");
    // Compares the last 15 characters, the length of the script's name, so the rest of the address
    // may differ between set-ups.
    EXPECT_EQ(m["linkPost"].get<std::string>().substr(m["linkPost"].get<std::string>().size() - 15),
              "PostScoreTB.php");
    EXPECT_EQ(SaveLoadData::khoaBiMat, store->deviceIdentifier().substr(0, 5));
}

// Runs without the fixture, so it silences the log and restores the model's defaults itself,
// before and after.
TEST(ModulesSettings, SetPlainFieldsAndRefuseTheRest) {
    Log::SetQuiet(true);
    ModulesFields::RestoreDefaults();
    // The error count runs on across the process, so the test compares against its value at this
    // point.
    int errors = Log::ErrorCount();
    ModulesFields::ApplySettings(Json::parse(R"({ "linkPost": "https://scores.example/PostScoreTB.php",
        "maxTime": 4, "numberSkisBonus": [2, 5], "listProductID": ["CoinPack", "KeyPack"], "statusGame": "pause",
        "noSuchField": 1, "containMainGame": "Canvas" })"),
                                 "test settings");
    EXPECT_EQ(Modules::linkPost, "https://scores.example/PostScoreTB.php");
    EXPECT_EQ(Modules::maxTime, 4);
    EXPECT_EQ(Modules::numberSkisBonus.y, 5);
    EXPECT_EQ(Modules::listProductID, (std::vector<std::string>{"CoinPack", "KeyPack"}));
    EXPECT_EQ(Modules::statusGame, StatusGame::pause);
    // One error each for noSuchField and containMainGame. A refused entry does not stop the others
    // from being applied.
    EXPECT_EQ(Log::ErrorCount(), errors + 2);
    ModulesFields::RestoreDefaults();
    EXPECT_EQ(Modules::maxTime, 10);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace tb
