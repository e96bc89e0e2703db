// Load on a score server over loopback: many keep-alive clients, one workload at a time, the
// requests per second and the latency percentiles of each. The server runs in this process on
// its own threads, over the database given, seeded first with the players asked for.

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/scores/HttpServer.h"
#include "server/scores/Store.h"

using namespace tb::scores;
using Clock = std::chrono::steady_clock;

namespace {

// Starts a score server in this process and measures how it answers many clients at once. main
// reads the options, opens and seeds the store, runs the server on its own thread and waits until
// it is running, then calls Load once per workload and prints a table row for each. Load gives
// each client a thread with its own connection, random generator and latency lists, so the threads
// share only atomic flags and a failure count. The lists are merged after the threads have joined,
// and Percentiles reduces them to the figures in Result.
const char* const kCountries[] = {"US", "VN", "DE", "FR", "BR", "JP", "IN", "GB", "ES", "IT",
                                  "RU", "KR", "MX", "ID", "TR", "PL", "NL", "SE", "CA", "AU"};

// Latencies are in milliseconds. A percentile with no samples stays 0, as postP50 does in a run
// that only reads.
struct Result {
    double perSecond = 0;
    double p50 = 0, p99 = 0;
    // In the mix, the reads' and the posts' percentiles apart.
    double readP50 = 0, readP99 = 0, postP50 = 0, postP99 = 0;
    // Failed requests are counted here and also stay in perSecond and the percentiles.
    int64_t failed = 0;
};

// Sorts v in place and turns its microseconds into milliseconds. With 200 samples, p50 is the
// element at index 100 and p99 the one at index 198. An empty list leaves both outputs untouched.
void Percentiles(std::vector<float>& v, double& p50, double& p99) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    p50 = v[v.size() / 2] / 1000.0;
    p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)] / 1000.0;
}

// Web: the JSON lists an open leaderboards page asks for, each on a new connection (the server
// closes web answers' connections).
enum class Work { World, Country, Post, Mix, Web };

// Runs one workload for the given seconds after the warm-up. The clients loop until stop is set,
// but record a request only if measuring is true when it finishes.
Result Load(int port, Work work, int clients, double seconds, int64_t players) {
    std::atomic<bool> measuring{false}, stop{false};
    // The outer vectors get their full size before any thread starts and never grow, so each
    // thread can write its own slot without a lock.
    std::vector<std::vector<float>> latencies(static_cast<size_t>(clients));
    std::vector<std::vector<float>> postLatencies(static_cast<size_t>(clients));
    std::vector<std::vector<float>> readLatencies(static_cast<size_t>(clients));
    std::atomic<int64_t> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        // t is copied because the loop goes on changing it; the rest is captured by reference and
        // outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", port);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            // A fixed seed per client, 1 for client 0 and 7920 for client 1, gives each its own
            // repeatable sequence of draws.
            std::mt19937_64 rng(static_cast<uint64_t>(t) * 7919 + 1);
            auto& mine = latencies[static_cast<size_t>(t)];
            // Room set aside early keeps reallocations out of the measured time until the list
            // passes this size.
            mine.reserve(200000);
            auto& reads = readLatencies[static_cast<size_t>(t)];
            while (!stop) {
                Work w = work;
                if (w == Work::Mix) {
                    int r = static_cast<int>(rng() % 10);
                    // 0 posts, the five odd numbers read the world list and 2, 4, 6 and 8 read a
                    // country's: 10%, 50% and 40%.
                    w = r == 0 ? Work::Post : r % 2 ? Work::World : Work::Country;
                }
                httplib::Params p;
                const char* path = "/GetScoreTB.php";
                p.emplace("table", "useTrundlebolt");
                if (w == Work::Post) {
                    path = "/PostScoreTB.php";
                    // The max keeps the modulo from dividing by zero when players is 0; otherwise
                    // n runs from 0 to players - 1.
                    int64_t n =
                        static_cast<int64_t>(rng() % static_cast<uint64_t>(std::max<int64_t>(players, 1)));
                    p.emplace("idUser", "seed-" + std::to_string(n));
                    p.emplace("name", "Player" + std::to_string(n));
                    p.emplace("avatar", "Null");
                    p.emplace("score", std::to_string(rng() % 2000000));
                    // 20 is the length of kCountries, here and in the two other draws, so they
                    // must change together.
                    p.emplace("country", kCountries[rng() % 20]);
                    p.emplace("win", std::to_string(rng() % 2));
                    p.emplace("lose", std::to_string(rng() % 2));
                    p.emplace("fail", "0");
                } else {
                    p.emplace("limit", "30");
                    if (w == Work::Country) {
                        path = "/GetScoreCountryTB.php";
                        p.emplace("country", kCountries[rng() % 20]);
                    }
                }
                auto start = Clock::now();
                auto res = [&] {
                    if (w != Work::Web) return c.Post(path, p);
                    // A third of the draws give world; the rest split evenly between races and
                    // country, so each list gets a third.
                    const char* list = rng() % 3 == 0 ? "world" : rng() % 2 ? "races" : "country";
                    std::string target = std::string("/api/top?list=") + list;
                    if (list[0] == 'c') target += std::string("&country=") + kCountries[rng() % 20];
                    return c.Get(target.c_str());
                }();
                auto us = std::chrono::duration<float, std::micro>(Clock::now() - start).count();
                // res is tested first because it is empty when the connection failed. A post must
                // also answer exactly Done, as status 200 alone isn't enough.
                bool ok = res && res->status == 200 && (w != Work::Post || res->body == "Done");
                // Drops whatever finishes during the warm-up or after the window. A request begun
                // in the warm-up but finished in the window counts.
                if (!measuring) continue;
                if (!ok) ++failed;
                mine.push_back(us);
                if (w == Work::Post)
                    postLatencies[static_cast<size_t>(t)].push_back(us);
                else
                    reads.push_back(us);
            }
        });
    }
    // A short warm-up fills the caches and opens every connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    measuring = true;
    auto begin = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    measuring = false;
    // The rate uses the time that really passed, since sleep_for may sleep longer than asked.
    double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    // Clients look at stop only between requests, so each join waits for the request in flight.
    stop = true;
    for (auto& t : threads) t.join();
    std::vector<float> all, reads, posts;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    for (auto& l : readLatencies) reads.insert(reads.end(), l.begin(), l.end());
    for (auto& l : postLatencies) posts.insert(posts.end(), l.begin(), l.end());
    Result r;
    r.failed = failed;
    r.perSecond = static_cast<double>(all.size()) / elapsed;
    Percentiles(all, r.p50, r.p99);
    Percentiles(reads, r.readP50, r.readP99);
    Percentiles(posts, r.postP50, r.postP99);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    std::string db, label;
    int64_t players = 10000;
    int clients = 64;
    double seconds = 3;
    int cacheMs = 2000;
    std::vector<std::string> works = {"top30", "country", "post", "mix", "web"};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the option's value and moves i past it, so the loop doesn't read the value as
        // another option.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "scores_load: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--db")
            db = next();
        else if (a == "--players")
            players = std::stoll(next());
        else if (a == "--clients")
            clients = std::stoi(next());
        else if (a == "--seconds")
            seconds = std::stod(next());
        else if (a == "--cache-ms")
            cacheMs = std::stoi(next());
        else if (a == "--label")
            label = next();
        else if (a == "--work")
            works = {next()};
        else {
            std::cout
                << "Usage: scores_load --db DB [--players N] [--clients N] [--seconds S] [--cache-ms MS]\n"
                   "                   [--work top30|country|post|mix|web] [--label TEXT]\n"
                   "Seeds DB (which must be empty) with N players, serves it on loopback and loads it.\n";
            return a == "--help" ? 0 : 2;
        }
    }
    if (db.empty()) {
        std::cerr << "scores_load: --db is needed\n";
        return 2;
    }
    ServerOptions o;
    // Port 0 lets the system pick a free port; the clients get the real one from server.Port().
    o.port = 0;
    o.requestsPerSecond = 0;
    o.postsPerMinute = 0;
    o.cacheMs = cacheMs;
    // At least eight threads more than clients: 72 for the default 64, or more if WorkerThreads
    // asks for it. The store is opened with the same number.
    o.threads = std::max(clients + 8, WorkerThreads(o));
    std::unique_ptr<Store> store;
    try {
        store = Store::Open(db, o.threads);
        int64_t have = store->Count();
        // A store that already holds enough players is used as it is.
        if (have < players) {
            auto start = Clock::now();
            store->Seed(players, 1);
            std::printf("# %s: seeded %lld players in %.2f s\n", label.c_str(),
                        static_cast<long long>(players),
                        std::chrono::duration<double>(Clock::now() - start).count());
        }
    } catch (const StoreError& e) {
        std::cerr << "scores_load: " << e.what() << '\n';
        return 1;
    }
    Log log("/dev/null");
    ScoreServer server(o, *store, log);
    // Binding before the thread starts means a failure can return with no thread left to join.
    if (!server.Bind()) return 1;
    std::thread run([&] { server.Run(); });
    while (!server.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (const auto& w : works) {
        // Mix is the last case, so the name mix has no test of its own.
        Work work = w == "top30"     ? Work::World
                    : w == "country" ? Work::Country
                    : w == "post"    ? Work::Post
                    : w == "web"     ? Work::Web
                                     : Work::Mix;
        // The workloads share one server and store, so later ones read what earlier ones posted.
        Result r = Load(server.Port(), work, clients, seconds, players);
        std::printf("| %s | %s | %d | %.0f | %.3f | %.3f | %lld |\n", label.c_str(), w.c_str(), clients,
                    r.perSecond, r.p50, r.p99, static_cast<long long>(r.failed));
        if (work == Work::Mix)
            std::printf("| %s | mix, reads / posts | | | %.3f / %.3f | %.3f / %.3f | |\n", label.c_str(),
                        r.readP50, r.postP50, r.readP99, r.postP99);
        // Shows each row as soon as its workload ends, even when the output goes to a pipe.
        std::fflush(stdout);
    }
    // Stop comes before join, which waits for Run to return.
    server.Stop();
    run.join();
    return 0;
}
