#pragma once
// The game's side of the score server: the forms of its requests, the reading of its answers, and
// the one score post that every screen shares.
//
// A score post carries the race tallies (winNow, loseNow, failNow). Several screens want a post at
// the same moments (the leaderboards page, the competitor list before a run, the network dialog),
// so the posts go through ScorePost: one post is in flight at a time and a second asker joins it;
// the post sends a snapshot of the tallies and a "Done" takes exactly that snapshot off, so a race
// result that lands while the post is under way stays for the next one, and no tally is sent
// twice. A failed post is asked again only after a back-off that grows from 1 s to 30 s, so a
// stopped server is not hammered by every screen's once-a-second check.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/Routine.h"
#include "platform/web/WebSystem.h"

namespace tb {

namespace score {

inline constexpr const char* kTable = "useTrundlebolt";
inline constexpr const char* kLimit = "30";

// The race tallies one post carries.
struct Tallies {
    int win = 0;
    int lose = 0;
    int fail = 0;
};

// The post's fields in the server's order; `secret` goes last and only when there is one.
WebFormFields PostForm(const std::string& idUser, const Tallies& tallies, const std::string& secret);
// "table" and "limit", and "country" when it is given.
WebFormFields RankingForm(const std::string* country = nullptr);
// The saved country code, or "Null".
std::string CountryCode();

// One shown row of a ranking answer. `row` counts every line of the answer from 0, empty ones
// included, so that the numbering and the alternate tint stay where the server put them.
struct RankingRow {
    int row = 0;
    std::string name;
    std::string avatar;
    std::string score;
};
// The rows that can be shown: empty lines, lines with fewer than three fields and lines whose score
// is not a whole number are left out (the last two with a log line). "null" and "" give none.
std::vector<RankingRow> ParseRanking(std::string_view answer);
// Whether the answer is the server's "nothing" ("null" or the empty text).
bool IsEmptyRanking(std::string_view answer);

// Posts the form and waits for the answer as every score request does: checked every
// `requestTime` seconds, and after `maxTime` seconds waited for without a limit of its own (the
// web layer's time-out ends it). A transport failure reads as the empty answer.
Routine RequestText(std::string address, WebFormFields form, std::string* answer, float requestTime = 0.1f,
                    float maxTime = 10);

}  // namespace score

class ScorePost {
public:
    using Done = std::function<void(bool stored)>;

    // Asks for a post of the player's best. When one is in flight the asker joins it; otherwise a
    // new one starts unless the last failure's back-off is still running, in which case `done` is
    // called with false at once. `done` runs on the main thread, maybe before Ask returns.
    static void Ask(Done done);
    // Whether a new post would start now (none in flight, no back-off running).
    static bool Due();
    static bool InFlight();
    // Seconds of back-off after the latest failure (0 after a success).
    static float BackOff();

    // The per-install secret the server ties this device's scores to; created on first use.
    static const std::string& Secret();
    // Forgets the state of a process: the flight, the back-off and the cached secret (tests, and a
    // new engine).
    static void Reset();
};

}  // namespace tb
