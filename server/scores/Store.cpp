/*
 * Picks the backend from the form of the database string and makes up the players for load tests.
 * Open gives SQLite only the path but PostgreSQL the whole address. SeedPlayer depends on nothing
 * but the row number and the seed, so the same pair gives the same player in either backend.
 */
#include "server/scores/Store.h"

#include "server/scores/PostgresStore.h"
#include "server/scores/SqliteStore.h"

namespace tb::scores {

std::unique_ptr<Store> Store::Open(const std::string& database, int connections) {
    if (connections < 1) connections = 1;
    // rfind from position 0 tests only the prefix; cutting its 7 characters turns sqlite:a.db into
    // a.db.
    if (database.rfind("sqlite:", 0) == 0) {
        std::string path = database.substr(7);
        if (path.empty()) throw StoreError("--db sqlite: needs a file path (sqlite:DIR/scores.db)");
        return std::make_unique<SqliteStore>(path, connections);
    }
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStore>(database, connections);
    throw StoreError("--db must be sqlite:PATH or postgresql://..., not '" + database + "'");
}

namespace {
uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
}  // namespace

PlayerPost SeedPlayer(int64_t n, uint64_t seed) {
    static const char* const kCountries[] = {"US", "VN", "DE", "FR", "BR", "JP", "IN", "GB", "ES", "IT",
                                             "RU", "KR", "MX", "ID", "TR", "PL", "NL", "SE", "CA", "AU"};
    // Mixing n before the seed joins it keeps neighbouring rows from looking alike.
    uint64_t r = Mix(seed ^ Mix(static_cast<uint64_t>(n)));
    PlayerPost p;
    p.idUser = "seed-" + std::to_string(n);
    p.name = "Player" + std::to_string(n);
    p.avatar = "Null";
    p.country = kCountries[r % 20];
    p.score = static_cast<int64_t>((r >> 8) % 2000000);
    // About one player in eight draws a win count, 0 to 299; the others have none and stay out of
    // the race list.
    p.win = static_cast<int64_t>((r >> 40) % 8 == 0 ? (r >> 44) % 300 : 0);
    p.lose = static_cast<int64_t>((r >> 52) % 50);
    return p;
}

}  // namespace tb::scores
