/*
 * Answers the game's social requests over HTTP, keeping accounts, scores, friendships and
 * invitations in a SocialStore. ParseSocialOptions fills the options, the constructor registers
 * the routes, and then Bind must succeed before Run serves requests until Stop. Every route runs
 * inside guarded, which turns an exception into a 500 answer. Apart from making an account and
 * fetching a picture by id, each route first asks caller to turn the access token into an account.
 * Handlers run on several pool threads and share options_ and store_ with no lock taken here.
 */
#include "server/social/SocialServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tb::social {
namespace {

using Json = nlohmann::json;

constexpr size_t kMaxPicture = 1024 * 1024;
constexpr int kMaxPictureSide = 2048;
constexpr size_t kMaxName = 24;  // bytes of UTF-8
constexpr int kFriendsLimit = 30;
// Counted after empty and overlong codes have been dropped, so those do not use up the allowance.
constexpr size_t kMaxRecipients = 100;

void LogLine(const std::string& text) {
    // One mutex for the whole process keeps lines from different request threads from mixing. The
    // stamp is UTC, and gmtime_r fills a local struct rather than a shared one.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::cerr << stamp << ' ' << text << '\n';
}

void Answer(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Error(httplib::Response& res, int status, const std::string& message) {
    Answer(res, status, Json{{"error", {{"message", message}}}});
}

// Accepts the text only if all of it is a number within low and high, both included. Empty text, a
// leading space or plus sign, trailing characters as in "12a", and values too large for 64 bits
// all give nullopt.
std::optional<int64_t> Number(const std::string& text, int64_t low, int64_t high) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Two lowercase digits per byte, high half first: 0xAF becomes "af", and 32 bytes become 64
// characters.
std::string Hex(const unsigned char* bytes, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Returns 64 hex digits, or "" when the random source fails. Callers must test for "" before
// making an account with the result.
std::string FreshToken() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return "";
    return Hex(bytes, sizeof bytes);
}

bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxName) return false;
    // The unsigned type matters: as signed chars, the bytes of non-ASCII UTF-8 letters would be
    // negative, fall below 0x20 and be refused.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == ';') return false;  // ';' would split a score-server row
    return true;
}

// Without a space, find gives npos and substr keeps the whole name: "Big Fox" gives "Big", "Fox"
// stays "Fox".
std::string FirstWord(const std::string& name) { return name.substr(0, name.find(' ')); }

// Tells JPEG by its first two bytes and calls everything else PNG. That is enough because
// /accounts accepts only these two formats and generated avatars are PNG.
std::string PictureType(const std::string& bytes) {
    if (bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8)
        return "image/jpeg";
    return "image/png";
}

// The size a PNG or JPEG says it has, from its header; false for anything else. Players' pictures
// are only stored and handed back, never decoded here.
bool PictureSize(const std::string& b, int& width, int& height) {
    // The inner cast stops bytes from 0x80 up being sign-extended, which would spoil the shifts
    // below.
    auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(b[i])); };
    // A PNG starts with an 8-byte signature, then the IHDR chunk: its length at 8, its name at 12,
    // width at 16 and height at 20. Hence at least 24 bytes.
    if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0) {
        // Big-endian, so 00 00 02 00 is 512. The mask clears the top bit to keep the int from
        // going negative; a value of just that bit becomes 0 and is refused below.
        width = static_cast<int>((byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19)) & 0x7fffffff);
        height = static_cast<int>((byte(20) << 24 | byte(21) << 16 | byte(22) << 8 | byte(23)) & 0x7fffffff);
        return width > 0 && height > 0;
    }
    if (b.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return false;
    size_t i = 2;
    // Walks the JPEG segments after the two-byte start marker. Each is FF, a marker byte and a
    // two-byte length, and the walk stops at the first frame header, which holds the size.
    while (i + 4 <= b.size()) {
        if (byte(i) != 0xFF) return false;
        const unsigned marker = byte(i + 1);
        const size_t length = byte(i + 2) << 8 | byte(i + 3);
        // C0 to CF are frame headers apart from C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding settings), whose bytes would be misread as a size.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Nine bytes are needed: marker 2, length 2, sample precision 1, height 2, width 2.
            // Height comes before width.
            if (i + 9 > b.size()) return false;
            height = static_cast<int>(byte(i + 5) << 8 | byte(i + 6));
            width = static_cast<int>(byte(i + 7) << 8 | byte(i + 8));
            return width > 0 && height > 0;
        }
        if (length < 2) return false;
        // The length counts its own two bytes but not the marker, so a segment at 2 with length 16
        // puts the next one at 20. A length below 2 is impossible and was refused above.
        i += 2 + length;
    }
    return false;
}

Json Entry(const ScoreRow& row) {
    // The id goes out as a string, so a reader that keeps numbers as doubles loses no digits.
    return Json{{"score", row.score}, {"user", {{"name", row.name}, {"id", std::to_string(row.id)}}}};
}

}  // namespace

// The store gets this hash in place of the token, both when an account is made and when caller
// looks one up. Both sides must use the same function: changing it would leave every existing
// token unmatched.
std::string TokenHash(const std::string& token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(token.data(), token.size(), digest, &n, EVP_sha256(), nullptr);
    return Hex(digest, n);
}

// Draws a 128 by 128 PNG from the id alone: the mixed id picks one of six colours and 15 bits that
// switch cells on in a five by five grid, mirrored left to right. The same id gives the same
// pixels.
std::string GeneratedAvatar(int64_t id) {
    uint64_t h = static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    const unsigned char palette[6][3] = {{231, 76, 60},  {46, 134, 222}, {39, 174, 96},
                                         {155, 89, 182}, {243, 156, 18}, {22, 160, 133}};
    const unsigned char* color = palette[h % 6];
    // Five cells of 24 and a margin of 4 on both sides make 128, so the four numbers must change
    // together.
    constexpr int kSide = 128, kCells = 5, kCell = 24, kMargin = 4;
    std::vector<unsigned char> pixels(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int cx = (x - kMargin) / kCell, cy = (y - kMargin) / kCell;
            bool on = false;
            // The margin test is needed because integer division rounds towards zero: x = 0 gives
            // cell 0, not -1. On the far side x = 124 gives cell 5, which the kCells test leaves
            // out.
            if (x >= kMargin && y >= kMargin && cx < kCells && cy < kCells) {
                // Columns 3 and 4 reuse 1 and 0, so three bits describe a row of five cells.
                const int mirrored = cx < 3 ? cx : kCells - 1 - cx;
                // Uses bits 8 to 22, three per row. Row 2, column 4 mirrors to column 0 and reads
                // bit 14.
                on = (h >> (8 + cy * 3 + mirrored)) & 1;
            }
            unsigned char* p = &pixels[(y * kSide + x) * 4];
            // Cells that are off get a pale tint of the same colour: 231 becomes 235 + 7 = 242.
            // The sum cannot pass 242, so it fits a byte.
            for (int c = 0; c < 3; ++c)
                p[c] = on ? color[c] : static_cast<unsigned char>(235 + color[c] / 32);
            p[3] = 255;
        }
    }
    std::string png;
    // The writer takes a plain function pointer, so the lambda captures nothing and reaches png
    // through the context argument.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<size_t>(size));
        },
        &png, kSide, kSide, 4, pixels.data(), kSide * 4);
    return png;
}

// Later sources win: the command line is read first, then the settings file it names, then the
// environment. On false, error holds the message to show, and o may already be partly filled.
bool ParseSocialOptions(int argc, char** argv, SocialOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i past the value it takes, so the loop does not read that value as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--listen") {
            if (!value(v)) return false;
            // Splits at the last colon, so "[::1]:8766" gives host "[::1]" and port 8766. A
            // missing colon, an empty host or a bad port is refused.
            const size_t colon = v.rfind(':');
            auto port = colon == std::string::npos ? std::nullopt : Number(v.substr(colon + 1), 0, 65535);
            if (!port || colon == 0) {
                error = "--listen needs HOST:PORT, not '" + v + "'";
                return false;
            }
            o.host = v.substr(0, colon);
            o.port = static_cast<int>(*port);
        } else if (a == "--db") {
            if (!value(o.db)) return false;
        } else if (a == "--settings") {
            if (!value(o.settings)) return false;
        } else if (a == "--threads") {
            if (!value(v)) return false;
            auto n = Number(v, 1, 256);
            if (!n) {
                error = "--threads needs a count from 1 to 256, not '" + v + "'";
                return false;
            }
            o.threads = static_cast<int>(*n);
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return false;
        }
    }
    if (!o.settings.empty()) {
        std::ifstream in(o.settings);
        std::stringstream text;
        text << in.rdbuf();
        // The flags ask for no exceptions, so bad JSON comes back as a discarded value, and allow
        // comments in the file.
        Json file = Json::parse(text.str(), nullptr, false, true);
        if (!in || file.is_discarded() || !file.is_object()) {
            error = "cannot read the settings file " + o.settings;
            return false;
        }
        // Without the section both values stay as they were. A key missing from a section that is
        // there becomes "", which the final check refuses unless the environment supplies it.
        Json section = file.value("SocialNetwork", Json::object());
        if (section.is_object()) {
            o.appId = section.value("appId", "");
            o.clientToken = section.value("clientToken", "");
        }
    }
    // A variable that is set but empty counts as unset and does not wipe the file's value.
    if (const char* id = std::getenv("TRUNDLEBOLT_SOCIAL_APP_ID"); id && *id) o.appId = id;
    if (const char* t = std::getenv("TRUNDLEBOLT_SOCIAL_CLIENT_TOKEN"); t && *t) o.clientToken = t;
    // Help needs no credentials, so it passes without them.
    if (!o.help && (o.appId.empty() || o.clientToken.empty())) {
        error =
            "no application id and client token: give --settings FILE or set TRUNDLEBOLT_SOCIAL_APP_ID and "
            "TRUNDLEBOLT_SOCIAL_CLIENT_TOKEN";
        return false;
    }
    return true;
}

// Written by hand, so options and limits changed in ParseSocialOptions must be changed here too.
std::string SocialUsage() {
    return "Usage: trundlebolt-social [OPTIONS]\n"
           "The game's social service: accounts, friends, friends' scores, pictures and invitations.\n"
           "\n"
           "  --listen HOST:PORT  where to answer (default 127.0.0.1:8766; port 0 picks a free one)\n"
           "  --db sqlite:PATH    the database (default $XDG_DATA_HOME/trundlebolt/social.db)\n"
           "  --settings FILE     a JSON file whose \"SocialNetwork\" section names the application\n"
           "                      (\"appId\") and its client token (\"clientToken\"), as the game's\n"
           "                      assets/settings/Deployment.json does\n"
           "  --threads N         request threads (default 4)\n"
           "  --help              this text\n"
           "\n"
           "Environment: TRUNDLEBOLT_SOCIAL_APP_ID and TRUNDLEBOLT_SOCIAL_CLIENT_TOKEN replace the\n"
           "settings file's values. The client token and players' access tokens are never logged;\n"
           "the database keeps only the tokens' SHA-256.\n";
}

SocialServer::SocialServer(const SocialOptions& options, SocialStore& store)
    : options_(options), store_(store), http_(std::make_unique<httplib::Server>()) {
    const int threads = options_.threads;
    // The lambda copies the count instead of reading options_ later. httplib calls it when
    // listening starts, and deletes the pool itself.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http_->set_payload_max_length(2 * kMaxPicture);
    Routes();
}

// Defined here because deleting the httplib::Server held by the unique_ptr needs its full type.
SocialServer::~SocialServer() = default;

bool SocialServer::Bind() {
    // The two calls report differently: one returns the port or -1, the other a bool. Both are
    // brought to a port number or -1, so port_ holds the real port even when 0 was asked for.
    port_ = options_.port == 0 ? http_->bind_to_any_port(options_.host)
                               : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port_ < 0) {
        LogLine("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
        return false;
    }
    LogLine("listening on " + options_.host + ":" + std::to_string(port_));
    return true;
}

// Blocks the calling thread until the server stops, so Stop has to come from another one.
void SocialServer::Run() { http_->listen_after_bind(); }

void SocialServer::Stop() { http_->stop(); }

// caller and picture are locals, so the handlers hold copies of them; a reference would dangle
// once Routes returns. They also keep this, so the SocialServer must outlive all requests.
void SocialServer::Routes() {
    using httplib::Request;
    using httplib::Response;
    // The caller's account, or an error answer already given.
    auto caller = [this](const Request& req, Response& res) -> std::optional<Account> {
        if (req.get_param_value("app_id") != options_.appId) {
            Error(res, 403, "unknown application");
            return std::nullopt;
        }
        const std::string token = req.get_param_value("access_token");
        // An empty token never reaches the store. On nullopt the 401 or 403 is already written, so
        // a handler must return at once or it would overwrite that answer.
        auto account = token.empty() ? std::nullopt : store_.ByToken(TokenHash(token));
        if (!account) Error(res, 401, "unknown or missing access token");
        return account;
    };
    auto guarded = [](auto handler) {
        return [handler](const Request& req, Response& res) {
            try {
                handler(req, res);
            } catch (const std::exception& e) {
                // The details go to the log and the client gets only a general message. The path
                // is logged without its query string, where an access token may stand.
                LogLine(req.method + " " + req.path + " failed: " + e.what());
                Error(res, 500, "the service could not answer");
            }
        };
    };

    http_->Post(
        "/accounts", guarded([this](const Request& req, Response& res) {
            // No access token exists yet at this point, so the application's own client token is
            // checked instead.
            if (req.get_param_value("app_id") != options_.appId ||
                req.get_param_value("client_token") != options_.clientToken) {
                LogLine("POST /accounts refused: unknown application or client token");
                Error(res, 403, "unknown application or client token");
                return;
            }
            const std::string name = req.get_param_value("name");
            if (!ValidName(name)) {
                Error(res, 400, "the name must be 1 to 24 bytes without control characters or ';'");
                return;
            }
            std::string picture = req.get_param_value("picture");
            if (!picture.empty()) {
                int w = 0, h = 0;
                // The byte limit is tested before the header is read. The sides are those the
                // header claims, and an absent picture skips these checks.
                const bool readable = picture.size() <= kMaxPicture && PictureSize(picture, w, h);
                if (!readable || w > kMaxPictureSide || h > kMaxPictureSide) {
                    Error(res, 400, "the picture must be a PNG or JPEG of at most 1 MB and 2048 x 2048");
                    return;
                }
            }
            const std::string token = FreshToken();
            if (token.empty()) {
                Error(res, 500, "the random source failed");
                return;
            }
            // The store receives only the hash; the plain token leaves in the answer below and
            // cannot be read back later.
            Account account = store_.Create(name, picture, TokenHash(token));
            if (picture.empty()) {
                // Drawn once the id is known, so that the same account always looks the same.
                picture = GeneratedAvatar(account.id);
                store_.SetPicture(account.id, picture);
            }
            LogLine("account " + std::to_string(account.id) + " made");
            Answer(res, 200,
                   Json{{"id", std::to_string(account.id)}, {"access_token", token}, {"code", account.code}});
        }));

    http_->Get("/me", guarded([caller](const Request& req, Response& res) {
                   auto me = caller(req, res);
                   if (!me) return;
                   Answer(res, 200,
                          Json{{"id", std::to_string(me->id)},
                               {"first_name", FirstWord(me->name)},
                               {"name", me->name},
                               {"code", me->code}});
               }));

    // An empty result from the store is answered with 404, so a picture must never be stored
    // empty.
    auto picture = [this](int64_t id, Response& res) {
        std::string bytes = store_.Picture(id);
        if (bytes.empty()) {
            Error(res, 404, "no such user");
            return;
        }
        res.set_content(bytes, PictureType(bytes));
    };
    http_->Get("/me/picture", guarded([caller, picture](const Request& req, Response& res) {
                   if (auto me = caller(req, res)) picture(me->id, res);
               }));
    // Takes no token, so a picture loads by its address alone. Eighteen digits always fit in 64
    // bits, which leaves zero as the only value Number refuses here.
    http_->Get(R"(/(\d{1,18})/picture)", guarded([picture](const Request& req, Response& res) {
                   auto id = Number(req.matches[1], 1, INT64_MAX);
                   if (!id) {
                       Error(res, 404, "no such user");
                       return;
                   }
                   picture(*id, res);
               }));

    http_->Post("/me/scores", guarded([this, caller](const Request& req, Response& res) {
                    auto me = caller(req, res);
                    if (!me) return;
                    // A missing score is empty text and fails like any other bad number. The upper
                    // limit, 2000000000, still fits a signed 32-bit integer.
                    auto score = Number(req.get_param_value("score"), 0, 2000000000);
                    if (!score) {
                        Error(res, 400, "score must be a whole number from 0");
                        return;
                    }
                    store_.PostScore(options_.appId, me->id, *score);
                    Answer(res, 200, Json{{"success", true}});
                }));

    http_->Get(R"(/(\d{1,18})/scores)", guarded([this, caller](const Request& req, Response& res) {
                   auto me = caller(req, res);
                   if (!me) return;
                   auto id = Number(req.matches[1], 1, INT64_MAX);
                   Json data = Json::array();
                   // Only the player's own score and their friends' are theirs to read.
                   if (id && (*id == me->id || store_.AreFriends(me->id, *id))) {
                       if (auto row = store_.Score(options_.appId, *id)) data.push_back(Entry(*row));
                   }
                   Answer(res, 200, Json{{"data", data}});
               }));

    http_->Get("/app/scores", guarded([this, caller](const Request& req, Response& res) {
                   auto me = caller(req, res);
                   if (!me) return;
                   Json data = Json::array();
                   for (const ScoreRow& row : store_.FriendScores(options_.appId, me->id, kFriendsLimit))
                       data.push_back(Entry(row));
                   Answer(res, 200, Json{{"data", data}});
               }));

    http_->Post("/apprequests", guarded([this, caller](const Request& req, Response& res) {
                    auto me = caller(req, res);
                    if (!me) return;
                    std::vector<std::string> codes;
                    std::stringstream list(req.get_param_value("to"));
                    for (std::string code; std::getline(list, code, ',');) {
                        // "AB,,CD" yields two codes; empty ones and those over 12 bytes are
                        // dropped without an error.
                        if (!code.empty() && code.size() <= 12) codes.push_back(code);
                    }
                    if (codes.empty() || codes.size() > kMaxRecipients) {
                        Error(res, 400, "to must name 1 to 100 friend codes");
                        return;
                    }
                    std::string to;
                    int64_t request = 0;
                    for (const std::string& code : codes) {
                        auto friendAccount = store_.ByCode(code);
                        // Unknown codes and the caller's own are skipped, and the rest still go
                        // through. A code given twice is handled twice and its id listed twice.
                        if (!friendAccount || friendAccount->id == me->id) continue;
                        // Naming a friend code befriends its owner right away; this handler has no
                        // step where the other player accepts.
                        store_.Befriend(me->id, friendAccount->id);
                        // Each round overwrites request, so the answer carries the id of the last
                        // invitation, while to lists every account invited.
                        request = store_.Invite(options_.appId, me->id, friendAccount->id);
                        if (!to.empty()) to += ',';
                        to += std::to_string(friendAccount->id);
                    }
                    Json answer = Json::object();
                    // When no code led to an account the answer is an empty object, still with
                    // status 200.
                    if (!to.empty()) answer = Json{{"request", std::to_string(request)}, {"to", to}};
                    Answer(res, 200, answer);
                }));

    http_->Post(
        "/me/feed", guarded([this, caller](const Request& req, Response& res) {
            auto me = caller(req, res);
            if (!me) return;
            const std::string link = req.get_param_value("link");
            if (link.size() > 2048) {
                Error(res, 400, "the link is too long");
                return;
            }
            // The post's id joins account and share numbers: account 17 and share 5 give "17_5".
            // Only the link's length is checked, so an absent link is passed on as "".
            Answer(res, 200,
                   Json{{"id", std::to_string(me->id) + "_" + std::to_string(store_.Share(me->id, link))}});
        }));

    http_->Post("/activities", guarded([this, caller](const Request& req, Response& res) {
                    auto me = caller(req, res);
                    if (!me) return;
                    store_.Activate(options_.appId, me->id);
                    Answer(res, 200, Json{{"success", true}});
                }));
}

}  // namespace tb::social
