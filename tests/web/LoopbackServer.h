#pragma once
// A small HTTP server on 127.0.0.1 at a free port, answering on its own thread for one test.

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace tb::testing {

class LoopbackServer {
public:
    LoopbackServer() { port_ = server.bind_to_any_port("127.0.0.1"); }
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Call after the handlers are set.
    void Start() {
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    httplib::Server server;

private:
    int port_ = -1;
    std::thread thread_;
};

}  // namespace tb::testing
