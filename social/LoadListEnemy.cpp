/*
 * Rebuilds the parallel Modules lists of competitors, from the country ranking when countryEnemy
 * is 1 and from the player's friends otherwise. CallStart empties the lists and starts one of two
 * chains that retry once a second through Invoke: the country chain waits for statusPost before it
 * fetches, the friends chain waits for a login, posts, and reads once isPostDone is set. The
 * friends chain shares its flags with the leaderboards page through the one FacebookController.
 */
#include "social/LoadListEnemy.h"

#include "platform/core/Log.h"
#include "platform/core/Rounding.h"
#include "platform/scene/ComponentRegistry.h"
#include "social/FacebookController.h"
#include "social/ScoreService.h"
#include "state/Modules.h"

namespace tb {

void LoadListEnemy::CallStart() {
    // Post answers and fetches carry the number they were started with: a post asked in build 4
    // and answered in build 5 leaves statusPost alone.
    ++generation_;
    CancelInvoke();
    if (fetch_) StopRoutine(fetch_);
    fetch_ = 0;
    statusPost = false;
    Modules::fbAvatarEnemy.clear();
    Modules::fbNameEnemy.clear();
    Modules::fbHighScore.clear();
    if (Modules::countryEnemy == 1) {
        PostScore();
        Invoke("PostScoreWorld", 0);
        return;
    }
    if (!fbController) fbController = Modules::facebookController;
    if (auto* social = dynamic_cast<FacebookController*>(fbController.Get())) {
        // A flag left true by an earlier exchange would let GetScoreFBNew read before this build's
        // post.
        social->isPostDone = false;
        social->isGetDone = false;
        social->getEnemy = true;
    }
    Invoke("PostScoreFBNew", 0);
    Invoke("GetScoreFBNew", 0);
}

void LoadListEnemy::PostScore() {
    ScorePost::Ask([self = Handle<LoadListEnemy>(this), generation = generation_](bool stored) {
        if (self && self->generation_ == generation) self->statusPost = stored;
    });
}

void LoadListEnemy::PostScoreWorld() {
    if (statusPost) {
        fetch_ = StartRoutine(GetScoreCountry(generation_));
        return;
    }
    // A failed post is asked again once its back-off is over, or this chain would wait forever.
    if (ScorePost::Due()) PostScore();
    if (!statusPost) {
        Invoke("PostScoreWorld", 1);
    } else {
        fetch_ = StartRoutine(GetScoreCountry(generation_));
    }
}

Routine LoadListEnemy::GetScoreCountry(unsigned generation) {
    std::string answer;
    const std::string country = score::CountryCode();
    co_await score::RequestText(Modules::linkGetCountry, score::RankingForm(&country), &answer,
                                Modules::requestTime, Modules::maxTime);
    if (generation != generation_ || score::IsEmptyRanking(answer)) co_return;
    for (const score::RankingRow& row : score::ParseRanking(answer)) {
        const double s = std::stod(row.score);
        // A score equal to totalScore stays in: with 500, rows of 800, 500 and 300 keep the first
        // two. The three pushes go together, so one index means one competitor in each list.
        if (s < Modules::totalScore) continue;
        Modules::fbNameEnemy.push_back(row.name);
        Modules::fbHighScore.push_back(static_cast<float>(s));
        Modules::fbAvatarEnemy.push_back(row.avatar);
    }
}

// The friends' scores come from the social network; until the player is logged in these steps
// only wait.
void LoadListEnemy::PostScoreFBNew() {
    if (!fbController) fbController = Modules::facebookController;
    auto* social = dynamic_cast<FacebookController*>(fbController.Get());
    if (!social || !SocialNetwork::Current().IsLoggedIn()) {
        Invoke("PostScoreFBNew", 1);
        return;
    }
    social->PostScore(true);
}

void LoadListEnemy::GetScoreFBNew() {
    auto* social = dynamic_cast<FacebookController*>(fbController.Get());
    if (!social || !social->isPostDone) {
        Invoke("GetScoreFBNew", 1);
        return;
    }
    // The leaderboards page sets this to false on the same component, so it is set again right
    // before the read.
    social->getEnemy = true;
    social->GetScores();
    social->isPostDone = false;
}

void LoadListEnemy::Describe(TypeDescriber<LoadListEnemy>& d) {
    using L = LoadListEnemy;
    d.Field("fbController", &L::fbController).Field("statusPost", &L::statusPost);
    // Invoke finds its targets by these names, so a renamed step must change here and in its
    // Invoke calls.
    d.Operation("CallStart", &L::CallStart)
        .Operation("PostScoreWorld", &L::PostScoreWorld)
        .Operation("PostScoreFBNew", &L::PostScoreFBNew)
        .Operation("GetScoreFBNew", &L::GetScoreFBNew);
}

TB_COMPONENT(LoadListEnemy)

}  // namespace tb
