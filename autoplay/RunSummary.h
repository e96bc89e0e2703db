#pragma once
// The bot's record of the runs it played, for the "autoplay" section of the state dump: each run's
// start and end, distance, score, coins, crashes by kind and revivals, and the totals. Crash kinds
// are read off the hero as it falls: "front", "back", "backScene" (stepping back into something),
// "policeCatch" (caught by the chaser) and "outOfWorld" (off the track, no save-me offer).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace tb {

struct RunRecord {
    int index = 0;
    double startedAt = 0;           // unscaled seconds
    std::optional<double> endedAt;  // empty while it runs
    double distance = 0;            // world units the track came by
    double score = 0;
    int coins = 0;
    int revivals = 0;
    std::vector<std::string> crashes;  // in order; a revived crash is followed by more running
};

class RunSummary {
public:
    // The dump keeps this many of the latest runs; the totals cover all of them.
    static constexpr size_t kKeptRuns = 200;

    void BeginRun(double now);
    void AddDistance(double units);
    void Crash(const std::string& kind);
    void Revived();
    // The run has been booked: its final score and coins.
    void EndRun(double now, double score, int coins);
    // The run was left for the menu, which has already reset the model's run values: it ends with
    // the score and coins last seen during it.
    void EndRunAsLastSeen(double now);
    void UpdateCurrent(double score, int coins);
    void TutorialFinished(double now);

    bool inRun() const { return current_.has_value(); }
    int runsStarted() const { return runsStarted_; }
    int runsPlayed() const { return runsPlayed_; }
    int revivalsThisRun() const { return current_ ? current_->revivals : 0; }
    const std::vector<RunRecord>& finished() const { return finished_; }
    const std::optional<RunRecord>& current() const { return current_; }
    std::optional<double> tutorialFinishedAt() const { return tutorialFinishedAt_; }

    Json ToJson() const;

private:
    static Json RunJson(const RunRecord& run);

    int runsStarted_ = 0;
    int runsPlayed_ = 0;
    std::optional<RunRecord> current_;
    std::vector<RunRecord> finished_;
    double totalDistance_ = 0;
    double totalScore_ = 0;
    long long totalCoins_ = 0;
    int totalRevivals_ = 0;
    std::map<std::string, int> crashes_;
    std::optional<double> tutorialFinishedAt_;
};

}  // namespace tb
