/*
 * Turns the command line into a ServerOptions and works out the thread and connection counts that
 * depend on the machine or the database. ParseServerOptions walks the arguments once, and its two
 * small helpers fetch an option's value and check numbers through Number. A failure gives no
 * options and one message in error. WorkerThreads and DbConnections are applied later to the
 * parsed options, where 0 or less stands for "not chosen".
 */
#include "server/scores/Options.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace tb::scores {

// The defaults in this text are written by hand. Whoever changes a default in ServerOptions, or
// the rules in the two functions below, has to change it here as well.
const char* ServerUsage() {
    return "Usage: trundlebolt-scores [options]\n"
           "       trundlebolt-scores --db DB --admin list [N] | delete ID | reset ID\n"
           "\n"
           "The score server of Trundlebolt: scores, rankings, online-race tallies and the daily\n"
           "mission and challenge, over HTTP; a browser at the listen address gets the leaderboards\n"
           "as a web page, and /api/top?list=world|country|races gives them as JSON\n"
           "(docs/scores-server.md).\n"
           "\n"
           "Options:\n"
           "  --listen HOST:PORT     where to listen (default 127.0.0.1:8765)\n"
           "  --db DB                sqlite:PATH or postgresql://USER@HOST:PORT/NAME\n"
           "                         (default sqlite:$XDG_DATA_HOME/trundlebolt/scores.db)\n"
           "  --threads N            worker threads; each open keep-alive connection holds one\n"
           "                         (default 8 per core, at least 32)\n"
           "  --db-connections N     database connections at most (default one per worker for SQLite,\n"
           "                         32 for PostgreSQL, whose servers allow 100 in all by default)\n"
           "  --max-score N          highest score accepted in a post (default 100000000)\n"
           "  --rate-requests R      requests per second per client address, 0 = no limit (default 20)\n"
           "  --rate-burst N         requests a client may make at once (default 40)\n"
           "  --rate-posts R         posts per minute per client address, 0 = no limit (default 30)\n"
           "  --rate-post-burst N    posts a client may make at once (default 10)\n"
           "  --cache-ms MS          longest a cached top list is served, 0 = no cache (default 2000);\n"
           "                         posts to this server drop the lists they change at once; an\n"
           "                         open web page asks for its list again as often (at least 1 s)\n"
           "  --max-body BYTES       largest request body (default 4096)\n"
           "  --timeout-ms MS        read and write timeout on a slow client (default 5000)\n"
           "  --keep-alive-ms MS     how long an idle keep-alive connection stays open (default 5000)\n"
           "  --goals-file FILE      the admin's missions and challenges by date (docs/scores-server.md)\n"
           "  --daily-seed N         seed of the daily mission and challenge rule (default 20270101)\n"
           "  --mission-kinds N      mission item kinds the game has (default 5)\n"
           "  --challenge-letters S  letters the game has track models for (default A to Z)\n"
           "  --log FILE             append the log to FILE (default standard error)\n"
           "  --admin CMD [ARG]      run an admin command on --db and exit:\n"
           "                         list [N]   the best N players (default 100), one a line\n"
           "                         delete ID  remove a player\n"
           "                         reset ID   score and tallies to 0 and forget its secret\n"
           "  --help                 show this text\n"
           "\n"
           "SIGTERM or SIGINT stops the server after the requests under way are answered.\n";
}

// A count from the command line wins, even one below 32. Otherwise 2 cores give 16, raised to 32,
// and 8 cores give 64.
int WorkerThreads(const ServerOptions& o) {
    if (o.threads > 0) return o.threads;
    // hardware_concurrency may return 0 when the count is unknown; that is taken as one core.
    int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(32, cores * 8);
}

// With SQLite each worker can have a connection of its own. Any other database gets a fixed 32,
// however many workers there are, so that the server leaves room for other clients.
int DbConnections(const ServerOptions& o) {
    if (o.dbConnections > 0) return o.dbConnections;
    return o.db.rfind("sqlite:", 0) == 0 ? WorkerThreads(o) : 32;
}

namespace {

// Checks one numeric value, bounds included; out is written only on success. The text must be a
// number to its last character, so "20x" is refused, while forms such as "1e3" and "2.5" pass.
bool Number(std::string_view name, const std::string& text, double min, double max, double& out,
            std::string& error) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The range test is written as a negation because strtod also reads "nan": both comparisons
    // are then false, and the value is refused. Asking for v < min || v > max would let it
    // through.
    if (text.empty() || *end || !(v >= min && v <= max)) {
        error = std::string(name) + " needs a number from " + std::to_string(static_cast<int64_t>(min)) +
                " to " + std::to_string(static_cast<int64_t>(max)) + ", not '" + text + "'";
        return false;
    }
    out = v;
    return true;
}

}  // namespace

// The caller must pass error in empty, since the --listen branch looks at whether it has been
// filled. Parsing goes on after --help, so a bad option behind it still fails. A repeated option
// overrides the earlier one, except --admin, whose words add up.
std::optional<ServerOptions> ParseServerOptions(int argc, const char* const* argv, std::string& error) {
    ServerOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        std::string v;
        // Moves i on to the value, so the loop does not read it as an option. Whatever comes next
        // is taken, even if it starts with a dash.
        auto value = [&]() {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        double d = 0;
        // Combines both steps: d holds the number only if this returns true. Branches that cast d
        // to a whole type drop the fraction, so --threads 2.9 means 2; the rates and bursts keep
        // it.
        auto number = [&](double min, double max) { return value() && Number(a, v, min, max, d, error); };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--listen") {
            if (!value()) return std::nullopt;
            // The last colon separates the port, because an IPv6 host has colons of its own:
            // [::1]:8765 gives the host "[::1]" and the port 8765. An empty host, as in ":8765",
            // is refused.
            size_t colon = v.rfind(':');
            double port = 0;
            if (colon == std::string::npos || colon == 0 ||
                !Number("--listen's port", v.substr(colon + 1), 0, 65535, port, error)) {
                // If the port was the trouble, Number has already given the more exact message,
                // which is kept.
                if (error.empty()) error = "--listen needs HOST:PORT, not '" + v + "'";
                return std::nullopt;
            }
            o.host = v.substr(0, colon);
            // The brackets only mark where an IPv6 address ends on the command line; the bare
            // address, "::1", is what gets bound.
            if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']')
                o.host = o.host.substr(1, o.host.size() - 2);
            o.port = static_cast<int>(port);
        } else if (a == "--db") {
            if (!value()) return std::nullopt;
            o.db = v;
        } else if (a == "--threads") {
            if (!number(1, 4096)) return std::nullopt;
            o.threads = static_cast<int>(d);
        } else if (a == "--db-connections") {
            if (!number(1, 4096)) return std::nullopt;
            o.dbConnections = static_cast<int>(d);
        } else if (a == "--max-score") {
            // The number passes through a double, which holds whole numbers exactly up to 2^53,
            // about 9.007e15. This bound, and the 9e15 of --daily-seed, stay below that, so no
            // digit is lost in the cast.
            if (!number(0, 1e15)) return std::nullopt;
            o.maxScore = static_cast<int64_t>(d);
        } else if (a == "--rate-requests") {
            if (!number(0, 1e9)) return std::nullopt;
            o.requestsPerSecond = d;
        } else if (a == "--rate-burst") {
            if (!number(1, 1e9)) return std::nullopt;
            o.requestBurst = d;
        } else if (a == "--rate-posts") {
            if (!number(0, 1e9)) return std::nullopt;
            o.postsPerMinute = d;
        } else if (a == "--rate-post-burst") {
            if (!number(1, 1e9)) return std::nullopt;
            o.postBurst = d;
        } else if (a == "--cache-ms") {
            if (!number(0, 86400000)) return std::nullopt;
            o.cacheMs = static_cast<int>(d);
        } else if (a == "--max-body") {
            if (!number(256, 1 << 20)) return std::nullopt;
            o.maxBody = static_cast<size_t>(d);
        } else if (a == "--timeout-ms") {
            if (!number(10, 600000)) return std::nullopt;
            o.timeoutMs = static_cast<int>(d);
        } else if (a == "--keep-alive-ms") {
            if (!number(10, 600000)) return std::nullopt;
            o.keepAliveMs = static_cast<int>(d);
        } else if (a == "--goals-file") {
            if (!value()) return std::nullopt;
            o.goalsFile = v;
        } else if (a == "--daily-seed") {
            if (!number(0, 9e15)) return std::nullopt;
            o.dailySeed = static_cast<uint64_t>(d);
        } else if (a == "--mission-kinds") {
            if (!number(1, 1000)) return std::nullopt;
            o.goals.missionKinds = static_cast<int>(d);
        } else if (a == "--challenge-letters") {
            if (!value()) return std::nullopt;
            // The empty test is needed because all_of is true for an empty string. The ranges are
            // spelled out so that the locale has no say in what counts as a letter.
            bool letters = !v.empty() && std::all_of(v.begin(), v.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
            });
            if (!letters) {
                error = "--challenge-letters needs ASCII letters or digits, not '" + v + "'";
                return std::nullopt;
            }
            o.goals.letters = v;
        } else if (a == "--log") {
            if (!value()) return std::nullopt;
            o.logFile = v;
        } else if (a == "--admin") {
            if (!value()) return std::nullopt;
            o.admin.push_back(v);
            // These two commands need a player id as a second word, so "--admin delete ID" leaves
            // admin as "delete", "ID". value() puts the id into v, which is why the command is
            // pushed before it is called.
            if (v == "delete" || v == "reset") {
                if (!value()) {
                    // Replaces the general "needs a value" that value() has just set.
                    error = "--admin " + o.admin[0] + " needs a player id";
                    return std::nullopt;
                }
                o.admin.push_back(v);
            } else if (v == "list") {
                // The count is optional, so the next argument is taken only if it does not start
                // with a dash: "list 20" adds "20", while "list --db DB" leaves --db for the loop.
                // Whether it is a number is not checked here.
                if (i + 1 < argc && argv[i + 1][0] != '-') o.admin.push_back(argv[++i]);
            } else {
                error = "--admin needs list, delete ID or reset ID, not '" + v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + std::string(a) + "' (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace tb::scores
