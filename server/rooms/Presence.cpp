/*
 * Publishes this server's rooms as expiring Redis keys and reads the other servers' rooms back
 * into one sorted list. Refresh is the periodic turn: it reconnects if needed, rewrites the
 * server's keys in one pipeline, scans for the rest and replaces others_. Claim, Release and
 * Lookup use the same blocking connection between those turns. When a command in these four
 * methods fails, Failed frees the connection, so a null redis_ is the sign that Redis is away,
 * until Connect sets it again. Start has to succeed first, since it fills in the host, port and
 * database that Connect uses.
 */
#include "server/rooms/Presence.h"

#include <hiredis/hiredis.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

#include "server/rooms/RoomServer.h"

namespace tb::rooms {
namespace {

// The value's first field: a server that reads a value of another layout skips it.
constexpr const char* kLayout = "1";
// Loopback or a neighbour answers in well under a millisecond; a Redis that takes longer than this
// is treated as gone rather than left to hold up the server's turn.
constexpr int kConnectMilliseconds = 200;
constexpr int kCommandMilliseconds = 250;
// Keys read by one MGET: 1200 keys take three commands, of 500, 500 and 200.
constexpr size_t kBatch = 500;

// Rewrites the key only while it is absent or this server's (ARGV[2] is "<layout>\t<id>\t").
constexpr const char* kRefreshScript =
    "local v = redis.call('GET', KEYS[1]) "
    "if v and string.sub(v, 1, #ARGV[2]) ~= ARGV[2] then return 0 end "
    "redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[3]) return 1";
// The owner is checked and the key deleted in one script, which Redis runs with no other command
// in between. With a separate GET and DEL the key could expire and be claimed by another server in
// the gap, and that server's entry would be deleted.
constexpr const char* kReleaseScript =
    "local v = redis.call('GET', KEYS[1]) "
    "if v and string.sub(v, 1, #ARGV[1]) == ARGV[1] then redis.call('DEL', KEYS[1]) end return 1";

// A reply owns its nested elements and their strings, so pointers into it last only as long as the
// Reply does; whatever is kept longer has to be copied out.
struct ReplyFree {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyFree>;

// timeval keeps seconds and microseconds apart: 250 ms gives {0, 250000}, 1500 ms gives {1,
// 500000}.
timeval Milliseconds(int ms) { return timeval{ms / 1000, (ms % 1000) * 1000}; }

// Sends one command and waits for its answer. Arguments travel with their lengths, so tabs, spaces
// or quotes in them need no escaping. A null result means the connection failed, with the reason
// in the context; an error that Redis reports itself arrives as a reply of type REDIS_REPLY_ERROR,
// so callers test for both.
Reply Run(redisContext* c, const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const std::string& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    return Reply(static_cast<redisReply*>(
        redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data())));
}

// Queues the command in hiredis's output buffer without sending it; Next sends what is queued when
// it has to wait for an answer. hiredis copies the arguments while formatting, so temporaries may
// be passed. Each Append needs its Next before the following Run, which would otherwise receive
// the earlier command's answer.
void Append(redisContext* c, const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const std::string& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data());
}

Reply Next(redisContext* c) {
    void* r = nullptr;
    if (redisGetReply(c, &r) != REDIS_OK) return nullptr;
    return Reply(static_cast<redisReply*>(r));
}

// Keeps empty fields: two separators in a row give an empty string between them, and an empty
// input gives one empty field. Parse relies on this to count fields exactly.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// Takes plain digits, without sign or spaces. The cap of 18 digits keeps std::stoll from
// overflowing, as int64_t holds any 18-digit number. An out-of-range number is still written to
// value, so value counts only after a true result.
bool Number(const std::string& s, int64_t low, int64_t high, int64_t& value) {
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoll(s);
    return value >= low && value <= high;
}

// Compares position by position, so both lists must be in the same order; Refresh sorts before
// calling it.
bool SameRooms(const std::vector<DirectoryRoom>& a, const std::vector<DirectoryRoom>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const DirectoryRoom& x, const DirectoryRoom& y) {
                          return x.listing.name == y.listing.name && x.listing.players == y.listing.players &&
                                 x.listing.limit == y.listing.limit && x.listing.open == y.listing.open &&
                                 x.address == y.address && x.created == y.created;
                      });
}

}  // namespace

// Cuts the database off first, so that ParseListenAddress sees host:port alone. After the scheme,
// "host:6380/2" gives port 6380 and database 2, while a bare "host" gives port 6379 and database
// 0. The outputs may be partly written when the result is false.
bool ParseRedisUrl(const std::string& url, std::string& host, int& port, int& db, std::string& error) {
    const std::string scheme = "redis://";
    if (url.rfind(scheme, 0) != 0) {
        error = "\"" + url + "\" does not start with redis://";
        return false;
    }
    std::string rest = url.substr(scheme.size());
    if (rest.find('@') != std::string::npos) {
        error = "\"" + url + "\" carries a login; this server speaks to a Redis without one";
        return false;
    }
    db = 0;
    size_t slash = rest.find('/');
    if (slash != std::string::npos) {
        int64_t n = 0;
        std::string digits = rest.substr(slash + 1);
        // A trailing slash with nothing after it leaves n at 0 and so selects database 0.
        if (!digits.empty() && !Number(digits, 0, 15, n)) {
            error = "database \"" + digits + "\" in \"" + url + "\" is not 0 to 15";
            return false;
        }
        db = static_cast<int>(n);
        rest = rest.substr(0, slash);
    }
    if (rest.find(':') == std::string::npos) rest += ":6379";
    uint16_t p = 0;
    if (!ParseListenAddress(rest, host, p, error)) {
        error = "in \"" + url + "\": " + error;
        return false;
    }
    port = p;
    return true;
}

// The id joins 64 random bits to the process id, so that servers on one machine, or one that
// restarts, differ. It contains no tab, which would upset the fields of Value and the prefix the
// scripts compare. An empty sink becomes one that does nothing, so log_ is called without a check.
Presence::Presence(PresenceConfig config, LogSink log)
    : config_(std::move(config)), log_(log ? std::move(log) : LogSink([](std::string_view) {})) {
    std::random_device random;
    char id[40];
    std::snprintf(id, sizeof id, "%08x%08x-%d", random(), random(), static_cast<int>(getpid()));
    id_ = id;
}

// Queues the releases and then reads as many answers, so the rooms cost about one round trip
// together. The reads are needed, because queued commands are not sent without them. The first
// failure ends the wait, and keys left behind run out with their time-to-live.
Presence::~Presence() {
    if (!redis_) return;
    for (const std::string& name : owned_)
        Append(redis_,
               {"EVAL", kReleaseScript, "1", kKeyPrefix + name, std::string(kLayout) + "\t" + id_ + "\t"});
    for (size_t i = 0; i < owned_.size(); ++i) {
        if (!Next(redis_)) break;
    }
    redisFree(redis_);
}

bool Presence::Start(std::string& error) {
    if (!ParseRedisUrl(config_.url, host_, port_, db_, error)) return false;
    if (config_.ttlMilliseconds < 300) {
        error = "a time-to-live of " + std::to_string(config_.ttlMilliseconds) + " ms is below 300 ms";
        return false;
    }
    log_("rooms: presence: sharing the lobby through Redis at " + host_ + ":" + std::to_string(port_) +
         " as " + config_.address + " (time-to-live " + std::to_string(config_.ttlMilliseconds) + " ms)");
    // The result is not checked: with Redis away the server starts all the same, and Refresh tries
    // again later.
    Connect(0);
    return true;
}

void Presence::Abandon() {
    if (redis_) redisFree(redis_);
    redis_ = nullptr;
    owned_.clear();
}

// Does nothing when already connected. Otherwise the time of the next attempt is set before
// trying, so that failures count too: an attempt at 5.0 s holds off the next until 6.0 s, which
// limits how often the caller waits for the connect timeout.
bool Presence::Connect(double now) {
    if (redis_) return true;
    if (now < nextAttempt_) return false;
    nextAttempt_ = now + 1;
    redisContext* c = redisConnectWithTimeout(host_.c_str(), port_, Milliseconds(kConnectMilliseconds));
    std::string why;
    if (!c || c->err) {
        why = c ? c->errstr : "out of memory";
    } else {
        redisSetTimeout(c, Milliseconds(kCommandMilliseconds));
        // A new connection starts in database 0, so SELECT is needed just for the others.
        if (db_ != 0) {
            Reply r = Run(c, {"SELECT", std::to_string(db_)});
            if (!r || r->type == REDIS_REPLY_ERROR) why = r ? r->str : c->errstr;
        }
    }
    if (!why.empty()) {
        if (c) redisFree(c);
        if (!downLogged_) {
            downLogged_ = true;
            log_("rooms: presence: cannot reach Redis at " + host_ + ":" + std::to_string(port_) + ": " +
                 why + "; serving this server's rooms alone, trying again every second");
        }
        return false;
    }
    redis_ = c;
    if (everConnected_ || downLogged_)
        log_("rooms: presence: Redis at " + host_ + ":" + std::to_string(port_) +
             " is back; the shared lobby is restored");
    everConnected_ = true;
    downLogged_ = false;
    nextRefresh_ = -1e9;  // publish at once
    return true;
}

// Copies the reason before redisFree, since errstr lives in the context. Freeing the connection
// also discards unread answers, so a caller may return in the middle of a pipeline. others_ is
// emptied because its redirects can no longer be kept current, while owned_ stays for a later
// connection to release.
void Presence::Failed(const std::string& what) {
    std::string why = redis_ && redis_->err ? redis_->errstr : "an error answer";
    log_("rooms: presence: Redis at " + host_ + ":" + std::to_string(port_) + " failed at " + what + ": " +
         why + "; serving this server's rooms alone until it is back");
    downLogged_ = true;
    if (redis_) redisFree(redis_);
    redis_ = nullptr;
    others_.clear();
}

// Seven fields parted by tabs; an open room with two of four players ends in 2, 4, 1 and its
// creation time. The scripts compare the start of this string, so layout and id must stay first,
// each followed by a tab, and Parse reads the fields by position.
std::string Presence::Value(const DirectoryRoom& room) const {
    return std::string(kLayout) + "\t" + id_ + "\t" + config_.address + "\t" +
           std::to_string(room.listing.players) + "\t" + std::to_string(room.listing.limit) + "\t" +
           (room.listing.open ? "1" : "0") + "\t" + std::to_string(room.created);
}

// The key must start with kKeyPrefix, which is cut off by length without a test.
std::optional<DirectoryRoom> Presence::Parse(const std::string& key, const std::string& value,
                                             std::string& why) const {
    DirectoryRoom d;
    d.listing.name = key.substr(std::string(kKeyPrefix).size());
    if (!IsValidName(d.listing.name, why)) {
        why = "room name " + why;
        return std::nullopt;
    }
    std::vector<std::string> f = Split(value, '\t');
    if (f.size() != 7 || f[0] != kLayout) {
        why = "not a room entry of this layout";
        return std::nullopt;
    }
    if (f[1] == id_) {
        // Lookup and Refresh compare this exact text to stay quiet about the server's own entries,
        // so it must change in all three places together.
        why = "this server's own";
        return std::nullopt;
    }
    std::string host, error;
    uint16_t port = 0;
    if (f[1].empty() || f[2].size() > kMaxAddressBytes || !ParseListenAddress(f[2], host, port, error) ||
        port == 0) {
        why = "server address \"" + f[2] + "\" is not host:port";
        return std::nullopt;
    }
    int64_t players = 0, limit = 0, open = 0, created = 0;
    // players is not held against limit here; the hub tests players < limit, so an entry with more
    // players than its limit counts as full.
    if (!Number(f[3], 0, kMaxRoomPlayers, players) ||
        !Number(f[4], kMinRoomPlayers, kMaxRoomPlayers, limit) || !Number(f[5], 0, 1, open) ||
        !Number(f[6], 0, INT64_MAX / 2, created)) {
        why = "players, limit, open switch or creation time out of range";
        return std::nullopt;
    }
    d.address = f[2];
    d.listing.players = static_cast<int>(players);
    d.listing.limit = static_cast<int>(limit);
    d.listing.open = open == 1;
    d.created = created;
    return d;
}

// NX makes Redis store the key only if it does not exist, so of two servers claiming at once one
// gets a nil answer and the name is taken. It looks at existence, not at the owner. The key
// expires unless Refresh renews it.
NameClaim Presence::Claim(const DirectoryRoom& room) {
    if (!redis_) return NameClaim::unavailable;
    Reply r = Run(redis_, {"SET", kKeyPrefix + room.listing.name, Value(room), "NX", "PX",
                           std::to_string(config_.ttlMilliseconds)});
    if (!r || r->type == REDIS_REPLY_ERROR) {
        Failed("claiming room \"" + room.listing.name + "\"");
        return NameClaim::unavailable;
    }
    if (r->type == REDIS_REPLY_NIL) return NameClaim::taken;
    owned_.insert(room.listing.name);
    return NameClaim::claimed;
}

// The local records go even when Redis is away; the key then expires, as Refresh renews only the
// rooms it is handed. Clearing conflicted_ lets a later room of the same name log its own
// conflict.
void Presence::Release(const std::string& name) {
    owned_.erase(name);
    conflicted_.erase(name);
    if (!redis_) return;
    Reply r = Run(redis_,
                  {"EVAL", kReleaseScript, "1", kKeyPrefix + name, std::string(kLayout) + "\t" + id_ + "\t"});
    if (!r || r->type == REDIS_REPLY_ERROR) Failed("releasing room \"" + name + "\"");
}

// Asks Redis directly rather than searching others_, so a room created since the last Refresh is
// found too. A missing key, an unreadable entry and a failure all give nothing.
std::optional<DirectoryRoom> Presence::Lookup(const std::string& name) {
    if (!redis_) return std::nullopt;
    Reply r = Run(redis_, {"GET", kKeyPrefix + name});
    if (!r || r->type == REDIS_REPLY_ERROR) {
        Failed("looking up room \"" + name + "\"");
        return std::nullopt;
    }
    if (r->type != REDIS_REPLY_STRING) return std::nullopt;
    std::string why;
    auto d = Parse(kKeyPrefix + name, std::string(r->str, r->len), why);
    if (!d && why != "this server's own")
        log_("rooms: presence: skipped the entry of room \"" + name + "\" in Redis: " + why);
    return d;
}

// Without a connection both times must have passed, so no turn is spent on a Refresh that Connect
// would refuse.
bool Presence::Due(double now) const { return now >= nextRefresh_ && (redis_ || now >= nextAttempt_); }

// Returns whether the others' list changed, so that the hub knows to send the lobby again.
// wasShared is taken first because Failed empties others_: losing a list that had rooms is a
// change as well. The interval is a third of the time-to-live, in seconds: 3000 ms / 3000.0 = 1 s.
bool Presence::Refresh(double now, const std::vector<DirectoryRoom>& own) {
    nextRefresh_ = now + config_.ttlMilliseconds / 3000.0;
    bool wasShared = !others_.empty();
    if (!Connect(now)) {
        others_.clear();
        return wasShared;
    }

    // Ours, all in one round trip; a name another server took while Redis forgot ours stays theirs.
    const std::string mine = std::string(kLayout) + "\t" + id_ + "\t";
    const std::string ttl = std::to_string(config_.ttlMilliseconds);
    for (const DirectoryRoom& d : own)
        Append(redis_, {"EVAL", kRefreshScript, "1", kKeyPrefix + d.listing.name, Value(d), mine, ttl});
    // Walks own in the same order as the Append loop, which pairs each answer with its room. The
    // answers must be read to the end before the SCAN below reuses the connection.
    for (const DirectoryRoom& d : own) {
        Reply r = Next(redis_);
        if (!r || r->type == REDIS_REPLY_ERROR) {
            Failed("publishing this server's rooms");
            return wasShared;
        }
        if (r->type == REDIS_REPLY_INTEGER && r->integer == 1) {
            owned_.insert(d.listing.name);
        } else if (conflicted_.insert(d.listing.name).second) {
            owned_.erase(d.listing.name);
            log_("rooms: presence: room \"" + d.listing.name +
                 "\" is held by another server as well (taken while Redis was away); it stays out of the "
                 "shared lobby");
        }
    }

    // The others'.
    std::vector<std::string> keys;
    // "0" both starts a scan and marks its end, hence the test after the body. A page may be empty
    // while the cursor is still not "0".
    std::string cursor = "0";
    do {
        Reply r = Run(redis_, {"SCAN", cursor, "MATCH", std::string(kKeyPrefix) + "*", "COUNT", "1000"});
        if (!r || r->type != REDIS_REPLY_ARRAY || r->elements != 2 ||
            r->element[0]->type != REDIS_REPLY_STRING || r->element[1]->type != REDIS_REPLY_ARRAY) {
            Failed("listing the rooms");
            return wasShared;
        }
        cursor.assign(r->element[0]->str, r->element[0]->len);
        for (size_t i = 0; i < r->element[1]->elements; ++i) {
            const redisReply* k = r->element[1]->element[i];
            if (k->type == REDIS_REPLY_STRING) keys.emplace_back(k->str, k->len);
        }
    } while (cursor != "0");
    std::vector<DirectoryRoom> found;
    size_t bad = 0;
    std::string firstBad;
    for (size_t start = 0; start < keys.size(); start += kBatch) {
        std::vector<std::string> args{"MGET"};
        size_t end = std::min(keys.size(), start + kBatch);
        args.insert(args.end(), keys.begin() + static_cast<std::ptrdiff_t>(start),
                    keys.begin() + static_cast<std::ptrdiff_t>(end));
        Reply r = Run(redis_, args);
        if (!r || r->type != REDIS_REPLY_ARRAY || r->elements != end - start) {
            Failed("reading the rooms");
            return wasShared;
        }
        // MGET answers in the order of its arguments, so element i belongs to keys[start + i]; the
        // size check above keeps that index in range.
        for (size_t i = 0; i < r->elements; ++i) {
            const redisReply* v = r->element[i];
            if (v->type != REDIS_REPLY_STRING) continue;  // expired since the scan
            const std::string& key = keys[start + i];
            std::string why;
            if (auto d = Parse(key, std::string(v->str, v->len), why)) {
                found.push_back(std::move(*d));
            } else if (why != "this server's own") {
                if (bad++ == 0) firstBad = "\"" + key + "\": " + why;
            }
        }
    }
    // At most one line in ten seconds, since a foreign entry would otherwise be reported on each
    // refresh.
    if (bad > 0 && now - lastBadLog_ >= 10) {
        lastBadLog_ = now;
        log_("rooms: presence: skipped " + std::to_string(bad) +
             " unreadable room entries in Redis, the first " + firstBad);
    }
    // SCAN returns keys in no fixed order. Sorting by age, then name, keeps an unchanged set of
    // rooms from looking changed to SameRooms, and makes random joins try the oldest remote rooms
    // first.
    std::sort(found.begin(), found.end(), [](const DirectoryRoom& a, const DirectoryRoom& b) {
        return a.created != b.created ? a.created < b.created : a.listing.name < b.listing.name;
    });
    bool changed = !SameRooms(found, others_);
    others_ = std::move(found);
    return changed;
}

}  // namespace tb::rooms
