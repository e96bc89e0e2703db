#pragma once
// The social network's test double, driven answer by answer: every request waits in a queue until
// the test answers it, oldest first, so a test decides what the network said and when. Login state
// and the user id are the test's to set; initialisation completes at once unless held.

#include <deque>
#include <string>
#include <vector>

#include "platform/social/SocialNetwork.h"

namespace tb {

class ScriptedSocialNetwork final : public SocialNetwork {
public:
    enum class Kind { readLogin, publishLogin, graph, shareLink, appRequest };
    struct Call {
        Kind kind = Kind::graph;
        std::vector<std::string> permissions{};
        std::string path{};
        GraphMethod method = GraphMethod::get;
        SocialFormFields form{};
        ShareLinkContent share{};
        AppRequestContent request{};
        LoginDone login{};
        GraphDone graph{};
        DialogDone dialog{};
    };

    // ---- The test's side
    bool loggedIn = false;
    std::string userId = "";
    bool initialized = true;
    int activations = 0;

    size_t pending() const { return calls_.size(); }
    // The oldest unanswered call; the test must check pending() first.
    const Call& next() const { return calls_.front(); }
    // Every call ever made, answered or not, oldest first (without its callback).
    const std::vector<Call>& history() const { return history_; }

    // Answer the oldest call, which must be of the matching kind. A login that logs in sets
    // loggedIn and the user id given.
    void AnswerLogin(const LoginAnswer& answer, const std::string& id = "");
    void AnswerGraph(const GraphAnswer& answer);
    void AnswerGraphJson(const std::string& json);
    void AnswerGraphError(const std::string& error);
    void AnswerDialog(const DialogAnswer& answer);

    // ---- The network
    void Init(InitDone done) override;
    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override { ++activations; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) override;
    void LogInWithPublishPermissions(const std::vector<std::string>& permissions, LoginDone done) override;
    bool IsLoggedIn() const override { return loggedIn; }
    std::string UserId() const override { return loggedIn ? userId : ""; }
    void Graph(const std::string& path, GraphMethod method, const SocialFormFields& form,
               GraphDone done) override;
    void ShareLink(const ShareLinkContent& content, DialogDone done) override;
    void AppRequest(const AppRequestContent& content, DialogDone done) override;
    void LogOut() override { loggedIn = false; }

private:
    Call Take(Kind kind);
    void Push(Call call);

    std::deque<Call> calls_;
    std::vector<Call> history_;
};

}  // namespace tb
