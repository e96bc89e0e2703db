// The room server: the lobby and the rooms of the online race, on UDP (ENet), in memory.
//
//     trundlebolt-rooms --listen 127.0.0.1:5055

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "server/rooms/RoomServer.h"

namespace {

// The defaults and ranges here are plain text, separate from the checks in main: a limit changed
// in one place must be changed in the other as well.
constexpr const char* kUsage =
    "usage: trundlebolt-rooms [options]\n"
    "\n"
    "The room server of the online race: a lobby, rooms of 2 to 16 players, remote calls,\n"
    "networked objects and their streams, relayed only within a room. Everything is in memory;\n"
    "with --presence, the lobby's list, room names and random joins span several servers.\n"
    "\n"
    "options:\n"
    "  --listen HOST:PORT     the UDP address to serve (default 127.0.0.1:5055)\n"
    "  --app-version V        an application version to serve; may be repeated (default v1.0)\n"
    "  --max-clients N        connections served at once, 1 to 4095 (default 4095)\n"
    "  --timeout-ms N         a client that answers nothing for this long is dropped (default 10000)\n"
    "  --presence URL         share the lobby with the other room servers of this Redis\n"
    "                         (redis://host:port[/db]); without it the server runs alone\n"
    "  --public-address H:P   where clients reach this server, told to clients of the other\n"
    "                         servers that join its rooms (default: the --listen address)\n"
    "  --presence-ttl-ms N    a stopped server's rooms leave the shared lobby within this time,\n"
    "                         300 to 60000 (default 3000)\n"
    "  --probe                serve nothing: exit 0 when a room server welcomes the first\n"
    "                         --app-version at the --listen address within a second, else 1\n"
    "  --help                 this text\n"
    "\n"
    "Log lines go to stderr. SIGINT or SIGTERM stops the server.\n";

// Written by the signal handler and read by the serving loop, hence atomic.
std::atomic<bool> stopRequested{false};

// Does nothing but set the flag, as very little is allowed inside a signal handler. Logging and
// shutdown happen in main once the loop sees it.
void OnSignal(int) { stopRequested.store(true); }

// The stamp is in UTC and takes 19 characters plus the terminator, well within the buffer. The
// line is printed by length because a string_view need not end in a null byte.
void LogLine(std::string_view line) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::gmtime(&now));
    std::fprintf(stderr, "%s %.*s\n", stamp, static_cast<int>(line.size()), line.data());
}

// Accepts a whole decimal number within low and high, both included. strtol reports overflow only
// through errno, which it never clears, so it is zeroed first. An empty text fails on end == text,
// and "12x" fails because parsing stops at the x. The value is written even when the result is
// false, so callers must check the result before using it.
bool ParseCount(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
    tb::rooms::ServerConfig config;
    std::string listen = "127.0.0.1:5055";
    bool versionsGiven = false;
    bool probe = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves the loop's own index on, so the value is not read again as an option. Whatever
        // comes next is taken, even another option: "--listen --probe" makes "--probe" the
        // address. With nothing left it ends the process with status 2 rather than returning null.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "trundlebolt-rooms: %s needs a value (see --help)\n", name);
                std::exit(2);
            }
            return argv[++i];
        };
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--probe") {
            probe = true;
        } else if (arg == "--listen") {
            listen = value("--listen");
        } else if (arg == "--app-version") {
            const char* v = value("--app-version");
            // The first --app-version replaces the default list and later ones add to it, so
            // giving a and then b serves exactly those two. Every path from here either adds a
            // version or exits, which keeps the list from staying empty; the probe relies on that
            // when it takes the front one.
            if (!versionsGiven) config.limits.versions.clear();
            versionsGiven = true;
            if (!*v || std::strlen(v) > tb::rooms::kMaxVersionBytes) {
                std::fprintf(stderr, "trundlebolt-rooms: --app-version \"%s\" must be 1 to %zu bytes\n", v,
                             tb::rooms::kMaxVersionBytes);
                return 2;
            }
            config.limits.versions.emplace_back(v);
        } else if (arg == "--max-clients") {
            const char* v = value("--max-clients");
            if (!ParseCount(v, 1, 4095, n)) {
                std::fprintf(stderr,
                             "trundlebolt-rooms: --max-clients \"%s\" is not a number from 1 to 4095\n", v);
                return 2;
            }
            // The range check has already ruled out negative numbers, which would turn into huge
            // ones in a size_t.
            config.maxClients = static_cast<size_t>(n);
        } else if (arg == "--timeout-ms") {
            const char* v = value("--timeout-ms");
            if (!ParseCount(v, 100, 600000, n)) {
                std::fprintf(
                    stderr, "trundlebolt-rooms: --timeout-ms \"%s\" is not a number from 100 to 600000\n", v);
                return 2;
            }
            config.timeoutMilliseconds = static_cast<int>(n);
        } else if (arg == "--presence") {
            config.presence.url = value("--presence");
        } else if (arg == "--public-address") {
            const char* v = value("--public-address");
            std::string host, why;
            uint16_t port = 0;
            // Port 0 can parse well but is no address a client could connect to, so it is refused
            // here. In that case the parser gives no reason, and the message below supplies its
            // own.
            if (!tb::rooms::ParseListenAddress(v, host, port, why) || port == 0) {
                std::fprintf(stderr, "trundlebolt-rooms: --public-address: %s\n",
                             why.empty() ? "port 0 cannot be reached" : why.c_str());
                return 2;
            }
            // Kept as it was typed; the parsed host and port served only to check it.
            config.presence.address = v;
        } else if (arg == "--presence-ttl-ms") {
            const char* v = value("--presence-ttl-ms");
            if (!ParseCount(v, 300, 60000, n)) {
                std::fprintf(
                    stderr, "trundlebolt-rooms: --presence-ttl-ms \"%s\" is not a number from 300 to 60000\n",
                    v);
                return 2;
            }
            config.presence.ttlMilliseconds = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "trundlebolt-rooms: unknown option \"%s\" (see --help)\n", arg.c_str());
            return 2;
        }
    }
    std::string error;
    // Parsed after the loop, so the default address goes through the same check and the last
    // --listen given is the one that counts.
    if (!tb::rooms::ParseListenAddress(listen, config.host, config.port, error)) {
        std::fprintf(stderr, "trundlebolt-rooms: --listen: %s\n", error.c_str());
        return 2;
    }

    // Handled before a RoomServer is built, so a probe never takes the address it is asking about.
    // Only the first version is tried, and the answer is printed whether the probe succeeds or
    // not.
    if (probe) {
        std::string answer;
        bool up = tb::rooms::ProbeRoomServer(config.host, config.port, config.limits.versions.front(), 1000,
                                             answer);
        std::fprintf(stderr, "trundlebolt-rooms: %s: %s\n", listen.c_str(), answer.c_str());
        return up ? 0 : 1;
    }

    tb::rooms::RoomServer server(config, LogLine);
    if (!server.Start(error)) {
        std::fprintf(stderr, "trundlebolt-rooms: %s\n", error.c_str());
        return 1;
    }
    // Installed only once the server has started: until then the signals keep their earlier
    // handling, and a start that fails returns without touching them.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    auto lastReport = std::chrono::steady_clock::now();
    while (!stopRequested.load()) {
        // The stop flag is read between calls, so a signal takes effect once the current Service
        // call has returned.
        server.Service(10);
        auto now = std::chrono::steady_clock::now();
        // Measured on the steady clock, so a change of the system time neither delays a report nor
        // brings it forward. The next minute counts from this report: one made at 60.01 s is
        // followed by one no earlier than 120.01 s.
        if (now - lastReport >= std::chrono::minutes(1)) {
            lastReport = now;
            const auto& s = server.hub().stats();
            LogLine("rooms: " + std::to_string(server.hub().clientCount()) + " clients, " +
                    std::to_string(server.hub().roomCount()) + " rooms; " + std::to_string(s.relayedCalls) +
                    " calls and " + std::to_string(s.relayedStreams) + " stream frames relayed, " +
                    std::to_string(s.dropped) + " messages dropped so far");
        }
    }
    LogLine("rooms: stopped");
    return 0;
}
