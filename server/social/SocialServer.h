#pragma once
// The social service over HTTP: the Graph paths the game reads and posts, answered with JSON or a
// picture. A player is an account made by POST /accounts (the game's login dialog), known after
// that by the access token it was given; the service keeps only the token's SHA-256. Friends are
// linked by invitation to a friend code. Requests name the application (app_id); accounts are
// made only for a known application's client token.
//
//   POST /accounts        app_id client_token name [picture] -> {"id","access_token","code"}
//   GET  /me              -> {"id","first_name","name","code"}
//   GET  /me/picture, GET /{id}/picture    -> PNG or JPEG (the second needs no token)
//   POST /me/scores       score              -> {"success":true}
//   GET  /{id}/scores     the player's own or a friend's score -> {"data":[...]}
//   GET  /app/scores      the player's and friends' scores, best first, at most 30
//   POST /apprequests     to (friend codes)  -> {"request","to":"ID,ID"}: makes friends
//   POST /me/feed         link name description picture -> {"id"}
//   POST /activities      counts the player as active today
// A missing or unknown token is 401, a bad field 400, an unknown application 403.

#include <memory>
#include <string>

#include "server/social/SocialStore.h"

namespace httplib {
class Server;
}

namespace tb::social {

struct SocialOptions {
    bool help = false;
    std::string host = "127.0.0.1";
    int port = 8766;       // 0: any free port
    std::string db;        // "sqlite:PATH"
    std::string settings;  // a file with a "SocialNetwork" section (appId, clientToken)
    std::string appId, clientToken;
    int threads = 4;
};

// Parses the command line; on failure returns false with `error` set. The application id and
// client token come from --settings, then from TRUNDLEBOLT_SOCIAL_APP_ID and
// TRUNDLEBOLT_SOCIAL_CLIENT_TOKEN; they are never taken from the command line, which others may
// read.
bool ParseSocialOptions(int argc, char** argv, SocialOptions& options, std::string& error);
std::string SocialUsage();

// SHA-256 of a token, hexadecimal.
std::string TokenHash(const std::string& token);
// A 128 x 128 PNG drawn from the account id: a symmetric pattern on a colour of its own.
std::string GeneratedAvatar(int64_t id);

class SocialServer {
public:
    SocialServer(const SocialOptions& options, SocialStore& store);
    ~SocialServer();
    bool Bind();
    int Port() const { return port_; }
    void Run();
    void Stop();

private:
    void Routes();
    SocialOptions options_;
    SocialStore& store_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = -1;
};

}  // namespace tb::social
