#pragma once
// The screen crawler: the whole game in this process (splash, loading screen, game scene, wired as
// the executable wires it) on a store of its own, played only through a player's input: taps at
// the centre of buttons that the interface's hit test says a tap there would press, the back key,
// Enter, swipes, and runs left to end by a crash. It learns which screen each input leads to and
// walks the game until every input on every screen it found has been tried, going back to the menu
// between tries by input alone.
//
// A screen is what the player has in front: the game's status, whether the menu is up, and the
// pages, dialogs and full-screen adverts on screen. It is read once the game has settled after an
// input (nothing changed for a moment, and something can be pressed or a run is under way).
//
// Faults it collects (Report::faults, empty when the game has none):
//   - a dead end: a screen with nothing to press outside a run, once it has settled;
//   - a dead button: a tap that changes nothing on screen and logs a warning or an error (the
//     button of a page that is not in the scene);
//   - a screen from which the menu cannot be reached again by input within maxStepsToMenu;
//   - every error line logged;
//   - a page or dialog the main page refers to that is not in the scene, or that no input reached
//     (Report::missing).
//
// The hook `onScreen` is called on every settled screen the crawl visits, with the engine as it
// is: the place for checks of what a screen shows (the measured text layout of every label).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace tb {
class Engine;
class PreferenceStore;
}  // namespace tb

namespace tb::testing {

struct Screen {
    std::string key;                 // "menu|menu|CameraRig": status, menu layer, roots in front
    std::string status;              // the game's status: menu, play, over, …
    bool menu = false;               // the menu layer is up and its "Tap to play" can be pressed
    std::vector<std::string> roots;  // pages, dialogs and full-screen adverts on screen
    std::vector<std::string> taps;   // paths of the controls a tap at their centre presses
    bool settled = false;            // false: it was still changing when the wait ran out
};

// One of the player's inputs.
struct Input {
    enum class Kind { tap, back, enter, swipeLeft, swipeRight, swipeUp, swipeDown, run };
    Kind kind = Kind::tap;
    std::string target;  // the control's path, for a tap
    std::string Name() const;
    bool operator<(const Input& o) const { return Name() < o.Name(); }
    bool operator==(const Input& o) const { return Name() == o.Name(); }
};

// The game of one store, as the executable runs it headless, against a room server and a score
// server of its own on loopback.
class CrawledGame {
public:
    // `assets`: the assets folder (a planted copy in the dead-end test); the servers keep their
    // files in `folder`.
    CrawledGame(const std::string& folder, const std::string& assets);
    ~CrawledGame();
    CrawledGame(const CrawledGame&) = delete;
    CrawledGame& operator=(const CrawledGame&) = delete;

    // Through the splash and the loading screen to the settled menu; false with the reason.
    bool Start(std::string& why);
    Engine& engine() { return *engine_; }

    void Frames(int n);
    // The screen now, without waiting.
    Screen Read();
    // Frames until the screen has settled (or `seconds` of game time have gone by).
    Screen Settle(double seconds = 8.0);
    // Makes the input and settles; false when the input could not be made (the control is no
    // longer where a tap presses it).
    bool Make(const Input& input, std::string& why);
    // A tap at the control named `name` (object name or automation name) through the hit test.
    bool TapNamed(const std::string& name, std::string& why);
    // The warning and error lines logged since the last call (the game's log file).
    std::vector<std::string> NewProblems();

private:
    void Tap(Vec2 screenPoint);
    void Swipe(Vec2 delta);
    void Key(int key);

    struct Servers;
    std::unique_ptr<Servers> servers_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Engine> engine_;
    int nextFinger_ = 500;
    std::string logFile_;
    size_t logRead_ = 0;
};

struct CrawlOptions {
    int maxStepsToMenu = 5;
    // Inputs made in all, a bound on the crawl's time; the report says when it ran out.
    int maxInputs = 600;
    // Runs left to end by a crash: each costs a run's length of game time.
    int maxRuns = 12;
    // Controls never pressed: the quit button ends the game, which is no dead end, and the privacy
    // policy opens the browser, which a headless game has not.
    std::set<std::string> skip = {"ButQuitGame", "ButPrivacyPolicy"};
    // Inputs only from these screens' keys (empty: every screen), for reduced crawls.
    std::function<bool(const Screen&)> explore;
    std::function<void(Engine&, const Screen&)> onScreen;
    // Error lines the start-up may log for this store (a damaged one is reported as it is set aside).
    std::vector<std::string> expectedErrors;
};

struct CrawlReport {
    std::map<std::string, Screen> screens;                            // by key
    std::map<std::string, std::map<std::string, std::string>> edges;  // key -> input -> key
    std::vector<std::string> faults;
    std::vector<std::string> missing;  // pages and dialogs not in the scene or never reached
    std::vector<std::string> untried;  // inputs left when the bounds ran out
    int inputs = 0;
    int runs = 0;
    std::string Describe() const;
};

class Crawler {
public:
    Crawler(CrawledGame& game, CrawlOptions options);
    CrawlReport Crawl();

private:
    std::vector<Input> InputsOf(const Screen& s) const;
    // Shortest known way (inputs) from `from` to a screen matching `goal`; empty when none known.
    std::optional<std::vector<std::pair<Input, std::string>>> PathTo(
        const std::string& from, const std::function<bool(const std::string&)>& goal) const;
    // Makes one input from the current screen and records where it led.
    bool Step(const Input& input);
    bool BackToMenu();
    void Visit(const Screen& s);
    void CheckDistances();
    void Fault(const std::string& what);
    void CollectMissing();

    CrawledGame& game_;
    CrawlOptions options_;
    CrawlReport report_;
    Screen current_;
    std::map<std::string, std::set<std::string>> tried_;  // key -> input names
    std::map<std::string, std::vector<Input>> inputs_;    // key -> inputs seen there
    std::set<std::string> everRoots_;
};

}  // namespace tb::testing
