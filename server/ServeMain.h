#pragma once
// What the HTTP servers' mains share: the SQLite file's folder made before the database opens, and
// serving until SIGTERM or SIGINT. Header only, so that each server's own library can use it
// without linking another's (as DataDir.h).

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>

namespace tb::server {

// For "sqlite:PATH", makes PATH's folder; false, after a line on stderr naming `program`, when it
// cannot. Other databases need nothing.
inline bool MakeSqliteFolder(const std::string& db, const char* program) {
    if (db.rfind("sqlite:", 0) != 0) return true;
    const std::filesystem::path parent = std::filesystem::path(db.substr(7)).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!ec) return true;
    std::cerr << program << ": cannot create the folder " << parent << ": " << ec.message() << '\n';
    return false;
}

// Made before any other thread starts: the stop signals go to one thread that waits for them, and
// every thread started later inherits the mask, so no worker is interrupted.
class StopSignals {
public:
    StopSignals() {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGTERM);
        sigaddset(&signals_, SIGINT);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
    }

    // Runs `server` (its Run() blocks until its Stop()) until a stop signal; `onSignal(name)` is
    // told which one came, before the server is asked to stop.
    template <class Server, class OnSignal>
    void Serve(Server& server, OnSignal onSignal) {
        std::atomic<bool> finished{false};
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&signals_, &signal);
            if (finished) return;
            onSignal(signal == SIGINT ? "SIGINT" : "SIGTERM");
            // A signal that came before the server was listening is acted on once it is.
            while (!finished) {
                server.Stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        server.Run();
        finished = true;
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
    }

private:
    sigset_t signals_;
};

}  // namespace tb::server
