/*
 * Plays the whole game through queued touches and keys and builds a graph of which screen each
 * input leads to. CrawledGame owns the engine, the loopback servers and the log; Read names the
 * screen in front by a key, and Settle runs frames until that key holds still. Crawler::Step makes
 * one input, settles and stores an edge, while Visit merges what the screen offers into the inputs
 * known for its key. Crawl plans over those edges to the nearest untried input, then checks ways
 * home and missing pages. It begins at whatever screen is in front, so Start has to come first.
 */
#include "tests/crawler/Crawler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/wiring/WireGame.h"
#include "flow/PageMainGame.h"
#include "online/NetworkMagnager.h"
#include "platform/ads/HouseAdView.h"
#include "platform/automation/StateDump.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/FieldTraits.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"
#include "state/Modules.h"
#include "state/ModulesFields.h"
#include "state/StartUp.h"
#include "tests/online/OnlineFixture.h"
#include "tests/social/ScoresProcess.h"
#include "tests/support/PlayerInput.h"

namespace tb::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Walks up from the object and puts each parent's name in front, so MainCamera under parentCam
// gives "parentCam/MainCamera". Null gives an empty string. Siblings with the same name share a
// path, which is why Read removes duplicates and Make tries every match.
std::string PathOf(const GameObject* o) {
    std::string path;
    for (; o; o = o->parent()) path = path.empty() ? o->name : o->name + "/" + path;
    return path;
}

// With 0 as the last position, rfind can match only at the start and does not search the rest of
// the line.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Uses the enum value as an index, so the names must be listed in value order from zero. A
// negative value becomes a huge size_t and ends as "?" like one past the end.
std::string StatusName() {
    const auto& names = EnumNames<StatusGame>::names;
    const auto i = static_cast<size_t>(Modules::statusGame);
    return i < names.size() ? names[i] : "?";
}

// Depends on the status name being spelled "play". Settle and Visit accept a screen without
// controls only when this is true.
bool IsRun(const Screen& s) { return s.status == "play"; }

// The pages and dialogs the main page opens, by the fields that hold them.
constexpr const char* kPageFields[] = {
    "containHeroConstruct", "containAchievement", "containShopItem", "containHighScore",
    "containOpenBox",       "mesSaveMeBox",       "mesPauseGame",    "mesCountTime",
    "mesNotEnoughKey",      "mesSetting",         "getSkisBox",      "getKeysBox",
    "missionsBox",          "challengeBox",       "listLanguageBox", "rateBox",
    "shareFBBox",           "inviteFBBox",        "networkBox",      "roomBox",
    "bonusFirstBox",        "findOpponentsBox",   "resultOnlineBox", "saveNoticeBox"};

}  // namespace

// The name is the input's identity: the comparison operators, tried_ and the edges all work on it.
// Two kinds returning the same text would count as one input, and changing a text changes the keys
// of the report.
std::string Input::Name() const {
    switch (kind) {
        case Kind::tap:
            return "tap " + target;
        case Kind::back:
            return "key back";
        case Kind::enter:
            return "key enter";
        case Kind::swipeLeft:
            return "swipe left";
        case Kind::swipeRight:
            return "swipe right";
        case Kind::swipeUp:
            return "swipe up";
        case Kind::swipeDown:
            return "swipe down";
        case Kind::run:
            return "run on until a crash";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can warn when a new kind is left out.
    return "?";
}

// ---------------------------------------------------------------------------------------------
// The game

struct CrawledGame::Servers {
    LoopbackRooms rooms;
    ScoresProcess scores;
    // Copied while Servers is being built, before the CrawledGame constructor's body puts the
    // loopback address in its place. The destructor can therefore give later users in this process
    // the address they had.
    std::string previousRooms = NetworkMagnager::ServerAddress();
    ~Servers() { NetworkMagnager::ServerAddress() = previousRooms; }
};

CrawledGame::CrawledGame(const std::string& folder, const std::string& assets)
    : servers_(std::make_unique<Servers>()) {
    // The static game state outlives any one engine, so it is reset before anything reads it. Both
    // server addresses are then set before the engine exists and the game is wired.
    ModulesFields::RestoreDefaults();
    // A score server that does not start marks the test as failed, but construction goes on.
    if (!servers_->scores.Start(folder)) ADD_FAILURE() << servers_->scores.error();
    NetworkMagnager::ServerAddress() = servers_->rooms.address;
    setenv("TRUNDLEBOLT_SCORES_ADDRESS", servers_->scores.address().c_str(), 1);
    logFile_ = folder + "/game.log";
    // Opened before the preferences and the engine, so that what they log while starting reaches
    // the file NewProblems reads.
    Log::OpenFile(logFile_);
    prefs_ = StartUp::OpenPreferences(folder + "/prefs");
    engine_ = std::make_unique<Engine>(assets);
    engine_->AddAssetRoot(TB_GENERATED_ASSETS_DIR);
    WireGame();
    StartUp::Prepare(*engine_);
    UISystem::Install(*engine_);
}

CrawledGame::~CrawledGame() {
    // Reset by hand because members would otherwise be destroyed after this body, when the log is
    // closed and the defaults are restored. The engine goes first, while the preferences and
    // servers still exist, and the log closes only after all three.
    engine_.reset();
    prefs_.reset();
    servers_.reset();
    Log::CloseFile();
    unsetenv("TRUNDLEBOLT_SCORES_ADDRESS");
    ModulesFields::RestoreDefaults();
}

bool CrawledGame::Start(std::string& why) {
    if (!prefs_) {
        why = "no preference store";
        return false;
    }
    if (!engine_->LoadSceneNow("Splash")) {
        why = "the splash scene does not load";
        return false;
    }
    // The loading screen builds the track's pool on threads of its own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The limit is wall-clock time, not a number of frames, because the loading threads advance in
    // real time however fast frames are stepped. The short sleep leaves them processor time.
    while (engine_->sceneName() != "MainGame" && std::chrono::steady_clock::now() < deadline) {
        engine_->Frame(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The loop also ends at the deadline, so the scene name is checked again to tell the two
    // apart.
    if (engine_->sceneName() != "MainGame") {
        why = "the game scene did not come after the loading screen (at " + engine_->sceneName() + ")";
        return false;
    }
    // The menu, or a dialog the game opens in front of it at start (the rate box, the notice).
    Screen s = Settle();
    if (s.status != "menu") {
        why = "the game did not settle in front of the menu but at " + s.key;
        return false;
    }
    return true;
}

// Reads on from where the last call stopped, so each line is handed out once and a caller that
// ignores the result skips what was logged so far.
std::vector<std::string> CrawledGame::NewProblems() {
    std::ifstream in(logFile_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(logRead_));
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        // Counts the line and its newline: lines of 10 and 20 characters move the offset by 32.
        // Binary mode keeps this count equal to the bytes in the file.
        logRead_ += line.size() + 1;
        if (StartsWith(line, "warning: ") || StartsWith(line, "error: ")) out.push_back(line);
    }
    return out;
}

void CrawledGame::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(kFrame);
}

Screen CrawledGame::Read() {
    Screen s;
    UISystem* ui = UISystem::Of(*engine_);
    // Refreshed first, so that the hit tests below work on the interface as it is after the latest
    // frame.
    ui->Refresh();
    s.status = StatusName();
    s.roots = PageRoots(*engine_);
    // Dialogs that carry no Message… component, by the main page's fields that hold them.
    if (const PageMainGame* page = PageMainGame::Current()) {
        // Object references are read as path strings from the page's serialized fields. A field
        // that is absent or holds no string is skipped here; CollectMissing reports it at the end.
        const Json fields = page->type().WriteFields(*page);
        for (const char* name : kPageFields) {
            const Json value = fields.value(name, Json());
            if (!value.is_string()) continue;
            const GameObject* o = engine_->Find(value.get<std::string>(), true);
            if (o && o->activeInHierarchy()) s.roots.push_back(o->name);
        }
    }
    for (const HouseAdView* ad : engine_->FindObjectsOfType<HouseAdView>()) {
        if (ad->closeButton && ad->gameObject()->activeInHierarchy())
            s.roots.push_back(ad->gameObject()->name);
    }
    // A dialog can be found both by PageRoots and through a field of the main page. Sorting and
    // removing duplicates also keeps the key independent of the order in which objects were found.
    std::sort(s.roots.begin(), s.roots.end());
    s.roots.erase(std::unique(s.roots.begin(), s.roots.end()), s.roots.end());
    for (Selectable* c : engine_->FindObjectsOfType<Selectable>()) {
        if (!dynamic_cast<Button*>(c) && !dynamic_cast<Toggle*>(c)) continue;
        // An empty problem text means that a tap would press the control.
        if (ui->TapProblem(*c).empty()) s.taps.push_back(PathOf(c->gameObject()));
    }
    std::sort(s.taps.begin(), s.taps.end());
    s.taps.erase(std::unique(s.taps.begin(), s.taps.end()), s.taps.end());
    const PageMainGame* page = PageMainGame::Current();
    // The menu status alone is not enough: with a dialog covering "TapToPlay" this is false, and
    // the key begins "menu|-" instead of "menu|menu".
    s.menu = s.status == "menu" && page && page->containUIMenu && page->containUIMenu->activeInHierarchy() &&
             std::any_of(s.taps.begin(), s.taps.end(),
                         [](const std::string& t) { return t.size() >= 9 && t.ends_with("/TapToPlay"); });
    // The controls are left out of the key, so the same pages with other buttons count as the same
    // screen and Visit merges their controls. A run with nothing in front is "play|-".
    s.key = s.status + "|" + (s.menu ? "menu" : "-");
    for (const std::string& r : s.roots) s.key += "|" + r;
    return s;
}

// Time is counted in frames of a sixtieth of a second: the default 8 seconds allow 480 frames, of
// which 75 in a row must show the same key.
Screen CrawledGame::Settle(double seconds) {
    const int limit = static_cast<int>(seconds * 60);
    constexpr int kQuiet = 75;  // a second and a quarter without change
    Screen last = Read();
    int same = 0;
    for (int i = 0; i < limit; ++i) {
        Frames(1);
        Screen now = Read();
        // Lists that fill in or scroll change the controls; the screen is what is in front.
        same = now.key == last.key ? same + 1 : 0;
        last = std::move(now);
        // A quiet screen without controls goes on waiting, as something may still appear, unless a
        // run is under way. When the wait runs out, the last reading is returned with settled
        // false, which Visit uses to find dead ends.
        if (same >= kQuiet && (!last.taps.empty() || IsRun(last))) {
            last.settled = true;
            return last;
        }
    }
    return last;
}

// Press and release are queued in separate frames, so the game sees the finger down for a frame.
// Every gesture takes a new finger number, which keeps it apart from earlier touches.
void CrawledGame::Tap(Vec2 p) {
    const int finger = nextFinger_++;
    engine_->input().QueueTouch(finger, TouchPhase::began, p);
    Frames(1);
    engine_->input().QueueTouch(finger, TouchPhase::ended, p);
    Frames(1);
}

// Starts at the screen's centre and moves by a sixth of delta per frame: for a delta of 150 to the
// right, the third move is at 75 and the sixth ends the touch at 150. The whole gesture takes
// seven frames.
void CrawledGame::Swipe(Vec2 delta) {
    const int finger = nextFinger_++;
    const Vec2 from{static_cast<float>(engine_->screen.width) / 2,
                    static_cast<float>(engine_->screen.height) / 2};
    engine_->input().QueueTouch(finger, TouchPhase::began, from);
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
        engine_->input().QueueTouch(finger, i == 6 ? TouchPhase::ended : TouchPhase::moved,
                                    from + delta * (static_cast<float>(i) / 6.0f));
        Frames(1);
    }
}

void CrawledGame::Key(int key) {
    // The tb:: prefix is needed because Key alone names this method inside the class.
    engine_->input().QueueKey(static_cast<tb::Key>(key), true);
    Frames(1);
    engine_->input().QueueKey(static_cast<tb::Key>(key), false);
    Frames(1);
}

// Scrolls first, running frames through the callback, then taps the first control of that name
// which can be pressed. Others with the same name are passed over. TapPoint is dereferenced only
// after TapProblem has come back empty.
bool CrawledGame::TapNamed(const std::string& name, std::string& why) {
    ScrollIntoView(*engine_, name, [this] { Frames(1); });
    UISystem* ui = UISystem::Of(*engine_);
    ui->Refresh();
    for (Selectable* c : engine_->FindObjectsOfType<Selectable>()) {
        if (c->gameObject()->name != name && c->automationName != name) continue;
        if (!ui->TapProblem(*c).empty()) continue;
        Tap(*ui->TapPoint(*c));
        Settle();
        return true;
    }
    why = "no control named " + name + " can be tapped";
    return false;
}

// Runs only the frames of the gesture itself; Step waits for the screen to settle afterwards. Pass
// why in empty, because the tap case fills in "is gone" only when it finds no text there.
bool CrawledGame::Make(const Input& input, std::string& why) {
    // Swipes scale with the screen's height: 150 pixels at a height of 800, 300 at 1600.
    const float unit = static_cast<float>(engine_->screen.height) / 800.0f * 150.0f;
    switch (input.kind) {
        case Input::Kind::tap: {
            UISystem* ui = UISystem::Of(*engine_);
            ui->Refresh();
            for (Selectable* c : engine_->FindObjectsOfType<Selectable>()) {
                if (PathOf(c->gameObject()) != input.target) continue;
                if (std::string problem = ui->TapProblem(*c); !problem.empty()) {
                    // Another control may have the same path, so the reason is kept and the search
                    // goes on.
                    why = problem;
                    continue;
                }
                Tap(*ui->TapPoint(*c));
                return true;
            }
            if (why.empty()) why = input.target + " is gone";
            return false;
        }
        case Input::Kind::back:
            Key(static_cast<int>(tb::Key::back));
            return true;
        case Input::Kind::enter:
            Key(static_cast<int>(tb::Key::enter));
            return true;
        case Input::Kind::swipeLeft:
            Swipe({-unit, 0});
            return true;
        case Input::Kind::swipeRight:
            Swipe({unit, 0});
            return true;
        case Input::Kind::swipeUp:
            Swipe({0, unit});
            return true;
        case Input::Kind::swipeDown:
            Swipe({0, -unit});
            return true;
        case Input::Kind::run: {
            // Two minutes of play at most; the track gets the hero before that. A player who is
            // shown a hint tries the gestures and keys in turn until the run goes on (the
            // tutorial waits for each), then keeps changing lanes now and then.
            const Vec2 moves[] = {{-unit, 0}, {unit, 0}, {0, unit}, {0, -unit}};
            for (int i = 0; i < 120 * 60 && Modules::statusGame == StatusGame::play; ++i) {
                // Every 90th pass makes a move: pass 89 swipes left, 179 right, 269 up, 359 down,
                // 449 presses space, 539 presses H, and 629 starts again with left. The passes
                // between them run one plain frame each.
                if (i % 90 == 89) {
                    const int turn = (i / 90) % 6;
                    if (turn < 4)
                        Swipe(moves[turn]);
                    else
                        Key(static_cast<int>(turn == 4 ? tb::Key::space : tb::Key::h));
                } else {
                    Frames(1);
                }
            }
            // True also when the pass limit ends the loop with the run still going; Step then
            // records whatever screen is in front.
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The crawl

Crawler::Crawler(CrawledGame& game, CrawlOptions options) : game_(game), options_(std::move(options)) {}

// The order matters, since Crawl takes the first untried input: taps come first, then back and
// enter, then swipes, and the costly run last.
std::vector<Input> Crawler::InputsOf(const Screen& s) const {
    std::vector<Input> out;
    // A screen ruled out by explore is still recorded by Visit but offers no inputs, so the crawl
    // does not go on from it.
    if (options_.explore && !options_.explore(s)) return out;
    for (const std::string& t : s.taps) {
        // Options name controls by object name, so "Panel/ButQuitGame" is cut to "ButQuitGame".
        // Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole text.
        const std::string name = t.substr(t.rfind('/') + 1);
        if (options_.skip.count(name)) continue;
        out.push_back({Input::Kind::tap, t});
    }
    out.push_back({Input::Kind::back, {}});
    out.push_back({Input::Kind::enter, {}});
    if (IsRun(s) || s.menu) {
        for (auto k :
             {Input::Kind::swipeLeft, Input::Kind::swipeRight, Input::Kind::swipeUp, Input::Kind::swipeDown})
            out.push_back({k, {}});
    }
    if (IsRun(s)) out.push_back({Input::Kind::run, {}});
    return out;
}

// The first reading of a screen stays in the report, and later visits add only controls. The known
// inputs likewise only grow, and new ones go to the end so that the earlier order holds.
void Crawler::Visit(const Screen& s) {
    auto [it, added] = report_.screens.emplace(s.key, s);
    if (!added) {
        // The same screen may offer more controls another time (a list that has filled in).
        std::vector<std::string> taps = it->second.taps;
        taps.insert(taps.end(), s.taps.begin(), s.taps.end());
        std::sort(taps.begin(), taps.end());
        taps.erase(std::unique(taps.begin(), taps.end()), taps.end());
        it->second.taps = taps;
    }
    for (const std::string& r : s.roots) everRoots_.insert(r);
    std::vector<Input>& known = inputs_[s.key];
    for (const Input& in : InputsOf(s)) {
        if (std::find(known.begin(), known.end(), in) == known.end()) known.push_back(in);
    }
    if (!s.settled && !IsRun(s) && s.taps.empty()) Fault("dead end: " + s.key + " (nothing to press)");
    if (options_.onScreen) options_.onScreen(game_.engine(), s);
}

bool Crawler::Step(const Input& input) {
    // A copy, because current_ is overwritten before the comparison below.
    const Screen before = current_;
    // Throws away older lines, so that the problems read after the input belong to it.
    game_.NewProblems();
    std::string why;
    ++report_.inputs;
    if (input.kind == Input::Kind::run) ++report_.runs;
    // Marked as tried before it is made, so an input that fails is not chosen again and the crawl
    // always moves on. It counts toward the input limit as well.
    tried_[before.key].insert(input.Name());
    if (!game_.Make(input, why)) {
        // Seen at this screen before, not now: another visit shows other controls.
        current_ = game_.Settle(0.5);
        Visit(current_);
        return false;
    }
    current_ = game_.Settle();
    const std::vector<std::string> problems = game_.NewProblems();
    for (const std::string& line : problems) {
        if (StartsWith(line, "error: "))
            Fault("error logged after " + input.Name() + " at " + before.key + ": " + line);
    }
    // All four signs are needed: a tap, a logged problem, the same key and the same controls. A
    // button that changes nothing but logs nothing is not reported.
    if (input.kind == Input::Kind::tap && !problems.empty() && current_.key == before.key &&
        current_.taps == before.taps) {
        Fault("dead button: " + input.target + " at " + before.key +
              " changes nothing and logs: " + problems.back());
    }
    // If the same input led elsewhere earlier, the latest result replaces it, so planning uses the
    // newest knowledge.
    report_.edges[before.key][input.Name()] = current_.key;
    Visit(current_);
    return true;
}

// The start itself is tested too, so an empty path means that it already matches, while nullopt
// means no way is known.
std::optional<std::vector<std::pair<Input, std::string>>> Crawler::PathTo(
    const std::string& from, const std::function<bool(const std::string&)>& goal) const {
    // Breadth first over the inputs seen to lead somewhere.
    std::map<std::string, std::pair<std::string, std::string>> cameFrom;  // key -> (previous, input)
    std::deque<std::string> queue{from};
    // This map also marks the screens already seen, so loops in the graph end. Because the queue
    // works in order of distance, the first entry for a screen lies on a shortest way.
    cameFrom[from] = {"", ""};
    while (!queue.empty()) {
        const std::string at = queue.front();
        queue.pop_front();
        if (goal(at)) {
            std::vector<std::pair<Input, std::string>> path;
            // Walks back from the goal: for A to B by x and B to C by y it collects (y, C), (x,
            // B), which is then reversed. Each input is paired with the screen it should lead to,
            // and Crawl compares that with where it arrives.
            for (std::string k = at; k != from; k = cameFrom[k].first) {
                const std::string& name = cameFrom[k].second;
                const auto& known = inputs_.at(cameFrom[k].first);
                auto in = std::find_if(known.begin(), known.end(),
                                       [&](const Input& i) { return i.Name() == name; });
                if (in == known.end()) return std::nullopt;
                path.emplace_back(*in, k);
            }
            std::reverse(path.begin(), path.end());
            return path;
        }
        auto e = report_.edges.find(at);
        if (e == report_.edges.end()) continue;
        for (const auto& [input, to] : e->second) {
            if (cameFrom.count(to)) continue;
            // The run's end is not a way anywhere worth planning through: it costs a whole run.
            cameFrom[to] = {at, input};
            queue.push_back(to);
        }
    }
    return std::nullopt;
}

// Takes only the first step of a plan and then plans again, because an input may lead somewhere
// else this time. With the default of 5 steps it makes at most 15 attempts, and it gives up early
// when the input limit is reached or nothing untried is left.
bool Crawler::BackToMenu() {
    for (int attempt = 0; attempt < 3 * options_.maxStepsToMenu && !current_.menu; ++attempt) {
        if (report_.inputs >= options_.maxInputs) return false;
        auto path = PathTo(current_.key, [this](const std::string& k) {
            auto s = report_.screens.find(k);
            return s != report_.screens.end() && s->second.menu;
        });
        if (path && !path->empty()) {
            const auto& [input, expected] = path->front();
            Step(input);
            continue;
        }
        // Nothing known leads home from here: the back key, then the first untried input.
        const auto& known = inputs_[current_.key];
        const auto& tried = tried_[current_.key];
        auto next =
            std::find_if(known.begin(), known.end(), [&](const Input& i) { return !tried.count(i.Name()); });
        if (next == known.end()) return false;
        Step(*next);
    }
    return current_.menu;
}

// Works on the recorded edges alone and plays nothing, so it judges the ways the crawl has seen.
// With the default limit, a way of 5 inputs passes and one of 6 is a fault.
void Crawler::CheckDistances() {
    for (const auto& [key, screen] : report_.screens) {
        if (screen.menu) continue;
        auto path = PathTo(key, [this](const std::string& k) { return report_.screens.at(k).menu; });
        if (!path) {
            Fault("no way back to the menu from " + key);
        } else if (static_cast<int>(path->size()) > options_.maxStepsToMenu) {
            Fault("the menu is " + std::to_string(path->size()) + " inputs away from " + key);
        }
    }
}

void Crawler::CollectMissing() {
    const std::vector<std::string> all = PageRoots(game_.engine(), false);
    std::set<std::string> inScene(all.begin(), all.end());
    const PageMainGame* page = PageMainGame::Current();
    std::vector<std::string> expected;
    // Without a main page, only the roots found in the scene are compared.
    if (page) {
        const Json fields = page->type().WriteFields(*page);
        for (const char* name : kPageFields) {
            const Json value = fields.value(name, Json());
            if (!value.is_string() || value.get<std::string>().empty()) {
                report_.missing.push_back(std::string(name) + " (not in the scene)");
            } else {
                const std::string path = value.get<std::string>();
                // The roots gathered by Visit are object names, so a path such as "A/B/Box" is cut
                // to "Box" to compare with them.
                expected.push_back(path.substr(path.rfind('/') + 1));
            }
        }
    }
    for (const std::string& root : inScene) expected.push_back(root);
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    for (const std::string& root : expected) {
        if (inScene.count(root) && !everRoots_.count(root))
            report_.missing.push_back(root + " (never reached)");
    }
}

// The same fault can come up on many visits; it is listed once, in the order first found.
void Crawler::Fault(const std::string& what) {
    if (std::find(report_.faults.begin(), report_.faults.end(), what) == report_.faults.end())
        report_.faults.push_back(what);
}

CrawlReport Crawler::Crawl() {
    // Start-up lines have to be read here, because the first Step throws away everything logged
    // before its input. An expected error matches when its text occurs anywhere in the line.
    for (const std::string& line : game_.NewProblems()) {
        const bool expected =
            std::any_of(options_.expectedErrors.begin(), options_.expectedErrors.end(),
                        [&](const std::string& e) { return line.find(e) != std::string::npos; });
        if (StartsWith(line, "error: ") && !expected) Fault("error logged before the crawl: " + line);
    }
    current_ = game_.Settle();
    Visit(current_);
    while (report_.inputs < options_.maxInputs) {
        // The nearest screen with an input not tried yet, then that input.
        auto untried = [this](const std::string& k) {
            const auto& known = inputs_[k];
            const auto& tried = tried_[k];
            return std::any_of(known.begin(), known.end(), [&](const Input& i) {
                // A run counts as untried only while the run limit allows another. Without this,
                // the crawl would keep planning toward screens that have nothing but a run left.
                return !tried.count(i.Name()) &&
                       (i.kind != Input::Kind::run || report_.runs < options_.maxRuns);
            });
        };
        if (!untried(current_.key)) {
            auto path = PathTo(current_.key, untried);
            if (!path) {
                // More may be reachable from the menu, so the search starts again there. If the
                // crawl is already at the menu, or cannot get back to it, nothing more can be
                // planned and it ends.
                if (current_.menu || !BackToMenu()) break;
                continue;
            }
            bool onWay = true;
            for (const auto& [input, expected] : *path) {
                // A step that fails or arrives elsewhere makes the rest of the path useless, so
                // the loop plans anew from the present screen.
                if (!Step(input) || current_.key != expected) {
                    onWay = false;
                    break;
                }
            }
            if (!onWay) continue;
        }
        const auto& known = inputs_[current_.key];
        const auto& tried = tried_[current_.key];
        auto next = std::find_if(known.begin(), known.end(), [&](const Input& i) {
            return !tried.count(i.Name()) && (i.kind != Input::Kind::run || report_.runs < options_.maxRuns);
        });
        if (next == known.end()) continue;
        // A copy, because the visit inside Step may add to the vector that next points into.
        const Input input = *next;
        Step(input);
    }
    // Lists what the limits left over, including runs beyond maxRuns. The two checks that follow
    // need the finished graph and the full set of roots seen.
    for (const auto& [key, known] : inputs_) {
        for (const Input& i : known) {
            if (!tried_[key].count(i.Name())) report_.untried.push_back(key + ": " + i.Name());
        }
    }
    CheckDistances();
    CollectMissing();
    return report_;
}

// Screens and edges come out of ordered maps, so equal reports print the same text.
std::string CrawlReport::Describe() const {
    std::ostringstream out;
    out << screens.size() << " screens, " << inputs << " inputs, " << runs << " runs\n";
    for (const auto& [key, s] : screens) {
        out << "  " << key << "  (" << s.taps.size() << " controls)\n";
        auto e = edges.find(key);
        if (e == edges.end()) continue;
        for (const auto& [input, to] : e->second) out << "      " << input << " -> " << to << "\n";
    }
    out << "missing pages: " << (missing.empty() ? "none" : "") << "\n";
    for (const std::string& m : missing) out << "  " << m << "\n";
    if (!untried.empty()) out << "inputs left untried: " << untried.size() << "\n";
    for (const std::string& u : untried) out << "  " << u << "\n";
    for (const std::string& f : faults) out << "FAULT " << f << "\n";
    return out.str();
}

}  // namespace tb::testing
