#pragma once
// The rules the engine assumes (main thread only, no frame inside a frame, a round loop that ends,
// an engine alive when code reaches for it), checked where they can break. A broken rule either
// stops the program at once with its message, which a debug build does so that the fault shows
// where it happens, or writes one error line per place and carries on, which a release build does
// so that a player's game keeps running. The message says what is wrong and what to do instead.
//
//   TB_FAIL_COND_MSG(cond, message)            on cond: report, then return from the function
//   TB_FAIL_COND_V_MSG(cond, value, message)   on cond: report, then return value
//   TB_CHECK_MSG(cond, message)                on !cond: report, then go on
//   TB_REPORT_MSG(message)                     report (the caller found the rule broken), go on
//
// `message` is any expression convertible to std::string_view; it is built only when the rule is
// broken.

#include <atomic>
#include <string_view>

namespace tb::Invariant {

enum class Mode { stop, log };
Mode CurrentMode();
// Tests of the release behaviour choose `log` in a debug build, and put the default back after.
void SetMode(Mode mode);
Mode DefaultMode();

// One place in the code that checks a rule; it reports once.
struct Site {
    std::atomic<unsigned> reportedIn{0};
};
void Broken(Site& site, std::string_view message);
// Every place reports again (tests).
void ReportAgain();

}  // namespace tb::Invariant

#define TB_REPORT_MSG(message)                                \
    do {                                                      \
        static ::tb::Invariant::Site tbInvariantSite_;        \
        ::tb::Invariant::Broken(tbInvariantSite_, (message)); \
    } while (0)

#define TB_FAIL_COND_MSG(cond, message) \
    do {                                \
        if (cond) [[unlikely]] {        \
            TB_REPORT_MSG(message);     \
            return;                     \
        }                               \
    } while (0)

#define TB_FAIL_COND_V_MSG(cond, value, message) \
    do {                                         \
        if (cond) [[unlikely]] {                 \
            TB_REPORT_MSG(message);              \
            return value;                        \
        }                                        \
    } while (0)

#define TB_CHECK_MSG(cond, message) \
    do {                            \
        if (!(cond)) [[unlikely]]   \
            TB_REPORT_MSG(message); \
    } while (0)
