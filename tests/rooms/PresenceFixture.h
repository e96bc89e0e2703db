/*
 * Starts a Redis child process, then three room servers that point at it, and gives tests helpers
 * to connect clients, wait for conditions and search the servers' log. Clients are polled inside
 * PollUntil, so a test makes a request and then polls until its effect shows. The servers' log
 * lines are collected in one list under a mutex, because the servers run on different threads.
 * Redis must answer before the servers start, and teardown drops the clients before it stops the
 * servers.
 */
#pragma once
// A real Redis (Debian's redis-server, on a free loopback port, in a temporary folder, nothing
// saved) and three room servers that share their lobby through it, each served on its own thread;
// room clients are polled on the test's thread as the game polls them.

#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/rooms/RoomClient.h"
#include "server/rooms/RoomServer.h"
#include "tests/rooms/RoomsFixture.h"

namespace tb::testing {

// Owns one redis-server child and its temporary folder. Start may be called again after Stop and
// comes up on the same port with no keys, since saving is switched off.
class RedisProcess {
public:
    ~RedisProcess() {
        // The child must be gone before its folder is removed, as it logs there. The error_code
        // overload keeps a failed removal from throwing out of the destructor.
        Stop();
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    static std::string Executable() {
        for (const char* candidate : {"/usr/bin/redis-server", "/usr/local/bin/redis-server"}) {
            if (access(candidate, X_OK) == 0) return candidate;
        }
        return "";
    }

    // The first start takes a free port; later starts reuse it, as a restarted Redis would.
    bool Start(std::string& error) {
        std::string exe = Executable();
        if (exe.empty()) {
            error = "redis-server is not installed (scripts/install-deps installs it)";
            return false;
        }
        if (dir_.empty()) {
            char pattern[] = "/tmp/tb-redis-XXXXXX";
            if (!mkdtemp(pattern)) {
                error = "cannot make a temporary folder";
                return false;
            }
            dir_ = pattern;
            port_ = FreePort();
        }
        std::string port = std::to_string(port_), log = dir_ + "/redis.log";
        // A test restarts Redis while server threads are running, so the strings are built before
        // the fork and the child does nothing but execl, or _exit if that fails.
        pid_ = fork();
        if (pid_ == 0) {
            execl(exe.c_str(), exe.c_str(), "--port", port.c_str(), "--bind", "127.0.0.1", "--save", "",
                  "--appendonly", "no", "--dir", dir_.c_str(), "--logfile", log.c_str(), "--daemonize", "no",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            // A refused connection makes Ping return false, and the loop tries again after 20 ms.
            // On a timeout pid_ stays set, so Stop still ends the child.
            if (Ping()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        error = "redis-server did not answer on port " + port + " within 5 s (see " + log + ")";
        return false;
    }

    void Stop() {
        // With a pid of 0 or -1, kill would signal the whole process group or every process it may
        // reach, so without a child nothing is sent.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        // Waiting for the exit means the old server has let go of the port before a later Start
        // asks for it again.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    // One command on a connection of its own, for a test that plays another server's entries.
    bool Command(const std::vector<std::string>& args) {
        redisContext* c = redisConnect("127.0.0.1", port_);
        if (!c || c->err) {
            if (c) redisFree(c);
            return false;
        }
        std::vector<const char*> argv;
        // Lengths go along with the pointers, so a tab, a space or a zero byte inside an argument
        // stays part of it.
        std::vector<size_t> lengths;
        for (const std::string& a : args) argv.push_back(a.data()), lengths.push_back(a.size());
        auto* r = static_cast<redisReply*>(
            redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data()));
        bool ok = r && r->type != REDIS_REPLY_ERROR;
        if (r) freeReplyObject(r);
        redisFree(c);
        return ok;
    }

    std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }

private:
    // Port 0, left by the zeroed address, has the kernel choose a free port. getsockname reads it
    // back, and the socket is closed so that redis-server can bind it.
    static int FreePort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
        close(s);
        return ntohs(a.sin_port);
    }
    bool Ping() { return Command({"PING"}); }

    std::string dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

class PresenceTest : public ::testing::Test {
protected:
    static constexpr int kServers = 3;
    static constexpr int kTimeoutMilliseconds = 800;
    static constexpr int kTtlMilliseconds = 900;

    // Held by pointer in servers_ because the thread keeps the address of its Served, which must
    // not move when the vector grows.
    struct Served {
        std::unique_ptr<rooms::RoomServer> server;
        std::atomic<bool> stop{false};
        std::thread thread;
        std::string address;
    };

    void SetUp() override {
        Log::SetQuiet(true);
        std::string error;
        ASSERT_TRUE(redis_.Start(error)) << error;
        for (int i = 0; i < kServers; ++i) {
            auto& s = *servers_.emplace_back(std::make_unique<Served>());
            rooms::ServerConfig config;
            config.port = 0;
            config.timeoutMilliseconds = kTimeoutMilliseconds;
            config.limits.listIntervalSeconds = 0.05;
            config.presence.url = redis_.url();
            config.presence.ttlMilliseconds = kTtlMilliseconds;
            s.server = std::make_unique<rooms::RoomServer>(config, [this, i](std::string_view line) {
                std::lock_guard lock(logMutex_);
                log_.push_back("server " + std::to_string(i) + ": " + std::string(line));
            });
            ASSERT_TRUE(s.server->Start(error)) << error;
            s.address = s.server->address();
            Served* raw = &s;
            s.thread = std::thread([raw] { raw->server->Run(raw->stop); });
        }
    }

    void TearDown() override {
        players_.clear();
        // The bound is the vector's size because a failed assertion in SetUp can leave fewer than
        // three servers.
        for (int i = 0; i < static_cast<int>(servers_.size()); ++i) Halt(i);
        Log::SetQuiet(false);
    }

    // Stops serving server i; killed: without deleting its keys, as a crashed process.
    void Halt(int i, bool killed = false) {
        Served& s = *servers_[static_cast<size_t>(i)];
        // A server already halted by its test, or one whose thread never started, is not joinable,
        // so TearDown's call does nothing for it.
        if (!s.thread.joinable()) return;
        s.stop = true;
        s.thread.join();
        if (killed) s.server->Kill();
    }

    Player& Connect(int server) {
        auto& p = players_.emplace_back(std::make_unique<Player>());
        p->client = std::make_unique<RoomClient>(RoomClient::Settings{kTimeoutMilliseconds});
        Player* raw = p.get();
        // Subscribed before Connect so that the client's first event is kept. The reference
        // returned below stays valid as players_ grows, because the Player lives behind a pointer.
        p->client->Subscribe([raw](const RoomEvent& e) { raw->events.push_back(e); });
        p->client->Connect(servers_[static_cast<size_t>(server)]->address, RoomService::kAppVersion);
        EXPECT_TRUE(PollUntil([&] { return raw->client->InLobby(); }));
        return *p;
    }

    bool PollUntil(const std::function<bool()>& condition, double seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // All clients are polled, not just the one waited for, since one client's progress can
            // depend on what another sends.
            for (auto& p : players_) p->client->Poll();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void PollFor(double seconds) {
        PollUntil([] { return false; }, seconds);
    }

    static const RoomListEntry* Listed(const Player& p, const std::string& name) {
        for (const RoomListEntry& r : p.client->roomList()) {
            if (r.name == name) return &r;
        }
        return nullptr;
    }

    bool Logged(const std::string& part) {
        std::lock_guard lock(logMutex_);
        for (const std::string& line : log_) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::string LogText() {
        std::lock_guard lock(logMutex_);
        std::string all;
        for (const std::string& line : log_) all += line + "\n";
        return all;
    }

    // Members are destroyed in reverse order, so Redis outlives the servers and clients declared
    // after it.
    RedisProcess redis_;
    std::vector<std::unique_ptr<Served>> servers_;
    std::vector<std::unique_ptr<Player>> players_;

private:
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace tb::testing
