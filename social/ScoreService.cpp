/*
 * Builds the score server's forms, turns its ranking text into rows and runs the shared score
 * post. ScorePost::Ask snapshots the tallies into one process-wide PostState, queues the asker and
 * starts the request; Answered judges the reply, and Finish settles tallies and back-off before it
 * calls the queue. PostState has no lock, so these calls belong on one thread.
 */
#include "social/ScoreService.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Rounding.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/InstallSecret.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"

namespace tb {
namespace score {

WebFormFields PostForm(const std::string& idUser, const Tallies& tallies, const std::string& secret) {
    WebFormFields form = {
        {"table", kTable},
        {"idUser", idUser},
        {"name", Modules::fbName},
        {"avatar", Modules::fbLinkAvatar.empty() ? "Null" : Modules::fbLinkAvatar},
        {"score", std::to_string(static_cast<long long>(RoundHalfEven(Modules::totalScore)))},
        {"country", CountryCode()},
        {"win", std::to_string(tallies.win)},
        {"lose", std::to_string(tallies.lose)},
        {"fail", std::to_string(tallies.fail)},
    };
    if (!secret.empty()) form.emplace_back("secret", secret);
    return form;
}

WebFormFields RankingForm(const std::string* country) {
    WebFormFields form = {{"table", kTable}, {"limit", kLimit}};
    if (country) form.emplace_back("country", *country);
    return form;
}

std::string CountryCode() {
    std::string code = SaveLoadData::LoadData("CodeCountry", true);
    return code.empty() ? "Null" : code;
}

bool IsEmptyRanking(std::string_view answer) { return answer.empty() || answer == "null"; }

// Splits the answer at newlines and each line at semicolons; fields after the third are ignored.
// "Ann;x;12", an empty line and "Bob;y;7" give rows numbered 0 and 2.
std::vector<RankingRow> ParseRanking(std::string_view answer) {
    std::vector<RankingRow> rows;
    if (IsEmptyRanking(answer)) return rows;
    int row = 0;
    size_t begin = 0;
    while (begin <= answer.size()) {
        size_t end = answer.find('\n', begin);
        if (end == std::string_view::npos) end = answer.size();
        const std::string_view line = answer.substr(begin, end - begin);
        if (!line.empty()) {
            std::vector<std::string_view> fields;
            size_t from = 0;
            // The text after the last semicolon is a field even when empty: "Ann;x;" has three
            // fields and is refused for its score, not for its field count.
            while (true) {
                const size_t semi = line.find(';', from);
                fields.push_back(line.substr(from, semi == std::string_view::npos ? line.npos : semi - from));
                if (semi == std::string_view::npos) break;
                from = semi + 1;
            }
            long long value = 0;
            const std::string_view score = fields.size() >= 3 ? fields[2] : std::string_view{};
            // The number is parsed only as a check; the row keeps the server's own text. "12x" and
            // "12.5" leave characters unread and are refused, as is a number too large for long
            // long, while "-5" passes.
            const auto parsed = std::from_chars(score.data(), score.data() + score.size(), value);
            if (fields.size() < 3) {
                Log::Warning("score server: ranking row " + std::to_string(row) +
                             " has fewer than three fields; skipped");
            } else if (score.empty() || parsed.ec != std::errc() ||
                       parsed.ptr != score.data() + score.size()) {
                Log::Warning("score server: ranking row " + std::to_string(row) +
                             " has no whole-number score; skipped");
            } else {
                rows.push_back({row, std::string(fields[0]), std::string(fields[1]), std::string(score)});
            }
        }
        ++row;
        if (end == answer.size()) break;
        begin = end + 1;
    }
    return rows;
}

// address and form are taken by value so that the coroutine owns them across its waits. answer is
// a plain pointer: its target must outlive the routine.
Routine RequestText(std::string address, WebFormFields form, std::string* answer, float requestTime,
                    float maxTime) {
    // Without an engine nothing is sent and *answer keeps what the caller put there.
    if (!Engine::HasCurrent()) co_return;
    WebRequestRef request = WebSystem::Of(Engine::Current()).PostForm(address, form);
    float runTime = 0;
    while (!request->isDone() && runTime < maxTime) {
        // Adds up the nominal waits, not measured time: 0.1 and 10 give about 100 checks.
        // requestTime must be above 0 for maxTime to be reached.
        runTime += requestTime;
        co_await WaitSeconds(requestTime);
    }
    if (!request->isDone()) co_await WaitForRequest(request);
    if (request->succeeded()) {
        *answer = request->text();
    } else {
        Log::Warning("score server: " + request->safeAddress() + " failed: " + request->error());
        answer->clear();
    }
}

}  // namespace score

namespace {

constexpr float kFirstBackOff = 1;
constexpr float kLongestBackOff = 30;

// A non-null request is what marks a post as in flight. sent belongs to that request, and retryAt
// counts only while backOff is above 0.
struct PostState {
    WebRequestRef request;
    std::vector<ScorePost::Done> waiting;
    score::Tallies sent;
    float backOff = 0;
    double retryAt = 0;
    bool haveSecret = false;
    std::string secret;
};

PostState& State() {
    static PostState state;
    return state;
}

double Now() { return Engine::HasCurrent() ? Engine::Current().time.unscaledTime : 0; }

std::string DeviceId() {
    PreferenceStore* store = PreferenceStore::Current();
    const std::string id = store ? store->deviceIdentifier() : "";
    return id.empty() ? "Null" : id;
}

// Ends the flight, whether by answer or by failure to start, and tells everyone who joined it.
void Finish(bool stored) {
    PostState& s = State();
    if (stored) {
        // Only what this post carried is taken off: results that came in meanwhile go next time.
        Modules::winNow = std::max(0, Modules::winNow - s.sent.win);
        Modules::loseNow = std::max(0, Modules::loseNow - s.sent.lose);
        Modules::failNow = std::max(0, Modules::failNow - s.sent.fail);
        s.backOff = 0;
    } else {
        // Failures in a row wait 1, 2, 4, 8, 16 and then 30 seconds.
        s.backOff = s.backOff <= 0 ? kFirstBackOff : std::min(s.backOff * 2, kLongestBackOff);
        s.retryAt = Now() + s.backOff;
    }
    // The flight is cleared and the queue moved out before any callback runs, because a callback
    // may call Ask again. It must not join the finished request, nor add to the list being walked.
    s.request.reset();
    s.sent = {};
    std::vector<ScorePost::Done> waiting = std::move(s.waiting);
    s.waiting.clear();
    for (auto& done : waiting) {
        if (done) done(stored);
    }
}

void Answered(const WebRequest& answer) {
    // A request of an engine that has gone (a test's) is no longer the one in flight.
    if (State().request.get() != &answer) return;
    // A successful transfer is not enough: any text other than exactly "Done" counts as a failure
    // and keeps the tallies.
    const bool stored = answer.succeeded() && answer.text() == "Done";
    if (!stored) {
        // Works out for the log the same step that Finish applies afterwards, so the two formulas
        // must change together.
        const float next =
            State().backOff <= 0 ? kFirstBackOff : std::min(State().backOff * 2, kLongestBackOff);
        Log::Warning(
            "score server: the score post was not stored (" +
            (answer.succeeded() ? "answer \"" + answer.text().substr(0, 40) + "\"" : answer.error()) +
            "); asked again after " + std::to_string(static_cast<int>(next)) + " s");
    }
    Finish(stored);
}

}  // namespace

bool ScorePost::InFlight() { return static_cast<bool>(State().request); }

bool ScorePost::Due() { return !InFlight() && (State().backOff <= 0 || Now() >= State().retryAt); }

float ScorePost::BackOff() { return State().backOff; }

// haveSecret is kept apart from the text so that an empty result is cached as well, and Obtain is
// not called again before Reset.
const std::string& ScorePost::Secret() {
    PostState& s = State();
    if (!s.haveSecret) {
        PreferenceStore* store = PreferenceStore::Current();
        const std::string directory = store && !store->path().empty()
                                          ? std::filesystem::path(store->path()).parent_path().string()
                                          : "";
        s.secret = InstallSecret::Obtain(directory);
        s.haveSecret = true;
    }
    return s.secret;
}

// Askers still waiting are dropped without being called.
void ScorePost::Reset() {
    PostState& s = State();
    s.request.reset();
    s.waiting.clear();
    s.sent = {};
    s.backOff = 0;
    s.retryAt = 0;
    s.haveSecret = false;
    s.secret.clear();
}

void ScorePost::Ask(Done done) {
    PostState& s = State();
    if (s.request) {
        s.waiting.push_back(std::move(done));
        return;
    }
    const std::string id = DeviceId();
    if (id == "Null") {
        // Nothing to file the score under; the screens go on as after a stored post.
        if (done) done(true);
        return;
    }
    // A flight was ruled out above, so Due can only refuse here because of the back-off.
    if (!Due() || !Engine::HasCurrent()) {
        if (done) done(false);
        return;
    }
    // The form and the later subtraction both use this snapshot, so what is taken off equals what
    // was sent.
    s.sent = {Modules::winNow, Modules::loseNow, Modules::failNow};
    // Queued before the request starts, because the request may be over before Ask returns and
    // Finish calls only those in the queue.
    s.waiting.push_back(std::move(done));
    // This local reference keeps the request alive while Finish releases the one in PostState
    // during the direct Answered call below.
    WebRequestRef request =
        WebSystem::Of(Engine::Current()).PostForm(Modules::linkPost, score::PostForm(id, s.sent, Secret()));
    // Must be stored before Answered can run, since Answered ignores a request that is not the
    // stored one.
    s.request = request;
    request->onDone = [](const WebRequest& answer) { Answered(answer); };
    // A request that could not even start is done already and calls no one.
    if (request->isDone()) Answered(*request);
}

}  // namespace tb
