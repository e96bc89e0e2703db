#pragma once
// The social network on the game's own social service (trundlebolt-social), over HTTP.
//
// Login: a stored access token (preference store, "SocialToken") is tried first; when there is
// none, or the service no longer knows it, the game's login prompt asks the player for a display
// name and a picture and the service makes an account for them. The service keeps only a hash of
// the token; the token, the user id and the client token never go to the log.
//
// Graph paths are the service's own ("/me?fields=first_name", "/app/scores?..."), answered with
// JSON or a picture; the token and the application id travel as query fields of a GET and as form
// fields of a POST, so the web layer's logged addresses (without query) carry neither.
// The share dialog posts to "/me/feed"; the app-request dialog sends invitations to the friend
// codes the player typed (AppRequestContent::to), which makes the players friends.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/social/SocialNetwork.h"

namespace tb {

struct SocialServiceSettings {
    std::string address;  // "http://127.0.0.1:8766"
    std::string appId;
    std::string clientToken;
};

// What the player gave the login prompt: a display name and a PNG or JPEG picture (empty: the
// service draws an avatar).
struct SocialProfileInput {
    std::string name;
    std::string picture;
};

class ServiceSocialNetwork final : public SocialNetwork {
public:
    using ProfilePrompt = std::function<void(std::function<void(std::optional<SocialProfileInput>)>)>;

    static constexpr const char* kTokenKey = "SocialToken";
    static constexpr const char* kUserKey = "SocialUserId";

    // Requests go through the current engine's web system and the login is kept in the current
    // preference store, both looked up when used.
    explicit ServiceSocialNetwork(SocialServiceSettings settings);

    // The login dialog the game shows when there is no usable token. Without one a login fails.
    void SetProfilePrompt(ProfilePrompt prompt) { prompt_ = std::move(prompt); }
    // The player's friend code, known once the profile was read ("" before).
    const std::string& friendCode() const { return code_; }
    const std::string& address() const { return settings_.address; }

    void Init(InitDone done) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) override;
    void LogInWithPublishPermissions(const std::vector<std::string>& permissions, LoginDone done) override;
    bool IsLoggedIn() const override { return loggedIn_; }
    std::string UserId() const override { return loggedIn_ ? userId_ : ""; }
    void Graph(const std::string& path, GraphMethod method, const SocialFormFields& form,
               GraphDone done) override;
    void ShareLink(const ShareLinkContent& content, DialogDone done) override;
    void AppRequest(const AppRequestContent& content, DialogDone done) override;
    void LogOut() override;

    // Settings from the environment over the deployment's: TRUNDLEBOLT_SOCIAL_ADDRESS,
    // TRUNDLEBOLT_SOCIAL_APP_ID, TRUNDLEBOLT_SOCIAL_CLIENT_TOKEN.
    static SocialServiceSettings FromEnvironment(SocialServiceSettings deployed);

private:
    std::string Address(const std::string& path, bool withToken) const;
    void CreateAccount(const SocialProfileInput& input, LoginDone done);
    void KeepLogin(const std::string& token, const std::string& id);

    SocialServiceSettings settings_;
    ProfilePrompt prompt_;
    bool initialized_ = false;
    bool loggedIn_ = false;
    std::string token_, userId_, code_;
};

}  // namespace tb
