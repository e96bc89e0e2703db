#pragma once
// What the score server's tests share: a real PostgreSQL in a temporary folder (one per test
// process, started on first use), a score server on loopback over either backend, and a form-posting
// client.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <pqxx/pqxx>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/scores/HttpServer.h"
#include "server/scores/Store.h"
#include "tests/prefs/TempDir.h"

extern char** environ;

namespace tb::testing {

// A port that was free a moment ago.
inline int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    close(fd);
    return ntohs(a.sin_port);
}

// Starts argv[0] with the given arguments; stdout and stderr go to `log` when it is not empty.
inline pid_t Spawn(const std::vector<std::string>& args, const std::string& log = "") {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!log.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    // The child must not inherit a blocked SIGTERM from a test thread.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return rc == 0 ? pid : -1;
}

// The exit code of a child, or 128 + the signal that ended it.
inline int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A PostgreSQL server of Debian's package in a temporary folder, on a free loopback port. It will
// not run as root, so under root (CI) it runs as the package's "postgres" user.
class PostgresCluster {
public:
    static PostgresCluster& Get() {
        static PostgresCluster cluster;
        return cluster;
    }
    ~PostgresCluster() {
        if (pid_ > 0) {
            kill(pid_, SIGQUIT);
            Wait(pid_);
        }
    }

    // A new empty database; its URI for --db.
    std::string NewDatabase() {
        std::string name = "scores" + std::to_string(++databases_);
        pqxx::connection c(Uri("postgres"));
        pqxx::nontransaction t(c);
        t.exec("CREATE DATABASE " + name);
        return Uri(name);
    }
    std::string Uri(const std::string& db) const {
        return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + db;
    }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    PostgresCluster() {
        std::string bin;
        for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql"))
            if (std::filesystem::exists(e.path() / "bin/initdb")) bin = (e.path() / "bin").string();
        if (bin.empty()) {
            error_ = "no PostgreSQL server under /usr/lib/postgresql (scripts/install-deps installs it)";
            return;
        }
        std::vector<std::string> as = {"/usr/bin/setpriv"};
        if (geteuid() == 0) {
            passwd* pw = getpwnam("postgres");
            if (!pw) {
                error_ = "running as root and there is no postgres user";
                return;
            }
            std::filesystem::permissions(dir_.str(), std::filesystem::perms::all);
            chown(dir_.str().c_str(), pw->pw_uid, pw->pw_gid);
            as.insert(as.end(), {"--reuid=postgres", "--regid=postgres", "--init-groups"});
        }
        auto run = [&](std::vector<std::string> args) {
            std::vector<std::string> full = as;
            full.insert(full.end(), args.begin(), args.end());
            return full;
        };
        std::string data = dir_ / "data";
        pid_t init = Spawn(run({bin + "/initdb", "-D", data, "-U", "postgres", "--auth=trust", "--no-sync",
                                "-E", "UTF8", "--locale=C"}),
                           dir_ / "initdb.log");
        if (Wait(init) != 0) {
            error_ = "initdb failed: " + ReadFile(dir_ / "initdb.log");
            return;
        }
        port_ = FreePort();
        std::vector<std::string> server = {bin + "/postgres",
                                           "-D",
                                           data,
                                           "-p",
                                           std::to_string(port_),
                                           "-k",
                                           dir_.str(),
                                           "-c",
                                           "listen_addresses=127.0.0.1",
                                           "-c",
                                           "fsync=off",
                                           "-c",
                                           "max_connections=300",
                                           "-c",
                                           "shared_buffers=64MB"};
        // setpriv execs the server, so the server's pid is the child's; it dies with the tests.
        as.push_back("--pdeathsig=SIGQUIT");
        pid_ = Spawn(run(server), dir_ / "postgres.log");
        for (int i = 0; i < 200; ++i) {
            try {
                pqxx::connection c(Uri("postgres"));
                return;
            } catch (const std::exception&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        error_ = "PostgreSQL did not start: " + ReadFile(dir_ / "postgres.log");
    }

    TempDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
    int databases_ = 0;
    std::string error_;
};

// A fresh database of the named backend ("sqlite" or "postgresql"), as a --db value.
inline std::string NewDatabase(const std::string& backend, const TempDir& dir) {
    if (backend == "sqlite") return "sqlite:" + (dir / "scores.db");
    auto& pg = PostgresCluster::Get();
    if (!pg.ok()) throw std::runtime_error(pg.error());
    return pg.NewDatabase();
}

// A form, fields in the order given.
using Form = std::vector<std::pair<std::string, std::string>>;

struct Answer {
    int status = 0;
    std::string body;
};

class FormClient {
public:
    explicit FormClient(int port) : client_("127.0.0.1", port) {
        client_.set_keep_alive(true);
        // As the game's HTTP layer does; without it each post waits on a delayed acknowledgement.
        client_.set_tcp_nodelay(true);
    }
    Answer Post(const std::string& script, const Form& form) {
        httplib::Params params;
        for (const auto& [k, v] : form) params.emplace(k, v);
        auto res = client_.Post(("/" + script).c_str(), params);
        if (!res) return {-1, ""};
        return {res->status, res->body};
    }

private:
    httplib::Client client_;
};

inline Form ScoreForm(const std::string& id, const std::string& name, int64_t score,
                      const std::string& country, int win = 0, int lose = 0, int fail = 0,
                      const std::string& avatar = "Null") {
    return {{"table", "useTrundlebolt"},
            {"idUser", id},
            {"name", name},
            {"avatar", avatar},
            {"score", std::to_string(score)},
            {"country", country},
            {"win", std::to_string(win)},
            {"lose", std::to_string(lose)},
            {"fail", std::to_string(fail)}};
}

inline Form WithSecret(Form f, const std::string& secret) {
    f.emplace_back("secret", secret);
    return f;
}

inline const Form kWorld = {{"table", "useTrundlebolt"}, {"limit", "30"}};
inline Form CountryForm(const std::string& country) {
    return {{"table", "useTrundlebolt"}, {"limit", "30"}, {"country", country}};
}

// A score server over a fresh database of the test's backend, in this process on a free port.
class ScoresBase : public ::testing::Test {
protected:
    virtual std::string Backend() const { return "sqlite"; }
    void SetUp() override {
        db_ = NewDatabase(Backend(), dir_);
        options_.port = 0;
        // Tests post far faster than a player; the rate-limit test sets its own limits.
        options_.requestsPerSecond = 0;
        options_.postsPerMinute = 0;
        options_.threads = 16;
        options_.keepAliveMs = 1000;
    }
    void TearDown() override { StopServer(); }

    // `wrap` may put a store of the test's own in front of the real one.
    void StartServer(const std::function<scores::Store&(scores::Store&)>& wrap = {}) {
        store_ = scores::Store::Open(db_, 8);
        log_ = std::make_unique<scores::Log>(dir_ / "server.log");
        scores::Store& served = wrap ? wrap(*store_) : *store_;
        server_ = std::make_unique<scores::ScoreServer>(options_, served, *log_, [this] { return now_; });
        ASSERT_TRUE(server_->Bind());
        thread_ = std::thread([this] { server_->Run(); });
        while (!server_->Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        client_ = std::make_unique<FormClient>(server_->Port());
    }
    void StopServer() {
        // The client's connection first, or the server waits out its keep-alive.
        client_.reset();
        if (server_) server_->Stop();
        if (thread_.joinable()) thread_.join();
        server_.reset();
        store_.reset();
    }
    Answer Post(const std::string& script, const Form& form) { return client_->Post(script, form); }
    std::string Body(const std::string& script, const Form& form) { return Post(script, form).body; }
    std::string ServerLog() { return ReadFile(dir_ / "server.log"); }

    TempDir dir_;
    std::string db_;
    scores::ServerOptions options_;
    std::time_t now_ = 1798848000;  // 2027-01-02 00:00 UTC
    std::unique_ptr<scores::Store> store_;
    std::unique_ptr<scores::Log> log_;
    std::unique_ptr<scores::ScoreServer> server_;
    std::thread thread_;
    std::unique_ptr<FormClient> client_;
};

class ScoresTest : public ScoresBase, public ::testing::WithParamInterface<std::string> {
protected:
    std::string Backend() const override { return GetParam(); }
};

inline std::string BackendName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace tb::testing
