#pragma once
// The game scene as it ships (the leaderboards page from its template) against a real score server
// on loopback, started in this process over a fresh SQLite file so that a test can stop it and
// start it again on the same port. The game's score addresses point at it.

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/scores/HttpServer.h"
#include "server/scores/Store.h"
#include "social/LoadListEnemy.h"
#include "social/PageAchievement.h"
#include "social/ScoreService.h"
#include "tests/dialogs/DialogsFixture.h"

namespace tb::testing {

class ScoreServerOnLoopback {
public:
    explicit ScoreServerOnLoopback(std::string folder) : folder_(std::move(folder)) {
        options_.port = 0;
        options_.requestsPerSecond = 0;
        options_.postsPerMinute = 0;
        options_.threads = 8;
        options_.keepAliveMs = 200;
        options_.cacheMs = 0;
    }
    ~ScoreServerOnLoopback() { Stop(); }

    // The first start takes a free port; later starts take the same one.
    bool Start() {
        store_ = scores::Store::Open("sqlite:" + folder_ + "/scores.db", 4);
        if (!log_) log_ = std::make_unique<scores::Log>(folder_ + "/scores.log");
        server_ = std::make_unique<scores::ScoreServer>(options_, *store_, *log_);
        if (!server_->Bind()) return false;
        options_.port = server_->Port();
        thread_ = std::thread([this] { server_->Run(); });
        while (!server_->Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    void Stop() {
        if (server_) server_->Stop();
        if (thread_.joinable()) thread_.join();
        server_.reset();
        store_.reset();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(options_.port); }

    // A form post of the test's own, as another player's game would send it.
    std::string Post(const std::string& script,
                     const std::vector<std::pair<std::string, std::string>>& form) {
        httplib::Client client("127.0.0.1", options_.port);
        httplib::Params params;
        for (const auto& [k, v] : form) params.emplace(k, v);
        auto res = client.Post(("/" + script).c_str(), params);
        return res ? res->body : "<no answer>";
    }
    // Another player's best (and race tallies).
    std::string AddPlayer(const std::string& id, const std::string& name, int score,
                          const std::string& country, int wins = 0) {
        return Post("PostScoreTB.php", {{"table", "useTrundlebolt"},
                                        {"idUser", id},
                                        {"name", name},
                                        {"avatar", "Null"},
                                        {"score", std::to_string(score)},
                                        {"country", country},
                                        {"win", std::to_string(wins)},
                                        {"lose", "0"},
                                        {"fail", "0"}});
    }
    std::string Ranking(const std::string& script, const std::string& country = "") {
        std::vector<std::pair<std::string, std::string>> form = {{"table", "useTrundlebolt"},
                                                                 {"limit", "30"}};
        if (!country.empty()) form.emplace_back("country", country);
        return Post(script, form);
    }

private:
    std::string folder_;
    scores::ServerOptions options_;
    std::unique_ptr<scores::Store> store_;
    std::unique_ptr<scores::Log> log_;
    std::unique_ptr<scores::ScoreServer> server_;
    std::thread thread_;
};

class SocialTest : public DialogsTest {
protected:
    void SetUp() override {
        ScorePost::Reset();
        ASSERT_TRUE(server.Start());
        LoadWithDialogs();
        if (HasFatalFailure()) return;
        PointAt(server.base());
        ASSERT_TRUE(page->containAchievement);
        board = page->containAchievement->GetComponentInChildren<PageAchievement>(true);
        ASSERT_NE(board, nullptr);
        Modules::fbName = "Tess";
        SaveLoadData::SaveData("CodeCountry", "DE", true);
    }
    void TearDown() override {
        ScorePost::Reset();
        server.Stop();
    }
    static void PointAt(const std::string& base) {
        Modules::linkPost = base + "/PostScoreTB.php";
        Modules::linkGet = base + "/GetScoreTB.php";
        Modules::linkGetCountry = base + "/GetScoreCountryTB.php";
        Modules::linkGetDataMultiplayer = base + "/GetDataMultiplayerTB.php";
    }
    // Frames until `done` holds, giving the loopback server real time to answer; false after
    // `seconds` of real time.
    template <class F>
    bool Until(F done, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            engine.Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    bool Has(const GameObject* panel, const std::string& row) const {
        for (const std::string& r : Rows(panel))
            if (r == row) return true;
        return false;
    }
    static bool Shown(const Handle<GameObject>& o) { return o && o->activeInHierarchy(); }

    TempDir serverDir;
    ScoreServerOnLoopback server{serverDir.str()};
    PageAchievement* board = nullptr;
};

}  // namespace tb::testing
