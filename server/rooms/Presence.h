#pragma once
// The lobby shared by several room servers through Redis. Each room is one key,
// "trundlebolt:room:<name>", whose value names its server and carries its listing; the key lives
// for the time-to-live and its server refreshes it three times within that, so the rooms of a
// server that dies leave the lobby when their keys expire. A name is claimed with SET NX, so two
// servers never hold the same room; a server rewrites or deletes only keys that carry its own
// id, so a key that expired and was claimed by another server meanwhile stays the other's.
//
// Redis away: every call fails fast, the server serves its own rooms alone and says so once in
// the log; it tries again at most once a second, and when Redis is back it publishes its rooms
// again. Entries that do not read as another server's room are logged and skipped.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "server/rooms/RoomHub.h"

struct redisContext;

namespace tb::rooms {

struct PresenceConfig {
    std::string url;      // redis://host:port[/db]; empty: the server runs alone
    std::string address;  // where clients reach this server ("host:port"), given in redirects
    int ttlMilliseconds = 3000;
};

// "redis://host:port[/db]" into its parts; false and a reason when it is not one.
bool ParseRedisUrl(const std::string& url, std::string& host, int& port, int& db, std::string& error);

class Presence final : public RoomDirectory {
public:
    static constexpr const char* kKeyPrefix = "trundlebolt:room:";

    Presence(PresenceConfig config, LogSink log);
    ~Presence() override;  // deletes this server's keys when Redis is there
    Presence(const Presence&) = delete;
    Presence& operator=(const Presence&) = delete;

    // Checks the URL; the connection itself is made, and remade, as needed.
    bool Start(std::string& error);
    // Drops the connection without deleting a key, as a crashed server would.
    void Abandon();
    bool connected() const { return redis_ != nullptr; }

    NameClaim Claim(const DirectoryRoom& room) override;
    void Release(const std::string& name) override;
    std::optional<DirectoryRoom> Lookup(const std::string& name) override;
    bool Due(double now) const override;
    bool Refresh(double now, const std::vector<DirectoryRoom>& own) override;
    const std::vector<DirectoryRoom>& others() const override { return others_; }

private:
    bool Connect(double now);
    void Failed(const std::string& what);
    std::string Value(const DirectoryRoom& room) const;
    // Another server's room from its key and value; nothing and a reason when it is not one.
    std::optional<DirectoryRoom> Parse(const std::string& key, const std::string& value,
                                       std::string& why) const;

    PresenceConfig config_;
    LogSink log_;
    std::string host_;
    int port_ = 0;
    int db_ = 0;
    std::string id_;  // this process's, unique among the servers
    redisContext* redis_ = nullptr;
    bool everConnected_ = false;
    bool downLogged_ = false;
    double nextAttempt_ = -1e9;
    double nextRefresh_ = -1e9;
    double lastBadLog_ = -1e9;
    std::set<std::string> owned_;
    std::set<std::string> conflicted_;  // logged once each
    std::vector<DirectoryRoom> others_;
};

}  // namespace tb::rooms
