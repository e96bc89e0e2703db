/*
 * Turns logins, Graph requests and dialogs into HTTP requests to one configured service, and turns
 * the replies into answers for the callbacks. The token, user id and login flag are shared state:
 * Init restores them from the preference store, KeepLogin writes them after an account is made,
 * and LogOut clears them. Both dialogs go through Graph, which adds the credentials and reads the
 * reply with ReadAnswer. Init has to run before a stored login can be used.
 */
#include "platform/social/ServiceSocialNetwork.h"

#include <cstdlib>
#include <utility>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/web/WebSystem.h"

namespace tb {
namespace {

WebRequestOptions Quiet() {
    WebRequestOptions options;
    options.logFailure = false;  // the callers log what a failure means to them
    return options;
}

// The order of the checks matters: a failed request is reported first, then a decoded picture is
// accepted, and only what is left must parse as a JSON object. rawText is filled in all cases, so
// a caller can still see the body behind an error.
GraphAnswer ReadAnswer(const WebRequest& request) {
    GraphAnswer answer;
    answer.rawText = request.text();
    if (!request.succeeded()) {
        // An empty error would make ok() true, so a failure without a text of its own gets one
        // here.
        answer.error = request.error().empty() ? "no answer" : request.error();
        return answer;
    }
    if (!request.picture().rgba.empty()) {
        answer.picture = request.picture();
        return answer;
    }
    if (auto parsed = ParseJson(answer.rawText, "social service answer"); parsed && parsed->is_object()) {
        answer.dictionary = std::move(*parsed);
    } else {
        answer.error = "the social service's answer is not a JSON object";
    }
    return answer;
}

WebSystem& Web() { return WebSystem::Of(Engine::Current()); }

PreferenceStore* Prefs() { return PreferenceStore::Current(); }

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

ServiceSocialNetwork::ServiceSocialNetwork(SocialServiceSettings settings) : settings_(std::move(settings)) {
    while (!settings_.address.empty() && settings_.address.back() == '/') settings_.address.pop_back();
}

// Each variable overrides its own field only. Env returns "" for an unset variable, so one that is
// set but empty also leaves the deployed value in place.
SocialServiceSettings ServiceSocialNetwork::FromEnvironment(SocialServiceSettings deployed) {
    if (std::string a = Env("TRUNDLEBOLT_SOCIAL_ADDRESS"); !a.empty()) {
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        if (a.rfind("http://", 0) == 0 || a.rfind("https://", 0) == 0) {
            deployed.address = a;
        } else {
            Log::Error(
                "ServiceSocialNetwork: TRUNDLEBOLT_SOCIAL_ADDRESS must start with http:// or https://; it is "
                "ignored");
        }
    }
    if (std::string id = Env("TRUNDLEBOLT_SOCIAL_APP_ID"); !id.empty()) deployed.appId = id;
    if (std::string t = Env("TRUNDLEBOLT_SOCIAL_CLIENT_TOKEN"); !t.empty()) deployed.clientToken = t;
    return deployed;
}

void ServiceSocialNetwork::Init(InitDone done) {
    if (PreferenceStore* prefs = Prefs()) {
        token_ = prefs->GetString(kTokenKey).value_or("");
        userId_ = prefs->GetString(kUserKey).value_or("");
    }
    // A token is only believed once the service has taken it (the first login or profile read).
    loggedIn_ = !token_.empty() && IsGraphId(userId_);
    initialized_ = true;
    if (done) done();
}

void ServiceSocialNetwork::ActivateApp() {
    // Activations count the players who come back; one who never logged in is nobody to count.
    if (settings_.address.empty() || !loggedIn_ || !Engine::HasCurrent()) return;
    Web().PostForm(settings_.address + "/activities", {{"app_id", settings_.appId}, {"access_token", token_}},
                   Quiet());
}

// The path may already carry a query: "/me?fields=id" continues with "&app_id=", while
// "/me/picture" starts one with "?app_id=". The values are form-encoded, but the path is used as
// given, so callers must encode what they put in it.
std::string ServiceSocialNetwork::Address(const std::string& path, bool withToken) const {
    std::string address = settings_.address + path;
    address += path.find('?') == std::string::npos ? '?' : '&';
    address += "app_id=" + FormEncode(settings_.appId);
    if (withToken) address += "&access_token=" + FormEncode(token_);
    return address;
}

// The members are set even when there is no preference store; the login then lasts only as long as
// this object.
void ServiceSocialNetwork::KeepLogin(const std::string& token, const std::string& id) {
    token_ = token;
    userId_ = id;
    loggedIn_ = true;
    if (PreferenceStore* prefs = Prefs()) {
        prefs->SetString(kTokenKey, token);
        prefs->SetString(kUserKey, id);
    }
}

// Purely local: no request is sent. The friend code goes too, since it belongs to the account
// being left.
void ServiceSocialNetwork::LogOut() {
    token_.clear();
    userId_.clear();
    code_.clear();
    loggedIn_ = false;
    if (PreferenceStore* prefs = Prefs()) {
        prefs->DeleteKey(kTokenKey);
        prefs->DeleteKey(kUserKey);
    }
}

void ServiceSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>&, LoginDone done) {
    // Kept as a lambda because it is needed both at once, when no token is stored, and later from
    // the reply handler. It captures done by value, as the prompt may answer after this method has
    // returned.
    auto ask = [this, done] {
        if (!prompt_) {
            Log::Warning("ServiceSocialNetwork: no login dialog in this game; the login fails");
            if (done) done({.error = "no login dialog"});
            return;
        }
        prompt_([this, done](std::optional<SocialProfileInput> input) {
            if (!input) {
                if (done) done({.cancelled = true});
                return;
            }
            CreateAccount(*input, done);
        });
    };
    if (token_.empty()) {
        ask();
        return;
    }
    // A stored token: the service says whether it still knows it.
    auto request = Web().Get(Address("/me?fields=id", true), Quiet());
    // The handler runs later and uses this, so the network object must still exist when the reply
    // arrives.
    request->onDone = [this, done, ask](const WebRequest& r) {
        if (r.succeeded()) {
            loggedIn_ = true;
            if (done) done({.loggedIn = true});
        } else if (r.responseCode() == 401) {
            // Only a 401 discards the stored login and turns to the prompt. Other failures, such
            // as an outage, keep the token so that a later attempt can try it again.
            Log::Info("ServiceSocialNetwork: the stored login is no longer known to the social service");
            LogOut();
            ask();
        } else {
            if (done) done({.error = "the social service did not answer: " + r.error()});
        }
    };
}

// Sends the client token rather than an access token, since the player has none yet. The login is
// kept only if the reply holds both a token and a usable id; otherwise the members and the store
// stay unchanged.
void ServiceSocialNetwork::CreateAccount(const SocialProfileInput& input, LoginDone done) {
    SocialFormFields form{{"app_id", settings_.appId},
                          {"client_token", settings_.clientToken},
                          {"name", input.name},
                          {"picture", input.picture}};
    auto request = Web().PostForm(settings_.address + "/accounts", form, Quiet());
    request->onDone = [this, done](const WebRequest& r) {
        GraphAnswer answer = ReadAnswer(r);
        const Json& d = answer.dictionary;
        // Each contains and is_string test comes before the read it guards. The id must pass
        // IsGraphId because Init applies the same test to the stored id and would not restore a
        // login that fails it.
        if (answer.ok() && d.contains("access_token") && d["access_token"].is_string() && d.contains("id") &&
            d["id"].is_string() && IsGraphId(d["id"].get<std::string>())) {
            KeepLogin(d["access_token"].get<std::string>(), d["id"].get<std::string>());
            // The friend code is optional: an account without one still counts as a login.
            if (d.contains("code") && d["code"].is_string()) code_ = d["code"].get<std::string>();
            if (done) done({.loggedIn = true});
            return;
        }
        Log::Warning("ServiceSocialNetwork: the social service made no account (" +
                     (answer.ok() ? std::string("unreadable answer") : answer.error) + ")");
        // A reply that parsed but lacked the needed fields has an empty error, so it needs a text
        // here or the caller would see a failure with no reason.
        if (done) done({.error = answer.ok() ? "unreadable answer" : answer.error});
    };
}

void ServiceSocialNetwork::LogInWithPublishPermissions(const std::vector<std::string>&, LoginDone done) {
    // The service grants every logged-in player the right to post their own scores.
    if (done) done({.loggedIn = loggedIn_, .error = loggedIn_ ? "" : "not logged in"});
}

void ServiceSocialNetwork::Graph(const std::string& path, GraphMethod method, const SocialFormFields& form,
                                 GraphDone done) {
    WebSystem& web = Web();
    WebRequestRef request;
    const bool picture = path.find("/picture") != std::string::npos;
    if (method == GraphMethod::post) {
        // Copied because the caller's form is const and the application id and token have to be
        // added to it.
        SocialFormFields fields = form;
        fields.emplace_back("app_id", settings_.appId);
        fields.emplace_back("access_token", token_);
        request = web.PostForm(settings_.address + path, fields, Quiet());
    } else if (picture) {
        request = web.GetPicture(Address(path, true), Quiet());
    } else {
        request = web.Get(Address(path, true), Quiet());
    }
    // path is captured by value, since the caller's string may be gone when the reply comes. The
    // prefix tested below includes the question mark, so "/me?fields=code" can update the friend
    // code but "/me/picture" cannot.
    request->onDone = [this, done, path](const WebRequest& r) {
        GraphAnswer answer = ReadAnswer(r);
        // The profile read carries the friend code the invite dialog shows.
        if (answer.ok() && path.rfind("/me?", 0) == 0 && answer.dictionary.contains("code") &&
            answer.dictionary["code"].is_string())
            code_ = answer.dictionary["code"].get<std::string>();
        if (done) done(answer);
    };
}

void ServiceSocialNetwork::ShareLink(const ShareLinkContent& content, DialogDone done) {
    Graph("/me/feed", GraphMethod::post,
          {{"link", content.contentAddress},
           {"name", content.title},
           {"description", content.description},
           {"picture", content.pictureAddress}},
          [done](const GraphAnswer& answer) {
              if (done) done({.rawText = answer.rawText, .error = answer.error});
          });
}

void ServiceSocialNetwork::AppRequest(const AppRequestContent& content, DialogDone done) {
    std::string to;
    // Blank codes are skipped so that the list has no empty places: "11", "" and "12" give
    // "11,12".
    for (const std::string& code : content.to) {
        if (code.empty()) continue;
        if (!to.empty()) to += ',';
        to += code;
    }
    // With nobody to invite, the answer is a cancellation given before this method returns, and no
    // request is sent.
    if (to.empty()) {
        if (done) done({.rawText = "{}", .cancelled = true});
        return;
    }
    Graph("/apprequests", GraphMethod::post,
          {{"to", to},
           {"message", content.message},
           {"title", content.title},
           {"data", content.data},
           {"max_recipients", std::to_string(content.maxRecipients)}},
          [done](const GraphAnswer& answer) {
              // On failure the raw text is dropped, so a body that came with an error cannot be
              // taken for a list of invited players.
              if (done) done({.rawText = answer.ok() ? answer.rawText : "", .error = answer.error});
          });
}

}  // namespace tb
