#pragma once
// The game scene as it ships, with the resources of the loading screen and the game wired as it
// ships, for the mission and challenge dialogs and their counting in runs; and a real score server
// on loopback, in this process, whose goals of the day come from a goals file the test writes.

#include <atomic>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "missions/GoalDialog.h"
#include "platform/ui/UISystem.h"
#include "run/ItemInformation.h"
#include "server/scores/HttpServer.h"
#include "server/scores/Store.h"
#include "state/ListMissionsClass.h"
#include "tests/dialogs/DialogsFixture.h"

namespace tb::testing {

class GoalServer {
public:
    explicit GoalServer(const TempDir& dir) : dir_(dir) {}
    ~GoalServer() { Stop(); }

    // `goals`: the lines of the goals file ("default mission a;b;2;3;0;250").
    void Start(const std::string& goals) {
        std::ofstream(dir_ / "goals.txt", std::ios::trunc) << goals;
        options_.host = "127.0.0.1";
        options_.port = 0;
        options_.requestsPerSecond = 0;
        options_.postsPerMinute = 0;
        options_.threads = 2;
        options_.keepAliveMs = 200;
        options_.goalsFile = dir_ / "goals.txt";
        store_ = scores::Store::Open("sqlite:" + (dir_ / "scores.db"), 2);
        ASSERT_TRUE(store_);
        log_ = std::make_unique<scores::Log>(dir_ / "server.log");
        server_ =
            std::make_unique<scores::ScoreServer>(options_, *store_, *log_, [this] { return now.load(); });
        ASSERT_TRUE(server_->Bind());
        thread_ = std::thread([this] { server_->Run(); });
        while (!server_->Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        if (server_) server_->Stop();
        if (thread_.joinable()) thread_.join();
        server_.reset();
        store_.reset();
    }
    std::string Address(const std::string& script) const {
        return "http://127.0.0.1:" + std::to_string(server_->Port()) + "/" + script;
    }

    std::atomic<std::time_t> now{1798848000};  // 2027-01-02 00:00 UTC

private:
    const TempDir& dir_;
    scores::ServerOptions options_;
    std::unique_ptr<scores::Store> store_;
    std::unique_ptr<scores::Log> log_;
    std::unique_ptr<scores::ScoreServer> server_;
    std::thread thread_;
};

class GoalsTest : public DialogsTest {
protected:
    GoalsTest() {
        // The game as it is wired when it ships: the goals count through the hero's and the page's hooks.
        Modules::hooks() = installedHooks;
        HeroController::hooks() = installedHeroHooks;
        PageMainGame::hooks() = installedPageHooks;
        NoServer();
    }

    // Nothing listens at these addresses: a fetch fails at once.
    void NoServer() {
        Modules::linkGetMissions = "http://127.0.0.1:9/GetMissions.php";
        Modules::linkGetChallenge = "http://127.0.0.1:9/GetChallenge.php";
    }
    void UseServer(const std::string& goals) {
        server.Start(goals);
        Modules::linkGetMissions = server.Address("GetMissions.php");
        Modules::linkGetChallenge = server.Address("GetChallenge.php");
    }

    // The game scene with the loading screen's resources, the saved goals already in the model.
    void LoadGame() {
        LoadShippedResources(engine);
        if (HasFatalFailure()) return;
        LoadWithDialogs();
        if (HasFatalFailure()) return;
        Modules::gameGuide = "NO";
        missions = camera->GetComponent<MissionsController>();
        challenge = camera->GetComponent<ChallengeController>();
        ASSERT_TRUE(missions && challenge);
    }

    // An item of the track template placed on the hero, as its chunk would place it, and run into.
    void PickUp(const char* track) {
        const GameObject* original = engine.Template(track);
        ASSERT_NE(original, nullptr) << track;
        GameObject* item = engine.Instantiate(*original);
        ASSERT_NE(item, nullptr);
        item->transform().SetPosition(Hero()->transform().position());
        item->GetComponent<ItemInformation>()->CallStart();
        ASSERT_TRUE(item->activeSelf()) << track << " hid itself on placement";
        Steps(3);
        EXPECT_FALSE(item->activeSelf()) << track << " was not picked up";
    }
    GameObject* PlaceLetter() {
        GameObject* item = engine.Instantiate(*engine.Template("track/Letter"));
        item->transform().SetPosition(Hero()->transform().position() + Vec3{0, 0, 40});
        item->GetComponent<ItemInformation>()->CallStart();
        return item;
    }
    void RunInto(GameObject* item) {
        item->transform().SetPosition(Hero()->transform().position());
        Steps(3);
        EXPECT_FALSE(item->activeSelf()) << "the letter was not picked up";
    }

    // Frames, each also giving the server's thread a moment, until `done` or 12 s of game time.
    template <class F>
    bool FetchUntil(F done) {
        for (int i = 0; i < 720; ++i) {
            if (done()) return true;
            engine.Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Long enough, in game and in real time, for any answer of a server on loopback to arrive.
    void Settle() {
        for (int i = 0; i < 120; ++i) {
            engine.Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    static std::string TextOf(const Handle<Text>& text) { return text ? text->text : "<none>"; }
    static bool TextShown(const Handle<Text>& text) {
        return text && text->gameObject()->activeInHierarchy();
    }
    static std::string Label(const GameObject* panel, const char* name) {
        GameObject* o = Modules::GetChildObject(panel, name);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    void OpenDialog(const char* button) {
        ASSERT_TRUE(Click(button)) << button;
        Frames(30);
    }

    GoalServer server{dir};
    MissionsController* missions = nullptr;
    ChallengeController* challenge = nullptr;
};

}  // namespace tb::testing
