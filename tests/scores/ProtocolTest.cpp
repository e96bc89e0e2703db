// The six scripts over loopback on both backends: the exact answer bytes, the orderings, the
// tallies, the secret and the cache.

#include <sqlite3.h>

#include <atomic>
#include <filesystem>

#include "server/scores/Daily.h"
#include "tests/scores/ScoresFixture.h"

namespace tb::testing {
namespace {

using scores::ListKind;

// Drives a score server over real HTTP on loopback and compares its answers byte for byte. Tests
// on ScoresTest take the backend as a parameter and run once on SQLite and once on PostgreSQL; the
// limits and goals-file tests use SQLite alone. A test sets options_ first, because StartServer
// hands them to the server it builds, then sends forms through Post or Body. What the protocol
// does not show is checked in store_ or in the log file. The database is new for a test but shared
// by its requests, so later expectations build on earlier posts and their order matters.
Form Without(Form f, const std::string& key) {
    std::erase_if(f, [&](const auto& kv) { return kv.first == key; });
    return f;
}
// Replaces the value of a field the form already has. A key that is absent leaves the form
// unchanged and adds nothing, so a misspelt key would quietly send the good form.
Form With(Form f, const std::string& key, const std::string& value) {
    for (auto& kv : f)
        if (kv.first == key) kv.second = value;
    return f;
}

// One table of requests runs against one server, so the posts at its top are also the data for the
// lists further down.
TEST_P(ScoresTest, EveryScriptAnswersExactlyForGoodAndBadInput) {
    StartServer();
    // The bad posts are this form with one field changed, so an "Err" can only come from that
    // field. They keep Ann's id: had one been stored, her row in the world list below could no
    // longer be counted on to read "Ann;Null;500".
    const Form ann = ScoreForm("dev-ann", "Ann", 500, "VN");
    // The prefix is 18 bytes, so with 495 more the avatar is 513 bytes long. It is otherwise a
    // plain https address, which leaves its length as the reason for the refusal.
    const std::string longAvatar = "https://a.example/" + std::string(495, 'x');
    // An aggregate whose status defaults to 200, so a refused form is expected to answer 200 with
    // "Err", "null" or an empty body. Only the script that does not exist names another status,
    // 404.
    struct Case {
        const char* what;
        std::string script;
        Form form;
        std::string body;
        int status = 200;
    };
    // Order matters here. The accepted posts leave Ann 500, Carl 400, Bob 300 and Dan 50, and the
    // list cases expect just these rows. Bob is posted as " B\x01o;b\t " and listed as "Bob", so
    // outer blanks go as well. Dan's "vn" is found again under "VN". The goal cases compute their
    // answer with the same rule functions, seed and goals as the server, for 20270102, the day
    // that now_ starts on.
    const Case cases[] = {
        {"a good post", "PostScoreTB.php", ann, "Done"},
        {"control characters and ; are taken out of the name", "PostScoreTB.php",
         ScoreForm("dev-bob", " B\x01o;b\t ", 300, "Null"), "Done"},
        {"an https avatar", "PostScoreTB.php",
         ScoreForm("dev-carl", "Carl", 400, "de", 0, 0, 0, "https://x/c.png"), "Done"},
        {"an unknown table", "PostScoreTB.php", With(ann, "table", "useOther"), "Err"},
        {"a missing field", "PostScoreTB.php", Without(ann, "fail"), "Err"},
        {"a negative score", "PostScoreTB.php", With(ann, "score", "-5"), "Err"},
        {"a fractional score", "PostScoreTB.php", With(ann, "score", "1.5"), "Err"},
        {"an exponent", "PostScoreTB.php", With(ann, "score", "1e3"), "Err"},
        {"an empty score", "PostScoreTB.php", With(ann, "score", ""), "Err"},
        {"a score above the cap", "PostScoreTB.php", With(ann, "score", "100000001"), "Err"},
        {"a 33-character name", "PostScoreTB.php", With(ann, "name", std::string(33, 'n')), "Err"},
        {"a name that is not UTF-8", "PostScoreTB.php", With(ann, "name", "A\xC3"), "Err"},
        {"an ftp avatar", "PostScoreTB.php", With(ann, "avatar", "ftp://x/a.png"), "Err"},
        {"an avatar with ;", "PostScoreTB.php", With(ann, "avatar", "https://x/a;b"), "Err"},
        {"a 513-byte avatar", "PostScoreTB.php", With(ann, "avatar", longAvatar), "Err"},
        {"a three-letter country", "PostScoreTB.php", With(ann, "country", "VNM"), "Err"},
        {"a lowercase country, stored in capitals", "PostScoreTB.php", ScoreForm("dev-dan", "Dan", 50, "vn"),
         "Done"},
        {"a country with a digit", "PostScoreTB.php", With(ann, "country", "V1"), "Err"},
        {"101 wins in one post", "PostScoreTB.php", With(ann, "win", "101"), "Err"},
        {"a word for losses", "PostScoreTB.php", With(ann, "lose", "x"), "Err"},
        {"the id Null", "PostScoreTB.php", With(ann, "idUser", "Null"), "Err"},
        {"an id with a space", "PostScoreTB.php", With(ann, "idUser", "a b"), "Err"},
        {"a world list", "GetScoreTB.php", kWorld,
         "Ann;Null;500\nCarl;https://x/c.png;400\nBob;Null;300\nDan;Null;50"},
        {"a world list of 2", "GetScoreTB.php", With(kWorld, "limit", "2"),
         "Ann;Null;500\nCarl;https://x/c.png;400"},
        {"a world list of an unknown table", "GetScoreTB.php", With(kWorld, "table", "x"), "null"},
        {"a limit that is no number", "GetScoreTB.php", With(kWorld, "limit", "abc"), "null"},
        {"a limit of 0", "GetScoreTB.php", With(kWorld, "limit", "0"), "null"},
        {"no limit", "GetScoreTB.php", Without(kWorld, "limit"), "null"},
        {"a country list", "GetScoreCountryTB.php", CountryForm("VN"), "Ann;Null;500\nDan;Null;50"},
        {"a country list asked in small letters", "GetScoreCountryTB.php", CountryForm("de"),
         "Carl;https://x/c.png;400"},
        {"the list of players without a country", "GetScoreCountryTB.php", CountryForm("Null"),
         "Bob;Null;300"},
        {"a country with no players", "GetScoreCountryTB.php", CountryForm("FR"), ""},
        {"a bad country", "GetScoreCountryTB.php", CountryForm("F"), "null"},
        {"no country", "GetScoreCountryTB.php", kWorld, "null"},
        {"a country list of an unknown table", "GetScoreCountryTB.php", With(CountryForm("VN"), "table", "x"),
         "null"},
        {"a race list nobody has won in", "GetDataMultiplayerTB.php", kWorld, ""},
        {"a race list of an unknown table", "GetDataMultiplayerTB.php", With(kWorld, "table", "x"), "null"},
        {"the mission of the day",
         "GetMissions.php",
         {{"table", "MissionsZefa"}},
         scores::RuleMission(20270102, options_.dailySeed, options_.goals)},
        {"the challenge of the day",
         "GetChallenge.php",
         {{"table", "ChallengeZefa"}},
         scores::RuleChallenge(20270102, options_.dailySeed, options_.goals)},
        {"missions asked with the challenge table", "GetMissions.php", {{"table", "ChallengeZefa"}}, ""},
        {"a challenge asked with no table", "GetChallenge.php", {}, ""},
        {"a script that does not exist", "GetScoreFriends.php", kWorld, "", 404},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message; without it, a failure would show only the two
        // bodies. The checks are EXPECT, so one bad case does not hide those after it.
        SCOPED_TRACE(c.what);
        Answer a = Post(c.script, c.form);
        EXPECT_EQ(a.body, c.body);
        EXPECT_EQ(a.status, c.status);
    }
    // The client sees only "Err", so the reason for a refusal has to be looked up in the log,
    // where the offending value is quoted.
    std::string log = ServerLog();
    EXPECT_NE(log.find("unknown table 'useOther'"), std::string::npos) << log;
    EXPECT_NE(log.find("score must be a whole number from 0 to 100000000, not '-5'"), std::string::npos)
        << log;
}

// Posts are made one after another because ties are settled by who reached the value first. Scores
// keep the best, while wins, losses and fails add up over the posts.
TEST_P(ScoresTest, ListsOrderByBestThenFirstReachAndAddTheTallies) {
    StartServer();
    // A failed ASSERT returns from this lambda only, not from the test, so the posts after it
    // still run.
    auto post = [&](const Form& f) { ASSERT_EQ(Body("PostScoreTB.php", f), "Done"); };
    post(ScoreForm("id-p1", "P1", 100, "VN", 2, 0, 0));
    post(ScoreForm("id-p2", "P2", 200, "DE", 3, 1, 0));
    post(ScoreForm("id-p3", "P3", 100, "VN"));
    post(ScoreForm("id-p1", "P1", 100, "VN", 1, 3, 1));  // the same best again: not reached anew
    post(ScoreForm("id-p3", "Cee", 50, "VN"));           // lower: renamed, best kept
    post(ScoreForm("id-p4", "P4", 100, "Null"));
    // P1, P3 and P4 all stand at 100 and keep the order in which they first got there. Had P1's
    // repeated 100 counted as a new reach, P1 would have dropped behind Cee.
    EXPECT_EQ(Body("GetScoreTB.php", kWorld), "P2;Null;200\nP1;Null;100\nCee;Null;100\nP4;Null;100");
    EXPECT_EQ(Body("GetScoreCountryTB.php", CountryForm("VN")), "P1;Null;100\nCee;Null;100");
    // P2 reached 3 wins before P1 did.
    EXPECT_EQ(Body("GetDataMultiplayerTB.php", kWorld), "P2;Null;3\nP1;Null;3");

    post(ScoreForm("id-p1", "P1", 200, "VN"));      // ties P2, reached later
    // A score equal to the best leaves Cee's place ahead of P4 as it was, but the country follows
    // the latest post: Cee leaves the VN list and joins DE with its old best of 100.
    post(ScoreForm("id-p3", "Cee", 100, "DE", 1));  // moves country, one win
    EXPECT_EQ(Body("GetScoreTB.php", kWorld), "P2;Null;200\nP1;Null;200\nCee;Null;100\nP4;Null;100");
    EXPECT_EQ(Body("GetScoreCountryTB.php", CountryForm("VN")), "P1;Null;200");
    EXPECT_EQ(Body("GetScoreCountryTB.php", CountryForm("DE")), "P2;Null;200\nCee;Null;100");
    EXPECT_EQ(Body("GetDataMultiplayerTB.php", kWorld), "P2;Null;3\nP1;Null;3\nCee;Null;1");

    // The race list shows wins only, so losses and fails are read from the store itself.
    auto list = store_->List(10);
    ASSERT_EQ(list.size(), 4u);
    // Looked up by id, so the check does not depend on the order in which List returns its rows.
    auto p1 = std::find_if(list.begin(), list.end(), [](const auto& r) { return r.idUser == "id-p1"; });
    ASSERT_NE(p1, list.end());
    // P1 posted three times: wins 2 + 1 + 0 = 3, losses 0 + 3 + 0 = 3, fails 0 + 1 + 0 = 1.
    EXPECT_EQ(p1->wins, 3);
    EXPECT_EQ(p1->losses, 3);
    EXPECT_EQ(p1->fails, 1);

    // Many players: the limit holds, the rows carry no ids and end without a separator.
    for (int i = 0; i < 40; ++i)
        post(ScoreForm("id-many-" + std::to_string(i), "M" + std::to_string(i), 1000 + i, "FR"));
    std::string top = Body("GetScoreTB.php", kWorld);
    // With a limit of 30 there are 30 rows and 29 separators between them. The best of the new
    // players is M39 with 1000 + 39.
    EXPECT_EQ(std::count(top.begin(), top.end(), '\n'), 29);
    EXPECT_EQ(top.substr(0, 13), "M39;Null;1039");
    EXPECT_NE(top.back(), '\n');
    std::string capped = Body("GetScoreTB.php", With(kWorld, "limit", "500"));
    // A limit of 500 is answered, not refused. There are 4 + 40 = 44 players, fewer than asked
    // for, so the whole list comes back with 43 separators.
    EXPECT_EQ(std::count(capped.begin(), capped.end(), '\n'), 43);
    // The ids in this test start with "id-" and the names do not, so one search finds a leaked id.
    // The forms go to scripts they were not made for as well: a world form sent to the country
    // script gets an error answer, which must not show an id either.
    for (const auto& f : {kWorld, CountryForm("FR"), CountryForm("VN")}) {
        for (const char* script : {"GetScoreTB.php", "GetScoreCountryTB.php", "GetDataMultiplayerTB.php"}) {
            std::string body = Body(script, f);
            EXPECT_EQ(body.find("id-"), std::string::npos) << script << ": " << body;
            EXPECT_EQ(body.find('\r'), std::string::npos);
        }
    }
}

// Two ids take the two ways to a secret: dev-1 sends one with its first post, old-2 only with its
// third. Once an id has a secret, a post without it or with another one is refused.
TEST_P(ScoresTest, ASecretIsTrustedOnFirstUseAndATamperedPostIsRefused) {
    StartServer();
    const std::string secret = "s3cret-of-the-install-0123456789";
    EXPECT_EQ(Body("PostScoreTB.php", WithSecret(ScoreForm("dev-1", "Real", 300, "VN"), secret)), "Done");
    EXPECT_EQ(Body("PostScoreTB.php", WithSecret(ScoreForm("dev-1", "Fake", 9000, "VN"), "another-secret")),
              "Err");
    // A post with no secret at all is refused too, and it carries 50 wins besides the high score,
    // so leaving the field out is no way round the check.
    EXPECT_EQ(Body("PostScoreTB.php", ScoreForm("dev-1", "Fake", 9000, "VN", 50)), "Err");
    EXPECT_EQ(Body("PostScoreTB.php", WithSecret(ScoreForm("dev-1", "Fake", 9000, "VN"), "short")), "Err");
    // Still 300 and still "Real": the three refused posts changed neither the score nor the name.
    EXPECT_EQ(Body("GetScoreTB.php", kWorld), "Real;Null;300");
    EXPECT_EQ(Body("PostScoreTB.php", WithSecret(ScoreForm("dev-1", "Real", 350, "VN"), secret)), "Done");

    // An id that never sent a secret stays open to old clients, until its first secret.
    EXPECT_EQ(Body("PostScoreTB.php", ScoreForm("old-2", "Old", 100, "DE")), "Done");
    EXPECT_EQ(Body("PostScoreTB.php", ScoreForm("old-2", "Old", 120, "DE")), "Done");
    EXPECT_EQ(Body("PostScoreTB.php", WithSecret(ScoreForm("old-2", "Old", 130, "DE"), "now-with-a-secret")),
              "Done");
    EXPECT_EQ(Body("PostScoreTB.php", ScoreForm("old-2", "Old", 140, "DE")), "Err");
    // The 130 was sent together with the first secret and counts. The 140 came after it without
    // one and does not.
    EXPECT_EQ(Body("GetScoreTB.php", kWorld), "Real;Null;350\nOld;Null;130");

    // old-2 is included: its secret was taken up by a post to a row that already existed.
    for (const auto& p : store_->List(10)) EXPECT_TRUE(p.hasSecret) << p.idUser;
    std::string log = ServerLog();
    // The client gets the same "Err" in both cases; only the log tells a wrong secret from a
    // missing one.
    EXPECT_NE(log.find("'dev-1' has another secret"), std::string::npos) << log;
    EXPECT_NE(log.find("'dev-1' has a secret and the post sent none"), std::string::npos) << log;
    EXPECT_EQ(log.find(secret), std::string::npos);
    // Only the hash is stored.
    StopServer();
    // StopServer has closed the store by now, so the files can be read as they were left. The
    // folder is searched whole, which covers the log and whatever SQLite put beside its database.
    // PostgreSQL keeps its data in the cluster's own folder, so dir_ would prove nothing for it.
    if (GetParam() == "sqlite") {
        for (const auto& f : std::filesystem::directory_iterator(dir_.str()))
            EXPECT_EQ(ReadFile(f.path().string()).find(secret), std::string::npos) << f.path();
    }
}

// Counts the reads that reach the database.
class CountingStore : public scores::Store {
public:
    // Wraps a store without owning it. Only the three list reads are counted; the other calls are
    // passed straight on, so a post does not disturb the numbers.
    explicit CountingStore(Store& real) : real_(real) {}
    scores::PostOutcome Post(const scores::PlayerPost& p) override { return real_.Post(p); }
    std::vector<scores::RankRow> TopWorld(int limit) override {
        // Counted before the call is passed on, so a read that throws is counted too.
        ++reads;
        return real_.TopWorld(limit);
    }
    std::vector<scores::RankRow> TopCountry(const std::string& c, int limit) override {
        ++reads;
        return real_.TopCountry(c, limit);
    }
    std::vector<scores::RankRow> TopRace(int limit) override {
        ++reads;
        return real_.TopRace(limit);
    }
    std::vector<scores::PlayerRecord> List(int limit) override { return real_.List(limit); }
    bool Delete(const std::string& id) override { return real_.Delete(id); }
    bool Reset(const std::string& id) override { return real_.Reset(id); }
    int64_t Count() override { return real_.Count(); }
    int SchemaVersion() override { return real_.SchemaVersion(); }
    void Seed(int64_t count, uint64_t seed) override { real_.Seed(count, seed); }
    // Atomic because the server's threads add to it while the test's thread reads it.
    std::atomic<int> reads{0};

private:
    Store& real_;
};

// Compares the number of database reads after each step. A list answered from the cache leaves the
// count as it was, and a list dropped by a post adds one when it is next asked for, not at the
// post itself.
TEST_P(ScoresTest, TopListsComeFromTheCacheUntilAPostChangesThem) {
    // A minute is far longer than the test should take, so a fresh read further down is owed to a
    // post and not to an entry growing old.
    options_.cacheMs = 60000;
    // Held outside the lambda so that the wrapper lives on after StartServer returns and its
    // counter can be read here.
    std::unique_ptr<CountingStore> counting;
    StartServer([&](scores::Store& real) -> scores::Store& {
        counting = std::make_unique<CountingStore>(real);
        return *counting;
    });
    auto post = [&](const Form& f) { ASSERT_EQ(Body("PostScoreTB.php", f), "Done"); };
    // Thirty players fill lists with a limit of 30 to the last row. They score 100 to 129 with one
    // win each, all in VN, so the world and VN lists have 100 as their lowest entry.
    for (int i = 0; i < 30; ++i)
        post(ScoreForm("p" + std::to_string(i), "N" + std::to_string(i), 100 + i, "VN", 1));
    std::string first = Body("GetScoreTB.php", kWorld);
    Body("GetScoreCountryTB.php", CountryForm("VN"));
    Body("GetDataMultiplayerTB.php", kWorld);
    // One read for each of the three lists, none of which had been asked for before.
    EXPECT_EQ(counting->reads, 3);
    EXPECT_EQ(Body("GetScoreTB.php", kWorld), first);
    EXPECT_EQ(counting->reads, 3);

    // Too low to enter any full list, no win: every list stays cached.
    post(ScoreForm("low", "Low", 5, "VN"));
    EXPECT_EQ(Body("GetScoreTB.php", kWorld), first);
    Body("GetScoreCountryTB.php", CountryForm("VN"));
    Body("GetDataMultiplayerTB.php", kWorld);
    EXPECT_EQ(counting->reads, 3);

    // A listed player renamed with a lower score: every list that shows it is read again.
    post(ScoreForm("p29", "Renamed", 1, "VN"));
    // The best of 129 stays although the post says 1; only the name changes. That alone has to
    // drop the lists showing p29, or they would go on giving the old name.
    EXPECT_EQ(Body("GetScoreTB.php", kWorld).substr(0, 16), "Renamed;Null;129");
    EXPECT_NE(Body("GetDataMultiplayerTB.php", kWorld).find("Renamed;Null;1"), std::string::npos);
    // Two more than 3: the world list and the race list. The VN list shows p29 as well, but it has
    // not been asked for since the rename.
    EXPECT_EQ(counting->reads, 5);

    // A new best in another country: the world list and that country's change, VN's does not.
    post(ScoreForm("top", "Top", 5000, "DE"));
    EXPECT_EQ(Body("GetScoreTB.php", kWorld).substr(0, 13), "Top;Null;5000");
    EXPECT_EQ(Body("GetScoreCountryTB.php", CountryForm("DE")), "Top;Null;5000");
    Body("GetScoreCountryTB.php", CountryForm("VN"));
    // Three more than 5: the world list, the DE list for the first time, and the VN list. The VN
    // read is owed to the rename of p29 above, not to the new player in DE.
    EXPECT_EQ(counting->reads, 8);

    // Enough wins to enter the race list.
    post(ScoreForm("racer", "Racer", 1, "DE", 5));
    EXPECT_EQ(Body("GetDataMultiplayerTB.php", kWorld).substr(0, 12), "Racer;Null;5");
    // Only the race list is asked for here, which makes 8 + 1. Racer's 5 wins beat the single wins
    // that filled the list.
    EXPECT_EQ(counting->reads, 9);
}

// The second StartServer opens the same db_, which SetUp chose once for the test, so what it
// answers must have come from the database.
TEST_P(ScoresTest, TheSchemaIsVersionedAndKeptAcrossRestarts) {
    StartServer();
    EXPECT_EQ(Body("PostScoreTB.php", ScoreForm("keep", "Kept", 77, "VN", 2)), "Done");
    EXPECT_EQ(store_->SchemaVersion(), scores::kSchemaVersion);
    StopServer();
    StartServer();
    EXPECT_EQ(store_->SchemaVersion(), scores::kSchemaVersion);
    EXPECT_EQ(Body("GetScoreTB.php", kWorld), "Kept;Null;77");
    EXPECT_EQ(Body("GetDataMultiplayerTB.php", kWorld), "Kept;Null;2");
    // A database from a newer server is refused, not changed.
    StopServer();
    if (GetParam() == "sqlite") {
        // Opens and closes the store once more at the current version, so that no store holds the
        // database while its version is changed by hand.
        auto s = scores::Store::Open(db_, 1);
        s.reset();
        // Drops the seven characters of "sqlite:", since sqlite3_open wants the bare path.
        std::string path = db_.substr(7);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    } else {
        pqxx::connection c(db_);
        // A nontransaction has no commit: the UPDATE takes effect as soon as it is run.
        pqxx::nontransaction t(c);
        t.exec("UPDATE schema_version SET version = 99");
    }
    // Caught by hand instead of with EXPECT_THROW, because the message is checked too. An
    // exception of another type is not caught here and fails the test.
    try {
        scores::Store::Open(db_, 1);
        ADD_FAILURE() << "a newer schema was opened";
    } catch (const scores::StoreError& e) {
        // The 1 is written out in the expected text and not taken from kSchemaVersion, so raising
        // the schema version means changing this line as well.
        EXPECT_NE(std::string(e.what()).find("schema version 99, newer than this server's 1"),
                  std::string::npos)
            << e.what();
    }
}

// Calls the store directly while the server runs on it. Reset keeps the row and empties it; Delete
// takes the row away.
TEST_P(ScoresTest, TheAdminCommandsListDeleteAndReset) {
    StartServer();
    ASSERT_EQ(Body("PostScoreTB.php", WithSecret(ScoreForm("a-1", "A", 10, "VN", 1), "secret-of-a-1")),
              "Done");
    ASSERT_EQ(Body("PostScoreTB.php", ScoreForm("b-2", "B", 20, "DE")), "Done");
    EXPECT_EQ(store_->Count(), 2);
    EXPECT_TRUE(store_->Reset("a-1"));
    EXPECT_TRUE(store_->Delete("b-2"));
    // The result tells whether the id was there, so a second delete and a reset of an unknown id
    // give false.
    EXPECT_FALSE(store_->Delete("b-2"));
    EXPECT_FALSE(store_->Reset("nobody"));
    auto list = store_->List(10);
    // An ASSERT, because list[0] below must not be read from an empty list. The one row left is
    // a-1: it was reset, while b-2 was deleted.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].score, 0);
    EXPECT_EQ(list[0].wins, 0);
    EXPECT_FALSE(list[0].hasSecret);
    // A reset id takes a new install's secret.
    EXPECT_EQ(Body("PostScoreTB.php", WithSecret(ScoreForm("a-1", "A", 5, "VN"), "the-new-install")), "Done");
}

// The string picks the backend in ScoresBase, is compared in the tests that touch the database
// directly, and becomes the last part of the test's name through BackendName.
INSTANTIATE_TEST_SUITE_P(Backends, ScoresTest, ::testing::Values("sqlite", "postgresql"), BackendName);

// Derives from ScoresBase and not ScoresTest, so its tests are plain TEST_F, run once and need no
// PostgreSQL.
class LimitsTest : public ScoresBase {};

// A refusal for too many requests has status 429 but keeps the script's own failure body: "Err"
// for a post, "null" for a list, nothing for a mission.
TEST_F(LimitsTest, AClientOverItsRatesIsAnsweredAsAFailedRequest) {
    // The fixture turns the limits off with 0. At 0.001 per second a used request comes back after
    // 1000 seconds, and a post far later still, so during the test a client has only its bursts.
    options_.requestsPerSecond = 0.001;
    options_.requestBurst = 3;
    options_.postsPerMinute = 0.001;
    options_.postBurst = 2;
    StartServer();
    EXPECT_EQ(Body("PostScoreTB.php", ScoreForm("r1", "R", 1, "VN")), "Done");
    EXPECT_EQ(Body("PostScoreTB.php", ScoreForm("r1", "R", 2, "VN")), "Done");
    Answer post = Post("PostScoreTB.php", ScoreForm("r1", "R", 3, "VN"));
    EXPECT_EQ(post.status, 429);
    EXPECT_EQ(post.body, "Err");
    // The burst of 3 requests goes to the two accepted posts and this list. The refused third post
    // must not have used one up, or this list would be refused already.
    EXPECT_EQ(Body("GetScoreTB.php", kWorld), "R;Null;2");
    Answer list = Post("GetScoreTB.php", kWorld);
    EXPECT_EQ(list.status, 429);
    EXPECT_EQ(list.body, "null");
    Answer goal = Post("GetMissions.php", {{"table", "MissionsZefa"}});
    EXPECT_EQ(goal.status, 429);
    EXPECT_EQ(goal.body, "");
    EXPECT_NE(ServerLog().find("too many posts from this address"), std::string::npos);
}

TEST_F(LimitsTest, ABodyOverTheCapIsRefused) {
    options_.maxBody = 1024;
    StartServer();
    // The avatar alone is 2000 bytes, so the form is over 1024 whatever the other fields add.
    Answer a =
        Post("PostScoreTB.php", With(ScoreForm("big", "B", 1, "VN"), "avatar", std::string(2000, 'a')));
    EXPECT_EQ(a.status, 413);
    // Asked of the store itself: no player was stored from the part of the form that fits.
    EXPECT_EQ(store_->Count(), 0);
}

class GoalsFileTest : public ScoresBase {};

// A goal comes from the line for its day, else from the default line of its kind, else from the
// built-in rule. The steps pass through these cases by moving the clock and rewriting the file.
TEST_F(GoalsFileTest, TheAdminFileOverridesTheRuleAndIsReadAgainWhenItChanges) {
    std::string file = dir_ / "goals.txt";
    options_.goalsFile = file;
    {
        // The braces end the stream's life, which writes the text out and closes the file before
        // the server can read it.
        std::ofstream out(file);
        out << "# the summer event\n"
               "2027-01-02 mission 20270102;event;1;12;1;3\n"
               "default challenge 0;event;BOLT;2;1,3\n"
               "2027-01-02 mission 1;2;3\n"
               "2027-01-03 challenge 1;2;B U S;0;1,2\n";
    }
    const Form mission = {{"table", "MissionsZefa"}};
    const Form challenge = {{"table", "ChallengeZefa"}};
    StartServer();
    // The fourth line of the file is for the same day and is broken, yet the good second line
    // still answers.
    EXPECT_EQ(Body("GetMissions.php", mission), "20270102;event;1;12;1;3");
    EXPECT_EQ(Body("GetChallenge.php", challenge), "0;event;BOLT;2;1,3");
    std::string log = ServerLog();
    EXPECT_NE(log.find("goals.txt:4: the game would refuse this mission: a mission has 6 fields, not 3"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("goals.txt:5: expected"), std::string::npos) << log;

    // The server's clock is a lambda that returns now_, so adding a day takes effect without a
    // restart.
    now_ += 86400;  // the next day has no mission in the file
    EXPECT_EQ(Body("GetMissions.php", mission),
              scores::RuleMission(20270103, options_.dailySeed, options_.goals));

    {
        std::ofstream out(file);
        out << "default mission 0;event;0;5;0;100\n";
    }
    // Two writes close together can leave the file with the same time. Moving it on by a second
    // makes sure that the change shows in the file's time.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(1));
    EXPECT_EQ(Body("GetMissions.php", mission), "0;event;0;5;0;100");
    // The new file has no challenge line and the earlier default is gone with the old text:
    // reading again replaces the old entries and does not add to them.
    EXPECT_EQ(Body("GetChallenge.php", challenge),
              scores::RuleChallenge(20270103, options_.dailySeed, options_.goals));
}

}  // namespace
}  // namespace tb::testing
