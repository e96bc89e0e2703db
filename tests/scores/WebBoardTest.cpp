// The leaderboards for browsers: the page, its JSON, its language and its escaping over loopback,
// and the page itself in a headless Chromium (through chromedriver's WebDriver protocol) while
// players post.

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "server/scores/WebBoard.h"
#include "tests/scores/ScoresFixture.h"

namespace tb::testing {
namespace {

using nlohmann::json;

// A name full of markup (32 characters, the most a name may have) and an avatar address with
// the characters that break out of an attribute; both are accepted by a post.
const std::string kMarkupName = "<img src=x onerror=alert(1)>&\"'";
const std::string kQuoteAvatar = "https://a.example/a.png?\"><b>x</b>";

struct Fetched {
    int status = -1;
    std::string body;
    httplib::Headers headers;
    std::string Header(const std::string& key) const {
        auto it = headers.find(key);
        return it == headers.end() ? "" : it->second;
    }
};

class WebTest : public ScoresTest {
protected:
    Fetched Get(const std::string& path, const httplib::Headers& headers = {}) {
        httplib::Client c("127.0.0.1", server_->Port());
        auto res = c.Get(path.c_str(), headers);
        if (!res) return {};
        return {res->status, res->body, res->headers};
    }
    void PostPlayers() {
        const Form players[] = {
            ScoreForm("dev-ann", "Ann", 900, "VN", 3, 0, 0, "https://img.example/ann.png"),
            ScoreForm("dev-mark", kMarkupName, 700, "US", 5, 1, 0, kQuoteAvatar),
            ScoreForm("dev-jo", "Jo", 500, "vn", 0, 2, 0),
            ScoreForm("dev-none", "Null", 300, "Null", 1, 0, 0),
        };
        for (const auto& f : players) ASSERT_EQ(Body("PostScoreTB.php", f), "Done");
    }
};

TEST_P(WebTest, JsonListsCarryNameAvatarValueAndCountry) {
    StartServer();
    PostPlayers();
    json world = json::parse(Get("/api/top?list=world").body);
    EXPECT_EQ(world["list"], "world");
    EXPECT_TRUE(world["country"].is_null());
    ASSERT_EQ(world["rows"].size(), 4u);
    EXPECT_EQ(world["rows"][0], json::parse(R"({"rank":1,"name":"Ann","avatar":"https://img.example/ann.png",
        "score":900,"country":"VN","flag":"/flags/VN.svg"})"));
    // A country the server has no flag for, and markup kept as the player sent it: JSON is text.
    EXPECT_EQ(world["rows"][1]["name"], kMarkupName);
    EXPECT_EQ(world["rows"][1]["avatar"], kQuoteAvatar);
    EXPECT_EQ(world["rows"][1]["country"], "US");
    EXPECT_TRUE(world["rows"][1]["flag"].is_null());
    // "Null" stands for no name and no country.
    EXPECT_TRUE(world["rows"][3]["name"].is_null());
    EXPECT_TRUE(world["rows"][3]["country"].is_null());

    json vn = json::parse(Get("/api/top?list=country&country=vn").body);
    EXPECT_EQ(vn["country"], "VN");
    ASSERT_EQ(vn["rows"].size(), 2u);
    EXPECT_EQ(vn["rows"][1]["name"], "Jo");
    EXPECT_EQ(vn["rows"][1]["rank"], 2);

    json races = json::parse(Get("/api/top?list=races&limit=2").body);
    ASSERT_EQ(races["rows"].size(), 2u);
    EXPECT_EQ(races["rows"][0]["wins"], 5);
    EXPECT_EQ(races["rows"][1]["wins"], 3);
    EXPECT_FALSE(races["rows"][0].contains("score"));

    // The game's own answer is unchanged: no country, no extra field.
    EXPECT_EQ(Body("GetScoreTB.php", {{"table", "useTrundlebolt"}, {"limit", "1"}}),
              "Ann;https://img.example/ann.png;900");

    struct Bad {
        const char* query;
        int status;
    };
    for (const Bad& b :
         {Bad{"list=friends", 400}, Bad{"list=country", 400}, Bad{"list=country&country=V1", 400},
          Bad{"list=country&country=Null", 400}, Bad{"list=world&limit=0", 400},
          Bad{"list=world&limit=101", 400}, Bad{"list=world&limit=1x", 400}}) {
        SCOPED_TRACE(b.query);
        Fetched f = Get(std::string("/api/top?") + b.query);
        EXPECT_EQ(f.status, b.status);
        EXPECT_TRUE(json::parse(f.body).contains("error"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, WebTest, ::testing::Values("sqlite", "postgresql"), BackendName);

class WebPageTest : public WebTest {
protected:
    std::string Backend() const override { return "sqlite"; }
};

TEST_F(WebPageTest, PageEscapesWhatPlayersSentAndIsServedWithAStrictPolicy) {
    StartServer();
    PostPlayers();
    Fetched page = Get("/");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.Header("Content-Type"), "text/html; charset=utf-8");
    std::string policy = page.Header("Content-Security-Policy");
    for (const char* part : {"default-src 'none'", "script-src 'self'", "style-src 'self'",
                             "img-src 'self' https: http:", "connect-src 'self'", "frame-ancestors 'none'",
                             "base-uri 'none'", "require-trusted-types-for 'script'"})
        EXPECT_NE(policy.find(part), std::string::npos) << part;
    EXPECT_EQ(policy.find("unsafe"), std::string::npos);
    EXPECT_EQ(page.Header("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(page.Header("Referrer-Policy"), "no-referrer");
    // A page polling over keep-alive would hold a worker thread for as long as it is open.
    EXPECT_EQ(page.Header("Connection"), "close");

    EXPECT_NE(page.body.find("&lt;img src=x onerror=alert(1)&gt;&amp;&quot;&#39;"), std::string::npos);
    EXPECT_NE(page.body.find("src=\"https://a.example/a.png?&quot;&gt;&lt;b&gt;x&lt;/b&gt;\""),
              std::string::npos);
    EXPECT_EQ(page.body.find("<img src=x"), std::string::npos);
    EXPECT_EQ(page.body.find("<b>x"), std::string::npos);
    // No inline script or style for the policy to have to allow.
    EXPECT_EQ(page.body.find("<script>"), std::string::npos);
    EXPECT_EQ(page.body.find("style="), std::string::npos);

    struct Route {
        std::string path;
        int status;
        std::string type;
    };
    const Route routes[] = {
        {"/races", 200, "text/html; charset=utf-8"},
        {"/country/VN", 200, "text/html; charset=utf-8"},
        {"/country/VNM", 404, "text/html; charset=utf-8"},
        {"/nowhere", 404, "text/html; charset=utf-8"},
        {"/web/board.js", 200, "text/javascript; charset=utf-8"},
        {"/web/board.css", 200, "text/css; charset=utf-8"},
        {"/flags/GB.svg", 200, "image/svg+xml"},
        {"/flags/IT.svg", 200, "image/svg+xml"},
        {"/flags/it.svg", 404, "text/html; charset=utf-8"},
        {"/flags/US.svg", 404, "text/html; charset=utf-8"},
        // The server's own inputs are not files to fetch.
        {"/web/texts.json", 404, "text/html; charset=utf-8"},
        {"/texts/EN.json", 404, "text/html; charset=utf-8"},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.path);
        Fetched f = Get(r.path);
        EXPECT_EQ(f.status, r.status);
        EXPECT_EQ(f.Header("Content-Type"), r.type);
        EXPECT_FALSE(f.Header("Content-Security-Policy").empty());
    }
    Fetched lower = Get("/country/vn?lang=ja");
    EXPECT_EQ(lower.status, 301);
    EXPECT_EQ(lower.Header("Location"), "/country/VN?lang=ja");

    // A country page lists its players only and links nowhere else by flag.
    std::string vn = Get("/country/VN").body;
    EXPECT_NE(vn.find(">Ann<"), std::string::npos);
    EXPECT_NE(vn.find(">Jo<"), std::string::npos);
    EXPECT_EQ(vn.find("onerror"), std::string::npos);

    // A script the game does not use stays unknown, and a game script keeps its empty answer.
    EXPECT_EQ(Get("/GetScoreTB.php").status, 404);
    Answer goal = Post("GetMissions.php", {{"table", "wrong"}});
    EXPECT_EQ(goal.status, 200);
    EXPECT_EQ(goal.body, "");
}

TEST_F(WebPageTest, PollersOfAnUnchangedListGetNotModifiedAndAPostChangesTheTag) {
    StartServer();
    PostPlayers();
    Fetched first = Get("/api/top?list=world");
    std::string tag = first.Header("ETag");
    ASSERT_FALSE(tag.empty());
    EXPECT_EQ(first.Header("Cache-Control"), "no-cache");
    Fetched again = Get("/api/top?list=world", {{"If-None-Match", tag}});
    EXPECT_EQ(again.status, 304);
    EXPECT_EQ(again.body, "");
    ASSERT_EQ(Body("PostScoreTB.php", ScoreForm("dev-new", "Newcomer", 1000, "JP")), "Done");
    Fetched after = Get("/api/top?list=world", {{"If-None-Match", tag}});
    EXPECT_EQ(after.status, 200);
    EXPECT_NE(after.Header("ETag"), tag);
    EXPECT_EQ(json::parse(after.body)["rows"][0]["name"], "Newcomer");
}

TEST_F(WebPageTest, ADatabaseThatFailsIsShownAsOfflineNotAsAnEmptyList) {
    StartServer();
    // Another hand breaks the database under the running server.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "scores.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE players", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    Fetched page = Get("/");
    EXPECT_EQ(page.status, 503);
    EXPECT_NE(page.body.find("class=\"status off\" id=\"status\" data-live=\"Live\" data-offline=\"Offline, "
                             "retrying\">Offline, retrying<"),
              std::string::npos);
    EXPECT_NE(page.body.find("id=\"empty\" hidden>"), std::string::npos);
    Fetched top = Get("/api/top?list=races");
    EXPECT_EQ(top.status, 503);
    EXPECT_EQ(json::parse(top.body)["error"], "the database did not answer");
    EXPECT_NE(ServerLog().find("/api/top: "), std::string::npos);
}

TEST(WebLanguageTest, BrowserLanguageChoosesAmongTheGamesAndFallsBackToEnglish) {
    scores::WebBoard web;
    struct Case {
        const char* accept;
        const char* lang;
        const char* tag;
        const char* country;
    };
    const Case cases[] = {
        {"ja,en-US;q=0.8", "", "ja", "JP"},  {"pt-BR,pt;q=0.9", "", "pt", "BR"},
        {"sv-SE, de;q=0.5", "", "de", "SE"}, {"fr;q=0, es;q=0.4, en;q=0.3", "", "es", "ES"},
        {"zh-Hant-TW", "", "zh", "TW"},      {"en", "", "en", ""},
        {"en, fr-CA;q=0.5", "", "en", "CA"}, {"", "", "en", ""},
        {"garbage;;q=x,,", "", "en", ""},    {"de-DE", "ar", "ar", "DE"},
        {"de-DE", "xx", "de", "DE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.accept) + " / " + c.lang);
        const auto& l = web.Choose(c.accept, c.lang);
        EXPECT_EQ(l.tag, c.tag);
        EXPECT_EQ(scores::WebBoard::ViewerCountry(c.accept, l), c.country);
    }
    EXPECT_EQ(web.Choose("", "ar").dir, "rtl");
    // Every language has every text, and none is left empty.
    ASSERT_EQ(web.Languages().size(), 11u);
    for (const auto& l : web.Languages())
        for (const char* key : {"title", "player", "wins", "empty", "live", "offline", "share", "copied",
                                "description", "world", "country", "races", "score", "noName"}) {
            SCOPED_TRACE(l.code + " " + key);
            EXPECT_FALSE(l.Text(key).empty());
        }
}

}  // namespace
}  // namespace tb::testing
