// trundlebolt-scores: the score server, or one admin command on its database.

#include <cstdio>
#include <iostream>

#include "server/ServeMain.h"
#include "server/scores/HttpServer.h"
#include "server/scores/Options.h"
#include "server/scores/Store.h"

using namespace tb::scores;

namespace {

// Returns the process's exit status: 0 when done, 1 when no player has the id, 2 for a bad count.
// A StoreError is not caught here but in main, which turns it into 1.
int Admin(const ServerOptions& o, Store& store) {
    const std::string& command = o.admin[0];
    if (command == "list") {
        int limit = 100;
        if (o.admin.size() > 1) {
            // The upper bound keeps the count within an int for the cast below. Zero parses but is
            // refused by the second test, so "list 0" exits with 2 while "list 1" prints at most
            // one player.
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
        // The total comes from the whole store, not from the rows above: with 250 players and the
        // default limit, 100 rows are followed by "250 players in all".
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
    // Filled in before the folder is made, because MakeSqliteFolder works from the final database
    // setting.
    if (o.db.empty()) o.db = "sqlite:" + DefaultDataDir() + "/scores.db";
    if (!tb::server::MakeSqliteFolder(o.db, "trundlebolt-scores")) return 1;
    tb::server::StopSignals stopSignals;

    Log log(o.logFile);
    std::unique_ptr<Store> store;
    try {
        store = Store::Open(o.db, DbConnections(o));
        // Runs inside the try so that a store failure during the command, and not only while
        // opening, is reported and exits with 1. The server is never built for an admin command.
        if (!o.admin.empty()) return Admin(o, *store);
    } catch (const StoreError& e) {
        std::cerr << "trundlebolt-scores: " << e.what() << '\n';
        return 1;
    }

    ScoreServer server(o, *store, log);
    if (!server.Bind()) return 1;
    // The callback holds the log by reference, so the log has to outlive this call.
    stopSignals.Serve(server, [&](const char* signal) {
        log.Line(std::string("stopping on ") + signal + " once the requests under way are answered");
    });
    store.reset();
    log.Line("stopped");
    return 0;
}
