#include "platform/social/SocialNetwork.h"

#include <cctype>

namespace tb {
namespace {

// What answers while no network is installed: every request fails at once.
class NoSocialNetwork final : public SocialNetwork {
public:
    // Initialisation still completes, so startup code that waits for it goes on and meets the
    // error only when it makes a request.
    void Init(InitDone done) override {
        if (done) done();
    }
    bool IsInitialized() const override { return true; }
    void ActivateApp() override {}
    void LogInWithReadPermissions(const std::vector<std::string>&, LoginDone done) override { Fail(done); }
    void LogInWithPublishPermissions(const std::vector<std::string>&, LoginDone done) override { Fail(done); }
    bool IsLoggedIn() const override { return false; }
    std::string UserId() const override { return ""; }
    void Graph(const std::string&, GraphMethod, const SocialFormFields&, GraphDone done) override {
        GraphAnswer answer;
        answer.error = kError;
        if (done) done(answer);
    }
    void ShareLink(const ShareLinkContent&, DialogDone done) override { FailDialog(done); }
    void AppRequest(const AppRequestContent&, DialogDone done) override { FailDialog(done); }
    void LogOut() override {}

private:
    static constexpr const char* kError = "no social network";
    static void Fail(const LoginDone& done) {
        LoginAnswer answer;
        answer.error = kError;
        if (done) done(answer);
    }
    static void FailDialog(const DialogDone& done) {
        DialogAnswer answer;
        answer.error = kError;
        if (done) done(answer);
    }
};

// A local static is built on first use, so it is ready even when another file's static initialiser
// asks for the network.
std::unique_ptr<SocialNetwork>& Slot() {
    static std::unique_ptr<SocialNetwork> network;
    return network;
}

}  // namespace

SocialNetwork& SocialNetwork::Current() {
    static NoSocialNetwork none;
    auto& slot = Slot();
    // The cast gives both branches the same type. The reference is good only until the next
    // Install, which destroys the network it replaces.
    return slot ? *slot : static_cast<SocialNetwork&>(none);
}

void SocialNetwork::Install(std::unique_ptr<SocialNetwork> network) { Slot() = std::move(network); }

bool SocialNetwork::Installed() { return static_cast<bool>(Slot()); }

// A malformed entry is skipped by itself and the rest keep their order, so the result can be
// shorter than "data".
std::vector<SocialScoreEntry> ReadScoreEntries(const Json& dictionary) {
    std::vector<SocialScoreEntry> entries;
    if (!dictionary.is_object()) return entries;
    auto data = dictionary.find("data");
    if (data == dictionary.end() || !data->is_array()) return entries;
    for (const Json& entry : *data) {
        if (!entry.is_object()) continue;
        auto user = entry.find("user");
        auto score = entry.find("score");
        if (user == entry.end() || !user->is_object() || score == entry.end()) continue;
        auto name = user->find("name");
        if (name == user->end() || !name->is_string()) continue;
        SocialScoreEntry e;
        e.name = name->get<std::string>();
        auto id = user->find("id");
        // A missing id leaves e.id empty. An id sent as a number is written out as text, so 11
        // becomes "11"; the score below is treated the same way.
        if (id != user->end()) e.id = id->is_string() ? id->get<std::string>() : id->dump();
        e.scoreText = score->is_string() ? score->get<std::string>() : score->dump();
        entries.push_back(std::move(e));
    }
    return entries;
}

bool IsGraphId(const std::string& id) {
    // The empty string needs its own test, because the loop below would let it through.
    if (id.empty() || id.size() > 20) return false;
    // isdigit is undefined for negative values, which a plain char can hold for bytes above 127;
    // hence unsigned char.
    for (unsigned char c : id)
        if (!std::isdigit(c)) return false;
    return true;
}

}  // namespace tb
