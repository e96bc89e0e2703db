#pragma once
// Where the score server keeps its players: one small interface, two backends (an SQLite file for
// one machine, PostgreSQL shared by several server processes).

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tb::scores {

// A database that cannot be opened, migrated or queried. The message names the database and what
// failed; it never carries a secret.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One checked post. secretHash is "" when the client sent no secret.
struct PlayerPost {
    std::string idUser;
    std::string name;
    std::string avatar;
    std::string country;
    int64_t score = 0;
    int64_t win = 0;
    int64_t lose = 0;
    int64_t fail = 0;
    std::string secretHash;
};

// What a post left in the database. stored is false when the row holds a secret hash that the post
// did not match; nothing was changed then.
struct PostOutcome {
    bool stored = false;
    int64_t bestScore = 0;
    int64_t wins = 0;
};

// A ranking row. idUser is kept for the cache's bookkeeping only: it never goes into an answer.
// country is shown by the web page only; the game's ranking text has no field for it.
struct RankRow {
    std::string idUser;
    std::string name;
    std::string avatar;
    int64_t value = 0;
    std::string country;
};

// A whole row, for the admin command.
struct PlayerRecord {
    std::string idUser;
    std::string name;
    std::string avatar;
    std::string country;
    int64_t score = 0;
    int64_t wins = 0;
    int64_t losses = 0;
    int64_t fails = 0;
    bool hasSecret = false;
};

// The schema this build writes; older databases are migrated up to it when opened.
inline constexpr int kSchemaVersion = 1;

// Every call is safe from many threads at once; failures throw StoreError.
class Store {
public:
    virtual ~Store() = default;

    // Keeps the best score (and when it was first reached, which orders ties), replaces name, avatar
    // and country, and adds the race tallies. The first post that carries a secret fixes its hash.
    virtual PostOutcome Post(const PlayerPost& post) = 0;
    // Best scores, highest first; equal scores in the order they were first reached.
    virtual std::vector<RankRow> TopWorld(int limit) = 0;
    virtual std::vector<RankRow> TopCountry(const std::string& country, int limit) = 0;
    // Players with at least one win, most wins first, value = the win count; equal counts in the
    // order they were reached.
    virtual std::vector<RankRow> TopRace(int limit) = 0;

    // Admin: the best players with everything but the secret hash.
    virtual std::vector<PlayerRecord> List(int limit) = 0;
    virtual bool Delete(const std::string& idUser) = 0;
    // Score, tallies and the secret hash back to nothing, so that a reinstalled device can post
    // under the same id again.
    virtual bool Reset(const std::string& idUser) = 0;
    virtual int64_t Count() = 0;
    virtual int SchemaVersion() = 0;

    // Load tests: adds `count` made-up players (ids "seed-<n>") in one bulk write.
    virtual void Seed(int64_t count, uint64_t seed) = 0;

    // "sqlite:PATH" or "postgresql://..." (also "postgres://..."); `connections` is how many the
    // store may open at once. Throws StoreError naming what was wrong.
    static std::unique_ptr<Store> Open(const std::string& database, int connections);
};

// The same made-up player that Seed() writes as row n (shared by both backends).
PlayerPost SeedPlayer(int64_t n, uint64_t seed);

}  // namespace tb::scores
