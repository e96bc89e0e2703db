/*
 * Holds each login, Graph and dialog request as a Call tagged with its kind, and runs its callback
 * only when a test supplies the answer. Requests enter at the back through Push and answers leave
 * from the front through Take, so answers must follow the order of the requests and match their
 * kind, or std::logic_error is thrown. Init stands outside the queue and completes at once.
 */
#include "platform/social/ScriptedSocialNetwork.h"

#include <stdexcept>
#include <utility>

namespace tb {

void ScriptedSocialNetwork::Push(Call call) {
    // The copy has to be taken before the call is moved into the queue. Clearing its callbacks
    // keeps the history from holding on to whatever they captured.
    Call copy = call;
    copy.login = nullptr;
    copy.graph = nullptr;
    copy.dialog = nullptr;
    history_.push_back(std::move(copy));
    calls_.push_back(std::move(call));
}

ScriptedSocialNetwork::Call ScriptedSocialNetwork::Take(Kind kind) {
    // A test that answers what was not asked has lost track of the exchange: say so loudly.
    if (calls_.empty()) throw std::logic_error("ScriptedSocialNetwork: no call waits for an answer");
    // Checked before the pop, so an answer of the wrong kind throws and leaves the queue as it
    // was.
    if (calls_.front().kind != kind)
        throw std::logic_error("ScriptedSocialNetwork: the oldest call is of another kind");
    Call call = std::move(calls_.front());
    calls_.pop_front();
    return call;
}

void ScriptedSocialNetwork::Init(InitDone done) {
    initialized = true;
    if (done) done();
}

void ScriptedSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                     LoginDone done) {
    Push({.kind = Kind::readLogin, .permissions = permissions, .login = std::move(done)});
}

void ScriptedSocialNetwork::LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                                        LoginDone done) {
    Push({.kind = Kind::publishLogin, .permissions = permissions, .login = std::move(done)});
}

void ScriptedSocialNetwork::Graph(const std::string& path, GraphMethod method, const SocialFormFields& form,
                                  GraphDone done) {
    Push({.kind = Kind::graph, .path = path, .method = method, .form = form, .graph = std::move(done)});
}

void ScriptedSocialNetwork::ShareLink(const ShareLinkContent& content, DialogDone done) {
    Push({.kind = Kind::shareLink, .share = content, .dialog = std::move(done)});
}

void ScriptedSocialNetwork::AppRequest(const AppRequestContent& content, DialogDone done) {
    Push({.kind = Kind::appRequest, .request = content, .dialog = std::move(done)});
}

void ScriptedSocialNetwork::AnswerLogin(const LoginAnswer& answer, const std::string& id) {
    // Either login kind will do. With a graph call at the front, this asks Take for a readLogin,
    // which throws; an empty queue throws there too.
    const Kind kind = !calls_.empty() ? calls_.front().kind : Kind::readLogin;
    Call call = Take(kind == Kind::publishLogin ? Kind::publishLogin : Kind::readLogin);
    if (answer.loggedIn) {
        loggedIn = true;
        if (!id.empty()) userId = id;
    }
    // The call has left the queue and the login state is set by now, so the callback sees the new
    // user and may make further requests.
    if (call.login) call.login(answer);
}

void ScriptedSocialNetwork::AnswerGraph(const GraphAnswer& answer) {
    Call call = Take(Kind::graph);
    if (call.graph) call.graph(answer);
}

void ScriptedSocialNetwork::AnswerGraphJson(const std::string& json) {
    GraphAnswer answer;
    answer.rawText = json;
    // JSON that is not an object still arrives as an ok answer: rawText holds it, and the
    // dictionary stays an empty object.
    if (auto parsed = ParseJson(json, "ScriptedSocialNetwork answer"); parsed && parsed->is_object())
        answer.dictionary = *parsed;
    AnswerGraph(answer);
}

void ScriptedSocialNetwork::AnswerGraphError(const std::string& error) {
    GraphAnswer answer;
    answer.error = error;
    AnswerGraph(answer);
}

void ScriptedSocialNetwork::AnswerDialog(const DialogAnswer& answer) {
    const Kind kind = !calls_.empty() ? calls_.front().kind : Kind::shareLink;
    Call call = Take(kind == Kind::appRequest ? Kind::appRequest : Kind::shareLink);
    if (call.dialog) call.dialog(answer);
}

}  // namespace tb
