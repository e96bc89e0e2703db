// trundlebolt-scores: the score server, or one admin command on its database.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "server/scores/HttpServer.h"
#include "server/scores/Options.h"
#include "server/scores/Store.h"

using namespace tb::scores;

namespace {

int Admin(const ServerOptions& o, Store& store) {
    const std::string& command = o.admin[0];
    if (command == "list") {
        int limit = 100;
        if (o.admin.size() > 1) {
            auto n = ParseCount(o.admin[1], 1000000000);
            if (!n || *n < 1) {
                std::cerr << "trundlebolt-scores: --admin list needs a count from 1, not '" << o.admin[1]
                          << "'\n";
                return 2;
            }
            limit = static_cast<int>(*n);
        }
        std::cout << "idUser;name;country;score;wins;losses;fails;secret\n";
        for (const auto& p : store.List(limit))
            std::cout << p.idUser << ';' << p.name << ';' << p.country << ';' << p.score << ';' << p.wins
                      << ';' << p.losses << ';' << p.fails << ';' << (p.hasSecret ? "yes" : "no") << '\n';
        std::cout << store.Count() << " players in all\n";
        return 0;
    }
    bool done = command == "delete" ? store.Delete(o.admin[1]) : store.Reset(o.admin[1]);
    if (!done) {
        std::cerr << "trundlebolt-scores: no player with id '" << o.admin[1] << "'\n";
        return 1;
    }
    std::cout << (command == "delete" ? "deleted " : "reset ") << o.admin[1] << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = ParseServerOptions(argc, argv, error);
    if (!parsed) {
        std::cerr << "trundlebolt-scores: " << error << '\n';
        return 2;
    }
    ServerOptions o = *parsed;
    if (o.help) {
        std::cout << ServerUsage();
        return 0;
    }
    if (o.db.empty()) o.db = "sqlite:" + DefaultDataDir() + "/scores.db";
    if (o.db.rfind("sqlite:", 0) == 0) {
        std::filesystem::path parent = std::filesystem::path(o.db.substr(7)).parent_path();
        std::error_code ec;
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        if (ec) {
            std::cerr << "trundlebolt-scores: cannot create the folder " << parent << ": " << ec.message()
                      << '\n';
            return 1;
        }
    }

    // The signals go to one thread that waits for them; every thread started later inherits the
    // mask, so no worker is interrupted.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Log log(o.logFile);
    std::unique_ptr<Store> store;
    try {
        store = Store::Open(o.db, DbConnections(o));
        if (!o.admin.empty()) return Admin(o, *store);
    } catch (const StoreError& e) {
        std::cerr << "trundlebolt-scores: " << e.what() << '\n';
        return 1;
    }

    ScoreServer server(o, *store, log);
    if (!server.Bind()) return 1;
    std::atomic<bool> finished{false};
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        if (finished) return;
        log.Line(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
                 " once the requests under way are answered");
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
    store.reset();
    log.Line("stopped");
    return 0;
}
