#pragma once
// The social network as the game sees it: initialisation, app activations, login with read or
// publish permissions, the logged-in user, Graph requests by path, the link-share dialog and the
// app-request (invitation) dialog. Every answer is handed to its callback on the main thread and
// every request gets exactly one answer.
//
// One network serves the process (Current). The game's own social service speaks HTTP
// (ServiceSocialNetwork); tests install the scripted double (ScriptedSocialNetwork). Without one
// installed every request fails with the error "no social network".

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Json.h"
#include "platform/web/WebRequest.h"

namespace tb {

enum class GraphMethod { get, post };

using SocialFormFields = std::vector<std::pair<std::string, std::string>>;

// A Graph answer: the raw JSON text, the same text parsed when it is an object, the picture when
// the path returns one, and "" or what went wrong.
struct GraphAnswer {
    std::string rawText;
    Json dictionary = Json::object();
    std::optional<WebPicture> picture;
    std::string error;
    bool ok() const { return error.empty(); }
};

struct LoginAnswer {
    bool loggedIn = false;
    bool cancelled = false;
    std::string error{};
};

struct ShareLinkContent {
    std::string contentAddress{}, title{}, description{}, pictureAddress{};
};

struct AppRequestContent {
    std::string message{}, title{}, data{};
    int maxRecipients = 100;
    // The recipients the player chose in the game's own invite dialog (friend codes); the
    // network's own picker, where it has one, fills this in itself.
    std::vector<std::string> to{};
};

// The dialogs' answers: the raw JSON text ("{\"to\":\"11,12\"}" for an app request) or an error.
struct DialogAnswer {
    std::string rawText{};
    bool cancelled = false;
    std::string error{};
};

class SocialNetwork {
public:
    using InitDone = std::function<void()>;
    using LoginDone = std::function<void(const LoginAnswer&)>;
    using GraphDone = std::function<void(const GraphAnswer&)>;
    using DialogDone = std::function<void(const DialogAnswer&)>;

    virtual ~SocialNetwork() = default;

    virtual void Init(InitDone done) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) = 0;
    virtual void LogInWithPublishPermissions(const std::vector<std::string>& permissions, LoginDone done) = 0;
    virtual bool IsLoggedIn() const = 0;
    // The access token's user id, "" when nobody is logged in.
    virtual std::string UserId() const = 0;
    virtual void Graph(const std::string& path, GraphMethod method, const SocialFormFields& form,
                       GraphDone done) = 0;
    virtual void ShareLink(const ShareLinkContent& content, DialogDone done) = 0;
    virtual void AppRequest(const AppRequestContent& content, DialogDone done) = 0;
    // Forgets the login (and its stored token).
    virtual void LogOut() = 0;

    static SocialNetwork& Current();
    // Replaces the process's network; null puts back the one that answers every request with an error.
    static void Install(std::unique_ptr<SocialNetwork> network);
    static bool Installed();
};

// The entries of a score answer: {"data": [{"score": 1, "user": {"name": "A", "id": "1"}}]}.
// Entries without "user", its "name" or "score" are left out; a missing or non-list "data" is none.
struct SocialScoreEntry {
    std::string name;
    std::string id;
    std::string scoreText;  // the score as the answer wrote it
};
std::vector<SocialScoreEntry> ReadScoreEntries(const Json& dictionary);

// Whether an id may go into a Graph path: one or more ASCII digits, no more than 20.
bool IsGraphId(const std::string& id);

}  // namespace tb
