// Load on one room server core: simulated online races over loopback. Each race is two clients
// of the game's own client layer that meet in a named room, play the start handshake (names,
// avatars, the two networked picture objects and the start call) and then each stream a 2-3 KB
// frame ten times a second. Reports, for each number of concurrent races, the relay latency of the
// frames (from the writer's put into the stream to the reader's take, both in this process), the
// frames lost, and the server thread's CPU: in all and per race.
//
//     bench_rooms_load [--races 500,1000,1500] [--seconds 60] [--client-threads 8] [--server-cpu 0]
//                      [--realtime] [--servers 3 --presence redis://127.0.0.1:6379]
//
// With several servers sharing one lobby through Redis, each runs on a thread of its own, pinned
// to the CPUs from --server-cpu on; race r's master comes to server r mod N and its joiner to the
// next one, so that every join crosses servers and follows the redirect. "server %" is then the
// busiest server's share of its core.
//
// The server runs on its own thread pinned to one CPU; the clients run on the other CPUs. On a
// machine busy with other work the server's thread gets only its share of that CPU, and what it
// cannot read in time the kernel drops; --realtime (root only) gives it the CPU first, as a
// dedicated core would. "turn p99" is how long the server's busy turns took (an upper bound of
// the server's part of the latency), "client max" the slowest pass of a client thread over its
// clients (which the latency includes too).

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/rooms/RoomClient.h"
#include "server/rooms/RoomServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using tb::RoomClient;
using tb::RoomEvent;
using tb::RoomEventType;
using tb::RoomTarget;

struct Options {
    std::vector<int> races{1000};
    double seconds = 60;
    int clientThreads = 8;
    int serverCpu = 0;
    bool realtime = false;
    int servers = 1;
    std::string presence;
};

int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Latencies in 50-microsecond steps up to 2 s; beyond that in the last bucket.
struct Histogram {
    static constexpr int kStepMicros = 50;
    std::vector<uint64_t> buckets = std::vector<uint64_t>(40000, 0);
    uint64_t count = 0;
    int64_t maxMicros = 0;

    void Add(int64_t micros) {
        ++count;
        maxMicros = std::max(maxMicros, micros);
        size_t b = static_cast<size_t>(std::clamp<int64_t>(micros / kStepMicros, 0, 39999));
        ++buckets[b];
    }
    void Merge(const Histogram& o) {
        for (size_t i = 0; i < buckets.size(); ++i) buckets[i] += o.buckets[i];
        count += o.count;
        maxMicros = std::max(maxMicros, o.maxMicros);
    }
    double Percentile(double p) const {
        uint64_t want = static_cast<uint64_t>(p * static_cast<double>(count));
        uint64_t seen = 0;
        for (size_t i = 0; i < buckets.size(); ++i) {
            seen += buckets[i];
            if (seen > want) return static_cast<double>((i + 1) * kStepMicros) / 1000.0;
        }
        return static_cast<double>(maxMicros) / 1000.0;
    }
};

struct Side {
    std::unique_ptr<RoomClient> client;
    bool master = false;
    int own = 0;     // this side's picture object
    int theirs = 0;  // the other side's
    bool racing = false;
    Clock::time_point nextFrame{};
    std::string address;  // the server this side comes to first
};

struct Race {
    std::string room;
    Side sides[2];
    bool joinAsked = false;
};

struct Shared {
    std::vector<std::string> addresses;
    std::atomic<bool> stop{false};
    std::atomic<bool> measuring{false};
    std::atomic<int> racing{0};
    std::atomic<int> failed{0};
    std::atomic<uint64_t> framesSent{0};
    std::atomic<int64_t> worstPassMicros{0};
};

void Subscribe(Race& race, int index, Shared& shared, Histogram& latency, std::mt19937& rng) {
    Side& side = race.sides[index];
    RoomClient& me = *side.client;
    me.Subscribe([&race, &side, &me, &shared, &latency, &rng, index](const RoomEvent& e) {
        (void)latency;
        switch (e.type) {
            case RoomEventType::connected:
                if (side.master)
                    me.CreateRoom(race.room, 2);
                else
                    me.JoinRoom(race.room);
                break;
            case RoomEventType::joinedRoom:
                if (!side.master) me.Call(1, "AskJoinRoom", RoomTarget::master, tb::TextArgument("Joiner"));
                break;
            case RoomEventType::call:
                if (e.method == "AskJoinRoom") {
                    me.Call(1, "SendJoinRoom", RoomTarget::others, tb::TextArgument("Master;Joiner"));
                    me.Call(1, "SendSyncAvatar", RoomTarget::others,
                            tb::BytesArgument(std::vector<uint8_t>(6000, 1)));
                } else if (e.method == "SendJoinRoom") {
                    me.Call(1, "SendSyncAvatar", RoomTarget::others,
                            tb::BytesArgument(std::vector<uint8_t>(6000, 2)));
                } else if (e.method == "SendSyncAvatar" && side.master) {
                    me.SetRoomOpen(false);
                    side.own = me.Instantiate("PreSyncServer", tb::Vec3{}, tb::Quat{});
                    me.Call(1, "SendSyncServer", RoomTarget::others);
                } else if (e.method == "SendSyncServer") {
                    side.own = me.Instantiate("PreSyncClient", tb::Vec3{}, tb::Quat{});
                    me.Call(1, "SendSyncClient", RoomTarget::master);
                } else if (e.method == "SendSyncClient") {
                    me.Call(1, "SendStartGame", RoomTarget::all);
                } else if (e.method == "SendStartGame") {
                    side.racing = true;
                    // The two clients' frames interleave instead of all leaving at once.
                    side.nextFrame = Clock::now() + std::chrono::milliseconds(rng() % 100);
                    shared.racing.fetch_add(1);
                }
                break;
            case RoomEventType::objectCreated:
                if (e.object.owner != me.room().self) side.theirs = e.object.id;
                break;
            case RoomEventType::createFailed:
            case RoomEventType::joinFailed:
            case RoomEventType::disconnected:
            case RoomEventType::otherLeft:
                if (!shared.stop.load()) {
                    shared.failed.fetch_add(1);
                    std::fprintf(stderr, "race %s side %d: %s %s\n", race.room.c_str(), index,
                                 RoomEventName(e.type), e.reason.c_str());
                }
                break;
            default:
                break;
        }
    });
}

void ClientThread(std::vector<Race*> races, Shared& shared, Histogram& latency, int seed, int serverCpu,
                  int serverCpus) {
    // The clients keep off the server's CPU, so that the server's figures are its own.
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = 0; cpu < CPU_SETSIZE && cpu < static_cast<int>(std::thread::hardware_concurrency());
         ++cpu) {
        if (cpu < serverCpu || cpu >= serverCpu + serverCpus) CPU_SET(cpu, &set);
    }
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    std::mt19937 rng(static_cast<uint32_t>(seed));
    for (Race* race : races) {
        for (int i = 0; i < 2; ++i) Subscribe(*race, i, shared, latency, rng);
    }
    // Connections ramp up, one every few milliseconds a thread, so that the server is not hit by
    // thousands at once.
    size_t connected = 0;
    Clock::time_point nextConnect = Clock::now();
    std::vector<uint8_t> frame, got;
    while (!shared.stop.load(std::memory_order_relaxed)) {
        Clock::time_point now = Clock::now();
        if (connected < races.size() && now >= nextConnect) {
            Race& race = *races[connected++];
            race.sides[0].client->Connect(race.sides[0].address, tb::RoomService::kAppVersion);
            nextConnect = now + std::chrono::milliseconds(5);
        }
        bool busy = false;
        for (size_t r = 0; r < connected; ++r) {
            Race& race = *races[r];
            // The joiner comes once the master's room exists.
            if (!race.joinAsked && race.sides[0].client->InRoom()) {
                race.joinAsked = true;
                race.sides[1].client->Connect(race.sides[1].address, tb::RoomService::kAppVersion);
            }
            for (Side& side : race.sides) {
                RoomClient& c = *side.client;
                if (side.racing && now >= side.nextFrame) {
                    side.nextFrame += std::chrono::milliseconds(100);
                    frame.resize(2048 + rng() % 1024);
                    int64_t stamp = NowNanos();
                    std::memcpy(frame.data(), &stamp, sizeof stamp);
                    c.WriteStream(side.own, frame);
                    if (shared.measuring.load(std::memory_order_relaxed)) shared.framesSent.fetch_add(1);
                    busy = true;
                }
                c.Poll();
                if (side.theirs && c.ReadStream(side.theirs, got) && got.size() >= 8) {
                    int64_t stamp;
                    std::memcpy(&stamp, got.data(), sizeof stamp);
                    if (shared.measuring.load(std::memory_order_relaxed))
                        latency.Add((NowNanos() - stamp) / 1000);
                    busy = true;
                }
            }
        }
        if (!busy) std::this_thread::sleep_for(std::chrono::microseconds(500));
        // A client's frames wait for the thread's next pass, so a slow pass shows in the latency too.
        if (shared.measuring.load(std::memory_order_relaxed)) {
            int64_t pass = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - now).count();
            int64_t worst = shared.worstPassMicros.load(std::memory_order_relaxed);
            while (pass > worst && !shared.worstPassMicros.compare_exchange_weak(worst, pass)) {
            }
        }
    }
    // Everyone says goodbye before the server stops.
    for (Race* race : races) {
        for (Side& side : race->sides) side.client->Disconnect();
    }
}

struct Result {
    int races = 0;
    int racing = 0;
    int failed = 0;
    uint64_t sent = 0;
    Histogram latency;
    Histogram turns;  // the server's busy turns
    double serverCpu = 0;
    double wall = 0;
    double worstPassMs = 0;
};

struct ServerRun {
    std::unique_ptr<tb::rooms::RoomServer> server;
    std::thread thread;
    std::atomic<double> cpuMark{0};
    std::atomic<bool> markNow{false};
    Histogram turns;
    double cpu = 0;
};

Result RunOnce(int raceCount, const Options& options) {
    Result result;
    result.races = raceCount;
    Shared shared;
    std::atomic<bool> serverStop{false};
    std::atomic<bool> measuringTurns{false};
    std::vector<std::unique_ptr<ServerRun>> servers;
    for (int i = 0; i < options.servers; ++i) {
        auto& run = *servers.emplace_back(std::make_unique<ServerRun>());
        tb::rooms::ServerConfig config;
        config.port = 0;
        config.maxClients = 4095;
        config.presence.url = options.presence;
        run.server = std::make_unique<tb::rooms::RoomServer>(config, [](std::string_view line) {
            if (line.find("dropped") != std::string_view::npos ||
                line.find("refused") != std::string_view::npos ||
                line.find("presence") != std::string_view::npos)
                std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
        std::string error;
        if (!run.server->Start(error)) {
            std::fprintf(stderr, "bench_rooms_load: %s\n", error.c_str());
            std::exit(1);
        }
        shared.addresses.push_back(run.server->address());
        int cpu = options.serverCpu + i;
        ServerRun* r = &run;
        run.thread = std::thread([r, cpu, &options, &serverStop, &measuringTurns] {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            pthread_setaffinity_np(pthread_self(), sizeof set, &set);
            if (options.realtime) {
                sched_param param{};
                param.sched_priority = 1;
                if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0)
                    std::fprintf(
                        stderr,
                        "bench_rooms_load: --realtime: not permitted here; the server runs as usual\n");
            }
            tb::rooms::RoomServer& server = *r->server;
            while (!serverStop.load(std::memory_order_relaxed)) {
                uint64_t before = server.hub().stats().received;
                auto start = Clock::now();
                server.Service(1);
                // A turn that handled traffic: how long the server held what arrived in it, at most.
                if (server.hub().stats().received != before && measuringTurns.load(std::memory_order_relaxed))
                    r->turns.Add(
                        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
                if (r->markNow.exchange(false)) r->cpuMark.store(ThreadCpuSeconds());
            }
        });
    }
    auto markAll = [&] {
        for (auto& r : servers) r->markNow = true;
        for (auto& r : servers) {
            while (r->markNow.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };

    std::vector<std::unique_ptr<Race>> races;
    for (int i = 0; i < raceCount; ++i) {
        auto race = std::make_unique<Race>();
        race->room = "bench-" + std::to_string(i);
        race->sides[0].master = true;
        for (Side& s : race->sides) s.client = std::make_unique<RoomClient>();
        size_t n = shared.addresses.size();
        race->sides[0].address = shared.addresses[static_cast<size_t>(i) % n];
        race->sides[1].address = shared.addresses[static_cast<size_t>(i + 1) % n];
        races.push_back(std::move(race));
    }
    int threads = std::max(1, options.clientThreads);
    std::vector<Histogram> latencies(static_cast<size_t>(threads));
    std::vector<std::thread> clientThreads;
    for (int t = 0; t < threads; ++t) {
        std::vector<Race*> mine;
        for (int i = t; i < raceCount; i += threads) mine.push_back(races[static_cast<size_t>(i)].get());
        clientThreads.emplace_back(ClientThread, mine, std::ref(shared),
                                   std::ref(latencies[static_cast<size_t>(t)]), t + 1, options.serverCpu,
                                   options.servers);
    }
    // Wait for every race to start (both sides racing), then settle for two seconds.
    auto deadline = Clock::now() + std::chrono::seconds(60);
    while (shared.racing.load() < 2 * raceCount && Clock::now() < deadline && shared.failed.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    result.racing = shared.racing.load() / 2;

    markAll();
    std::vector<double> cpuStart;
    for (auto& r : servers) cpuStart.push_back(r->cpuMark.load());
    auto wallStart = Clock::now();
    shared.measuring = true;
    measuringTurns = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
    shared.measuring = false;
    measuringTurns = false;
    markAll();
    // The busiest server: the one that runs out of core first.
    for (size_t i = 0; i < servers.size(); ++i)
        result.serverCpu = std::max(result.serverCpu, servers[i]->cpuMark.load() - cpuStart[i]);
    result.wall = std::chrono::duration<double>(Clock::now() - wallStart).count();

    shared.stop = true;
    for (auto& t : clientThreads) t.join();
    // Give the goodbyes a moment to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    serverStop = true;
    for (auto& r : servers) {
        r->thread.join();
        result.turns.Merge(r->turns);
    }
    result.failed = shared.failed.load();
    result.sent = shared.framesSent.load();
    result.worstPassMs = static_cast<double>(shared.worstPassMicros.load()) / 1000.0;
    for (const Histogram& h : latencies) result.latency.Merge(h);
    return result;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--help") {
            std::puts(
                "usage: bench_rooms_load [--races N[,N...]] [--seconds S] [--client-threads T] [--server-cpu "
                "C]\n"
                "Simulated online races against one room server thread on loopback (defaults: 1000 races, 60 "
                "s,\n"
                "8 client threads, the server on CPU 0). One line of figures per race count.\n"
                "  --servers N --presence redis://HOST:PORT   N room servers sharing one lobby through that\n"
                "  Redis, on CPUs C to C+N-1; every join crosses servers.");
            std::exit(0);
        } else if (a == "--races") {
            o.races.clear();
            std::stringstream list(next());
            for (std::string item; std::getline(list, item, ',');) o.races.push_back(std::atoi(item.c_str()));
        } else if (a == "--seconds") {
            o.seconds = std::atof(next().c_str());
        } else if (a == "--client-threads") {
            o.clientThreads = std::atoi(next().c_str());
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--server-cpu") {
            o.serverCpu = std::atoi(next().c_str());
        } else if (a == "--servers") {
            o.servers = std::atoi(next().c_str());
        } else if (a == "--presence") {
            o.presence = next();
        } else {
            std::fprintf(stderr, "bench_rooms_load: unknown option \"%s\" (see --help)\n", a.c_str());
            return false;
        }
    }
    if (o.servers < 1 || o.servers > 8) {
        std::fprintf(stderr, "bench_rooms_load: --servers must be 1 to 8\n");
        return false;
    }
    if (o.servers > 1 && o.presence.empty()) {
        std::fprintf(stderr, "bench_rooms_load: --servers %d needs --presence redis://HOST:PORT\n",
                     o.servers);
        return false;
    }
    // Two clients a race and 4095 on a server at most; each client has a socket of its own.
    const int most = 2047 * o.servers;
    for (int r : o.races) {
        if (r < 1 || r > most) {
            std::fprintf(stderr,
                         "bench_rooms_load: --races: %d is not 1 to %d (two clients a race, 4095 a server)\n",
                         r, most);
            return false;
        }
    }
    if (o.seconds <= 0 || o.seconds > 600) {
        std::fprintf(stderr, "bench_rooms_load: --seconds must be above 0 and at most 600\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    tb::Log::SetQuiet(true);
    std::printf("%7s %6s %7s %6s %9s %7s %7s %7s %7s %12s %12s %9s %12s\n", "servers", "races", "racing",
                "failed", "frames", "lost %", "p50 ms", "p99 ms", "max ms", "turn p99 ms", "client max",
                "server %", "% core/race");
    for (int races : options.races) {
        Result r = RunOnce(races, options);
        double lost =
            r.sent ? 100.0 * (1.0 - static_cast<double>(r.latency.count) / static_cast<double>(r.sent)) : 0;
        double core = 100.0 * r.serverCpu / r.wall;
        double perServer = static_cast<double>(r.racing) / options.servers;
        std::printf("%7d %6d %7d %6d %9llu %7.2f %7.2f %7.2f %7.1f %12.2f %12.1f %9.1f %12.4f\n",
                    options.servers, r.races, r.racing, r.failed,
                    static_cast<unsigned long long>(r.latency.count), lost, r.latency.Percentile(0.5),
                    r.latency.Percentile(0.99), static_cast<double>(r.latency.maxMicros) / 1000.0,
                    r.turns.Percentile(0.99), r.worstPassMs, core, perServer > 0 ? core / perServer : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
