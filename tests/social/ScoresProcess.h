#pragma once
// The real score server executable (trundlebolt-scores) on a free loopback port, over a SQLite file
// in the caller's folder, for tests that run the game executable against it. Rate limits are off:
// a test plays many games from one address.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tb::testing {

class ScoresProcess {
public:
    // Starts the server; false (with the reason in error()) when it does not answer within 10 s.
    bool Start(const std::string& folder, int port = 0) {
        port_ = port ? port : FreePort();
        const std::string bin = std::string(TB_BIN_DIR) + "/trundlebolt-scores";
        std::vector<std::string> args = {bin,
                                         "--listen",
                                         "127.0.0.1:" + std::to_string(port_),
                                         "--db",
                                         "sqlite:" + folder + "/scores.db",
                                         "--rate-requests",
                                         "0",
                                         "--rate-posts",
                                         "0",
                                         "--keep-alive-ms",
                                         "200",
                                         "--log",
                                         folder + "/scores.log"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            error_ = "cannot start " + bin;
            return false;
        }
        for (int i = 0; i < 200; ++i) {
            if (Answers()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        error_ = "the score server did not answer on port " + std::to_string(port_);
        return false;
    }
    // SIGTERM and wait: the server answers what it has under way and exits.
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    ~ScoresProcess() { Stop(); }

    int port() const { return port_; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::string& error() const { return error_; }

    static int FreePort() {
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

private:
    bool Answers() const {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(fd);
        return ok;
    }

    pid_t pid_ = -1;
    int port_ = 0;
    std::string error_;
};

}  // namespace tb::testing
