#pragma once
// The social service's data on SQLite: accounts (display name, picture, friend code, the hash of
// their access token), friend links, each application's scores, invitations, shares and app
// activations. Every statement is prepared with bound parameters. One connection, guarded by a
// mutex: the service's traffic is a few requests a player a minute.

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace tb::social {

struct SocialStoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Account {
    int64_t id = 0;
    std::string name;
    std::string code;
};

struct ScoreRow {
    int64_t id = 0;
    std::string name;
    int64_t score = 0;
};

class SocialStore {
public:
    // "sqlite:PATH" or a plain path; ":memory:" for tests.
    explicit SocialStore(const std::string& database);
    ~SocialStore();
    SocialStore(const SocialStore&) = delete;
    SocialStore& operator=(const SocialStore&) = delete;

    // A new account under a fresh friend code; the token is stored only as its hash.
    Account Create(const std::string& name, const std::string& picture, const std::string& tokenHash);
    std::optional<Account> ByToken(const std::string& tokenHash);
    std::optional<Account> ById(int64_t id);
    std::optional<Account> ByCode(const std::string& code);
    std::string Picture(int64_t id);
    void SetPicture(int64_t id, const std::string& picture);
    bool AreFriends(int64_t a, int64_t b);
    // Links the two both ways; false when they were already friends or are the same player.
    bool Befriend(int64_t a, int64_t b);
    void PostScore(const std::string& app, int64_t user, int64_t score);
    // The user's own score in the app, if any.
    std::optional<ScoreRow> Score(const std::string& app, int64_t user);
    // The user's and their friends' scores in the app, best first.
    std::vector<ScoreRow> FriendScores(const std::string& app, int64_t user, int limit);
    int64_t Invite(const std::string& app, int64_t sender, int64_t recipient);
    int64_t Share(int64_t user, const std::string& link);
    void Activate(const std::string& app, int64_t user);
    int64_t Count(const char* table);

private:
    void Exec(const char* sql);
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace tb::social
