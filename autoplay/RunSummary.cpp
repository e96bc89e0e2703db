/*
 * Keeps at most one open run and folds it into the finished list and the totals when it ends.
 * Calls that report on a run do nothing while none is open, so a run must begin before its
 * distance, crashes or revivals count. Distance, score and coins reach the totals at the end of a
 * run, crashes and revivals as they happen.
 */
#include "autoplay/RunSummary.h"

namespace tb {

namespace {
const char* const kCrashKinds[] = {"front", "back", "backScene", "policeCatch", "outOfWorld"};
}

void RunSummary::BeginRun(double now) {
    // A run still open is closed with its last seen figures, so starting anew loses nothing.
    if (current_) EndRun(now, current_->score, current_->coins);
    RunRecord run;
    run.index = runsStarted_++;
    run.startedAt = now;
    current_ = run;
}

void RunSummary::AddDistance(double units) {
    if (current_ && units > 0) current_->distance += units;
}

void RunSummary::Crash(const std::string& kind) {
    if (!current_) return;
    current_->crashes.push_back(kind);
    ++crashes_[kind];
}

void RunSummary::Revived() {
    if (!current_) return;
    ++current_->revivals;
    ++totalRevivals_;
}

void RunSummary::UpdateCurrent(double score, int coins) {
    if (!current_) return;
    current_->score = score;
    current_->coins = coins;
}

void RunSummary::EndRunAsLastSeen(double now) {
    if (current_) EndRun(now, current_->score, current_->coins);
}

void RunSummary::EndRun(double now, double score, int coins) {
    if (!current_) return;
    // Copied out before the reset, because the record is still needed for the totals and the list.
    RunRecord run = *current_;
    current_.reset();
    run.endedAt = now;
    run.score = score;
    run.coins = coins;
    ++runsPlayed_;
    totalDistance_ += run.distance;
    totalScore_ += run.score;
    totalCoins_ += run.coins;
    finished_.push_back(std::move(run));
    // The 201st finished run pushes out the oldest; its share of the totals stays.
    if (finished_.size() > kKeptRuns) finished_.erase(finished_.begin());
}

void RunSummary::TutorialFinished(double now) {
    // The first time reported is kept; later calls change nothing.
    if (!tutorialFinishedAt_) tutorialFinishedAt_ = now;
}

Json RunSummary::RunJson(const RunRecord& run) {
    Json j = Json::object();
    j["index"] = run.index;
    j["startedAt"] = run.startedAt;
    j["endedAt"] = run.endedAt ? Json(*run.endedAt) : Json(nullptr);
    j["distance"] = run.distance;
    j["score"] = run.score;
    j["coins"] = run.coins;
    j["revivals"] = run.revivals;
    j["crashes"] = run.crashes;
    return j;
}

Json RunSummary::ToJson() const {
    Json j = Json::object();
    j["runsStarted"] = runsStarted_;
    j["runsPlayed"] = runsPlayed_;
    j["tutorialFinishedAt"] = tutorialFinishedAt_ ? Json(*tutorialFinishedAt_) : Json(nullptr);
    Json crashes = Json::object();
    // Each listed kind is written even at zero, so readers find the same keys in every dump.
    for (const char* kind : kCrashKinds) {
        auto it = crashes_.find(kind);
        crashes[kind] = it == crashes_.end() ? 0 : it->second;
    }
    Json totals = Json::object();
    // The totals include the run under way.
    const RunRecord* live = current_ ? &*current_ : nullptr;
    // The open run is added here because EndRun has not booked it yet; revivals and crashes are
    // already counted.
    totals["distance"] = totalDistance_ + (live ? live->distance : 0);
    totals["score"] = totalScore_ + (live ? live->score : 0);
    totals["coins"] = totalCoins_ + (live ? live->coins : 0);
    totals["revivals"] = totalRevivals_;
    totals["crashes"] = crashes;
    j["totals"] = totals;
    Json runs = Json::array();
    for (const RunRecord& run : finished_) runs.push_back(RunJson(run));
    if (live) runs.push_back(RunJson(*live));
    j["runs"] = runs;
    j["current"] = live ? Json(live->index) : Json(nullptr);
    return j;
}

}  // namespace tb
