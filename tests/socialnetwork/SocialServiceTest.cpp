// The social service on loopback: its own rules over HTTP, and the game's login → friends
// leaderboard path against it with two players who become friends by code.

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "platform/social/ServiceSocialNetwork.h"
#include "platform/web/PictureDecoder.h"
#include "platform/web/WebSystem.h"
#include "server/social/SocialServer.h"
#include "social/MessageInviteFB.h"
#include "social/MessageLoginSocial.h"
#include "tests/socialnetwork/SocialNetworkFixture.h"

namespace tb::testing {
namespace {

constexpr const char* kApp = "480316";
constexpr const char* kClientToken = "test-client-token-0123";

class SocialServiceOnLoopback {
public:
    explicit SocialServiceOnLoopback(const std::string& folder) : store_("sqlite:" + folder + "/social.db") {
        options_.port = 0;
        options_.appId = kApp;
        options_.clientToken = kClientToken;
        server_ = std::make_unique<social::SocialServer>(options_, store_);
        EXPECT_TRUE(server_->Bind());
        thread_ = std::thread([this] { server_->Run(); });
        // Answers once it listens.
        for (int i = 0; i < 500 && !Client().Get("/me"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~SocialServiceOnLoopback() {
        server_->Stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(server_->Port()); }
    httplib::Client Client() const { return httplib::Client("127.0.0.1", server_->Port()); }
    httplib::Result Post(const std::string& path, httplib::Params params) {
        return Client().Post(path, params);
    }
    httplib::Result Get(const std::string& path) { return Client().Get(path); }
    social::SocialStore& store() { return store_; }

private:
    social::SocialOptions options_;
    social::SocialStore store_;
    std::unique_ptr<social::SocialServer> server_;
    std::thread thread_;
};

Json Body(const httplib::Result& r) { return r ? Json::parse(r->body, nullptr, false) : Json(); }

class SocialServiceTest : public ::testing::Test {
protected:
    TempDir dir;
    SocialServiceOnLoopback service{dir.str()};

    Json Account(const std::string& name, const std::string& picture = "") {
        return Body(service.Post(
            "/accounts",
            {{"app_id", kApp}, {"client_token", kClientToken}, {"name", name}, {"picture", picture}}));
    }
    static std::string Q(const Json& account) {
        return "app_id=" + std::string(kApp) + "&access_token=" + account["access_token"].get<std::string>();
    }
};

TEST_F(SocialServiceTest, AccountsTokensAndWhatOthersMayRead) {
    const Json tess = Account("Tess Ward");
    ASSERT_TRUE(tess.contains("access_token")) << tess.dump();
    const std::string token = tess["access_token"];
    EXPECT_EQ(tess["code"].get<std::string>().size(), 6u);
    EXPECT_TRUE(IsGraphId(tess["id"].get<std::string>()));

    // Only a hash of the token is kept: the raw token is nowhere in the database file.
    std::ifstream file(dir / "social.db", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    std::ifstream wal(dir / "social.db-wal", std::ios::binary);
    const std::string walBytes((std::istreambuf_iterator<char>(wal)), {});
    EXPECT_EQ(bytes.find(token), std::string::npos);
    EXPECT_EQ(walBytes.find(token), std::string::npos);
    EXPECT_NE(walBytes.find(social::TokenHash(token)) == std::string::npos &&
                  bytes.find(social::TokenHash(token)) == std::string::npos,
              true);

    struct Refusal {
        const char* what;
        httplib::Result result;
        int status;
    } refusals[] = {
        {"no token", service.Get("/me?app_id=480316"), 401},
        {"a wrong token", service.Get("/me?app_id=480316&access_token=" + std::string(64, 'a')), 401},
        {"another application", service.Get("/me?app_id=1&access_token=" + token), 403},
        {"a wrong client token",
         service.Post("/accounts", {{"app_id", kApp}, {"client_token", "guess"}, {"name", "Eve"}}), 403},
        {"an empty name",
         service.Post("/accounts", {{"app_id", kApp}, {"client_token", kClientToken}, {"name", ""}}), 400},
        {"a name that would split a score row",
         service.Post("/accounts", {{"app_id", kApp}, {"client_token", kClientToken}, {"name", "a;b"}}), 400},
        {"a picture that is none",
         service.Post(
             "/accounts",
             {{"app_id", kApp}, {"client_token", kClientToken}, {"name", "Eve"}, {"picture", "GIF89a..."}}),
         400},
        {"a score that is no number",
         service.Post("/me/scores", {{"app_id", kApp}, {"access_token", token}, {"score", "1e9"}}), 400},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(r.result);
        EXPECT_EQ(r.result->status, r.status);
    }

    // A name that looks like SQL is only a name.
    const Json odd = Account("x'); DROP TABLE accounts;--");
    EXPECT_EQ(odd.contains("id"), false) << "';' is refused";
    const Json quote = Account("O'Brien \"OR 1=1");
    ASSERT_TRUE(quote.contains("id"));
    EXPECT_EQ(Body(service.Get("/me?" + Q(quote)))["name"], "O'Brien \"OR 1=1");

    // The drawn avatar is a 128 x 128 PNG, public at the picture address.
    auto picture = service.Get("/" + tess["id"].get<std::string>() + "/picture?g&width=128&height=128");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    std::string why;
    auto decoded = PictureDecoder::Decode(reinterpret_cast<const uint8_t*>(picture->body.data()),
                                          picture->body.size(), why);
    ASSERT_TRUE(decoded) << why;
    EXPECT_EQ(decoded->width, 128);
    EXPECT_EQ(decoded->height, 128);

    // A stranger's score is not theirs to read; a friend's is.
    const Json bob = Account("Bob");
    ASSERT_EQ(
        service
            .Post("/me/scores", {{"app_id", kApp}, {"access_token", bob["access_token"]}, {"score", "900"}})
            ->status,
        200);
    const std::string bobScores = "/" + bob["id"].get<std::string>() + "/scores?" + Q(tess);
    EXPECT_EQ(Body(service.Get(bobScores))["data"].size(), 0u);
    const Json invited = Body(service.Post(
        "/apprequests",
        {{"app_id", kApp}, {"access_token", token}, {"to", bob["code"].get<std::string>() + ",NOSUCH"}}));
    EXPECT_EQ(invited["to"], bob["id"]) << invited.dump();
    EXPECT_EQ(Body(service.Get(bobScores))["data"][0]["score"], 900);
    EXPECT_EQ(service.store().Count("friends"), 2) << "friends both ways";
}

// ---- The game against the service

class GameOnServiceTest : public SocialNetworkTest {
protected:
    void TearDown() override {
        for (const char* name :
             {"TRUNDLEBOLT_SOCIAL_ADDRESS", "TRUNDLEBOLT_SOCIAL_APP_ID", "TRUNDLEBOLT_SOCIAL_CLIENT_TOKEN"})
            unsetenv(name);
    }
    void SetUp() override {
        // The game finds its service as a player's would, from the settings the environment overrides.
        setenv("TRUNDLEBOLT_SOCIAL_ADDRESS", service.base().c_str(), 1);
        setenv("TRUNDLEBOLT_SOCIAL_APP_ID", kApp, 1);
        setenv("TRUNDLEBOLT_SOCIAL_CLIENT_TOKEN", kClientToken, 1);
        LoadGame();
        if (HasFatalFailure()) return;
        network = dynamic_cast<ServiceSocialNetwork*>(&SocialNetwork::Current());
        ASSERT_NE(network, nullptr);
        EXPECT_EQ(social->graphAddress, service.base());
        login = MessageLoginSocial::Current();
        ASSERT_NE(login, nullptr) << "the login dialog of the leaderboards page";
        invite = page->inviteFBBox->GetComponent<MessageInviteFB>();
        ASSERT_NE(invite, nullptr);
    }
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
    // The page's login button, the dialog filled in as the player would, the profile read.
    void LogInAs(const std::string& name) {
        ASSERT_TRUE(Modules::OpenPage(page->containAchievement.Get(), "leaderboards"));
        Frames(2);
        ASSERT_TRUE(Click("TabFriend"));
        Frames(1);
        ASSERT_TRUE(Click("ButtonLogin"));
        ASSERT_TRUE(Until([&] { return login->gameObject()->activeInHierarchy(); }));
        login->inputName->SetText(name);
        ASSERT_TRUE(Click("ButtonLoginSocial"));
        ASSERT_TRUE(Until([&] { return Modules::fbName == name.substr(0, name.find(' ')); }));
    }
    // The friends tab's rows once the page's exchange has run.
    std::vector<std::string> FriendsTab() {
        board->CallStart();
        EXPECT_TRUE(Until([&] {
            return social->panelGetInfo && social->panelGetInfo->parent() == board->parentListFriend.Get();
        }));
        return Rows(social->panelGetInfo.Get());
    }
    // A new player on the same machine: the model and the stored login gone.
    void Forget() {
        network->LogOut();
        Modules::fbID = Modules::fbName = "Null";
        Modules::bonusFacebook = "No";
        social->oldScore = 0;
        board->statusPost = true;  // the score server is not the subject here
    }

    TempDir serviceDir;
    SocialServiceOnLoopback service{serviceDir.str()};
    ServiceSocialNetwork* network = nullptr;
    MessageLoginSocial* login = nullptr;
    MessageInviteFB* invite = nullptr;
};

TEST_F(GameOnServiceTest, TwoFriendsSeeEachOtherOnTheFriendsTab) {
    // Bob plays first: logs in (bonus), his best goes to the network with the page's exchange.
    Modules::totalCoin = 200;
    Modules::totalScore = 1500;
    LogInAs("Bob Stone");
    EXPECT_EQ(Modules::totalCoin, 10200);
    ASSERT_FALSE(network->friendCode().empty());
    const std::string bobCode = network->friendCode();
    const std::string bobToken = store->GetString(ServiceSocialNetwork::kTokenKey).value_or("");
    const std::string bobId = Modules::fbID;
    EXPECT_EQ(FriendsTab(), (std::vector<std::string>{"1 Bob 1500"}));

    // Tess on the same machine: her own account, then Bob's code in the invite dialog.
    Forget();
    Modules::totalScore = 1200;
    LogInAs("Tess");
    EXPECT_NE(Modules::fbID, bobId);
    // Bob's picture is still in the model until Tess's profile answer comes in, which on a busy
    // machine is a few frames after her name.
    const std::string tessAvatar = service.base() + "/" + Modules::fbID + "/picture?g&width=128&height=128";
    ASSERT_TRUE(Until([&] { return Modules::fbLinkAvatar == tessAvatar; })) << Modules::fbLinkAvatar;
    ASSERT_TRUE(Until([&] { return Modules::fbMyAvatar.hasPicture(); })) << "the drawn avatar arrives";
    const int coins = Modules::totalCoin;
    Modules::coinMaxInvite = 5000;
    invite->StartShowMessage();
    EXPECT_EQ(invite->textCode->text, network->friendCode());
    invite->inputCodes->SetText(bobCode);
    invite->ButtonInviteClick();
    ASSERT_TRUE(Until([&] { return Modules::totalCoin == coins + 300; })) << "one friend invited pays 300";
    EXPECT_EQ(Modules::coinMaxInvite, 4700);
    EXPECT_EQ(FriendsTab(), (std::vector<std::string>{"1 Bob 1500", "2 Tess 1200"}));

    // Bob again, by his stored login: Tess is on his tab too.
    Forget();
    store->SetString(ServiceSocialNetwork::kTokenKey, bobToken);
    store->SetString(ServiceSocialNetwork::kUserKey, bobId);
    network->Init(nullptr);
    ASSERT_TRUE(network->IsLoggedIn());
    social->LoadProfile();
    ASSERT_TRUE(Until([&] { return Modules::fbName == "Bob"; }));
    Modules::totalScore = 1500;
    EXPECT_EQ(FriendsTab(), (std::vector<std::string>{"1 Bob 1500", "2 Tess 1200"}));
}

}  // namespace
}  // namespace tb::testing
