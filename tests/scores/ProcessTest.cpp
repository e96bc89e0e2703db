// The trundlebolt-scores executable: its options, a graceful stop, and no answered post lost when
// it is killed.

#include <atomic>
#include <map>
#include <regex>
#include <set>

#include "server/scores/Options.h"
#include "tests/scores/ScoresFixture.h"

namespace tb::testing {
namespace {

const std::string kServer = std::string(TB_BIN_DIR) + "/trundlebolt-scores";

// Runs the server program to its end and returns what it wrote, with the exit status in code. The
// output file is removed first, so a run never reads text left by an earlier one in the same
// directory.
std::string RunCapture(const std::vector<std::string>& args, int& code, const TempDir& dir) {
    std::string out = dir / "out.txt";
    std::filesystem::remove(out);
    std::vector<std::string> full = {kServer};
    full.insert(full.end(), args.begin(), args.end());
    code = Wait(Spawn(full, out));
    return ReadFile(out);
}

// Waits until the server answers on the port.
bool Answers(int port) {
    // Up to 400 tries with 10 ms between them, so at least 4 seconds pass before giving up. Each
    // try uses a new client, so a connection that failed while the server was starting is not
    // carried over.
    for (int i = 0; i < 400; ++i) {
        FormClient c(port);
        if (c.Post("GetScoreTB.php", kWorld).status == 200) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Checks both directions: the options named here must appear in the help, and those found in the
// help must be known to the parser.
TEST(ScoresProcessTest, HelpListsEveryOptionAndEveryListedOptionIsKnown) {
    TempDir dir;
    int code = -1;
    std::string help = RunCapture({"--help"}, code, dir);
    EXPECT_EQ(code, 0);
    std::set<std::string> listed;
    // The match is greedy and takes in hyphens, so --db-connections is listed whole and does not
    // count as --db.
    std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        listed.insert(it->str());
    for (const char* o : {"--listen",
                          "--db",
                          "--threads",
                          "--db-connections",
                          "--max-score",
                          "--rate-requests",
                          "--rate-burst",
                          "--rate-posts",
                          "--rate-post-burst",
                          "--cache-ms",
                          "--max-body",
                          "--timeout-ms",
                          "--keep-alive-ms",
                          "--goals-file",
                          "--daily-seed",
                          "--mission-kinds",
                          "--challenge-letters",
                          "--log",
                          "--admin",
                          "--help"})
        EXPECT_TRUE(listed.count(o)) << o << " is not in --help";
    for (const auto& o : listed) {
        if (o == "--help" || o == "--admin") continue;
        // One value cannot suit every option, and 300 may be refused by some. That is why only the
        // unknown option message is looked for, and other errors pass.
        const char* argv[] = {"trundlebolt-scores", o.c_str(), o == "--listen" ? "127.0.0.1:1" : "300"};
        std::string error;
        scores::ParseServerOptions(3, argv, error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << o << ": " << error;
    }

    // An option value that cannot be parsed exits with 2; a database or admin command that fails
    // afterwards exits with 1.
    std::string out = RunCapture({"--rate-posts", "many"}, code, dir);
    EXPECT_EQ(code, 2);
    EXPECT_NE(out.find("--rate-posts needs a number from 0 to 1000000000, not 'many'"), std::string::npos)
        << out;
    out = RunCapture({"--db", "mysql://x"}, code, dir);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("--db must be sqlite:PATH or postgresql://..., not 'mysql://x'"), std::string::npos)
        << out;
    out = RunCapture({"--db", "sqlite:" + (dir / "x.db"), "--admin", "delete", "nobody"}, code, dir);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("no player with id 'nobody'"), std::string::npos) << out;
}

// Runs each test against the backend named by its parameter, with a new database for every test.
// Start may be called again in one test to bring up a second server on the same data.
class ScoresProcessBackendTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { db_ = NewDatabase(GetParam(), dir_); }
    pid_t Start(int port) {
        // The kill test posts without pause and a client gives up at the first answer other than
        // Done, so both rates are given as 0 to keep a rate limit from ending it early.
        return Spawn(
            {kServer, "--listen", "127.0.0.1:" + std::to_string(port), "--db", db_, "--rate-requests", "0",
             "--rate-posts", "0", "--keep-alive-ms", "1000", "--threads", "16"},
            dir_ / "server.log");
    }
    TempDir dir_;
    std::string db_;
};

TEST_P(ScoresProcessBackendTest, SigtermStopsGracefullyAndTheAdminSeesThePosts) {
    int port = FreePort();
    pid_t pid = Start(port);
    ASSERT_TRUE(Answers(port)) << ReadFile(dir_ / "server.log");
    {
        // The inner block closes the client's connection before the signal is sent.
        FormClient c(port);
        EXPECT_EQ(c.Post("PostScoreTB.php", ScoreForm("term-1", "Tee", 42, "VN", 1)).body, "Done");
    }
    kill(pid, SIGTERM);
    // An exit status of 0 means the server ended by itself; death by the signal would be reported
    // as 128 plus its number.
    EXPECT_EQ(Wait(pid), 0);
    std::string log = ReadFile(dir_ / "server.log");
    EXPECT_NE(log.find("stopping on SIGTERM"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped"), std::string::npos) << log;

    int code = -1;
    // The admin command runs as a separate process after the server has gone, so it can only see
    // what reached the database.
    std::string list = RunCapture({"--db", db_, "--admin", "list"}, code, dir_);
    EXPECT_EQ(code, 0);
    EXPECT_NE(list.find("term-1;Tee;VN;42;1;0;0;no\n"), std::string::npos) << list;
    std::string reset = RunCapture({"--db", db_, "--admin", "reset", "term-1"}, code, dir_);
    EXPECT_EQ(code, 0) << reset;
    list = RunCapture({"--db", db_, "--admin", "list"}, code, dir_);
    // A reset keeps the player's row with id, name and country and sets the 42 and the 1 back to
    // 0.
    EXPECT_NE(list.find("term-1;Tee;VN;0;0;0;0;no\n"), std::string::npos) << list;
}

TEST_P(ScoresProcessBackendTest, EveryPostAnsweredDoneSurvivesASigkill) {
    int port = FreePort();
    pid_t pid = Start(port);
    ASSERT_TRUE(Answers(port)) << ReadFile(dir_ / "server.log");
    std::mutex mutex;
    std::map<std::string, int64_t> done;  // id -> score answered "Done"
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int t = 0; t < 4; ++t) {
        clients.emplace_back([&, t] {
            FormClient c(port);
            for (int n = 1; !stop && n < 100000; ++n) {
                // Each client goes round 50 ids of its own with a rising n, so n = 3, 53 and 103
                // all go to the same id and the last score recorded for an id is its highest.
                std::string id = "kill-" + std::to_string(t) + "-" + std::to_string(n % 50);
                // A post cut off by the kill gets no Done, so it ends the loop without being
                // recorded. Only answered posts are held against the server.
                if (c.Post("PostScoreTB.php", ScoreForm(id, "K", n, "VN", 1)).body != "Done") break;
                // The four clients share the map. The lock is taken after the answer has arrived,
                // so the posts themselves still overlap.
                std::lock_guard lock(mutex);
                done[id] = n;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Sent while the clients are still posting, and SIGKILL cannot be caught, so the server gets
    // no chance to write anything out on its way down.
    kill(pid, SIGKILL);
    EXPECT_EQ(Wait(pid), 128 + SIGKILL);
    stop = true;
    // After the joins no thread touches the map, so it is read below without the lock.
    for (auto& c : clients) c.join();
    ASSERT_GT(done.size(), 10u) << "too few posts before the kill to show anything";

    // Restarted on the same database, the server has every answered post.
    pid = Start(port);
    ASSERT_TRUE(Answers(port)) << ReadFile(dir_ / "server.log");
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid), 0);
    // Opened directly once the second server has stopped, so the comparison is with the stored
    // rows and not with a server's answer.
    auto store = scores::Store::Open(db_, 1);
    std::map<std::string, int64_t> stored;
    for (const auto& p : store->List(100000)) stored[p.idUser] = p.score;
    for (const auto& [id, score] : done) {
        // Has to come before stored[id], which would insert a missing id with score 0.
        ASSERT_TRUE(stored.count(id)) << id << " was answered Done and is gone";
        // At least and not equal: the server may have stored a later post whose answer never
        // arrived, for instance 103 where the client last saw Done for 53.
        EXPECT_GE(stored[id], score) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoresProcessBackendTest, ::testing::Values("sqlite", "postgresql"),
                         BackendName);

}  // namespace
}  // namespace tb::testing
