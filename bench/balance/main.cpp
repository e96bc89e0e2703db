// The run's balance report: the autopilot plays fresh stores, one seed per process (several at a
// time), at several skills; per skill it prints how long the runs last, the share of play spent in
// flight, coins and score per minute, the track's speed over time and the crash kinds. With
// --plots it also writes the speed-over-time and run-length plots as PNG (through gnuplot).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/balance/BalanceRun.h"
#include "platform/core/Log.h"

namespace {

using tb::balance::RunFigures;

// Here runs leaves the tutorial run out, while PlayRequest::runs includes it; PlayInChild adds the
// one. The defaults are also spelled out in kHelp and must be changed in both places.
struct Options {
    std::vector<float> skills{0.3f, 0.6f, 0.8f, 1.0f};
    int seeds = 12;
    int runs = 2;  // after the tutorial run
    int jobs = 3;
    double limit = 1800;
    std::string plots;
};

const char* kHelp =
    "usage: tb_balance [--skills 0.3,0.6,0.8,1.0] [--seeds N] [--runs N] [--jobs N] [--limit SECONDS]\n"
    "                  [--plots FOLDER]\n"
    "The autopilot plays a fresh store for each seed 1..N at each skill (one process each, --jobs at a\n"
    "time; default 12 seeds, 3 jobs) and the report gives, per skill, over the runs after the\n"
    "tutorial run (--runs a seed, default 2): the run length in seconds of play (median, 10th and\n"
    "90th percentile, shortest, longest; a run still going after --limit seconds, default 1800, is\n"
    "cut there and counted; the seed's later runs are then not played, and the report lists every\n"
    "missing run and why), the share of play spent flying, coins and score per minute, the\n"
    "speed factor at set times (median of the runs still going), the crashes by kind, the chunks\n"
    "where the runs ended, and each run with its crashes (second, kind, chunk, place in it).\n"
    "--plots FOLDER writes speed.png and lengths.png there (and their data), through gnuplot.\n";

// Returns false after printing the reason, and main then exits with 2. Each option but help takes
// a value, which is why help is handled before the check for a following argument.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kHelp;
            std::exit(0);
        }
        if (i + 1 >= argc) {
            std::cerr << "tb_balance: " << a << " needs a value (or is unknown); see --help\n";
            return false;
        }
        const std::string v = argv[++i];
        try {
            if (a == "--skills") {
                // The given list replaces the default skills instead of adding to them.
                o.skills.clear();
                std::stringstream list(v);
                for (std::string item; std::getline(list, item, ',');) o.skills.push_back(std::stof(item));
            } else if (a == "--seeds") {
                o.seeds = std::stoi(v);
            } else if (a == "--runs") {
                o.runs = std::stoi(v);
            } else if (a == "--jobs") {
                o.jobs = std::stoi(v);
            } else if (a == "--limit") {
                o.limit = std::stod(v);
            } else if (a == "--plots") {
                o.plots = v;
            } else {
                std::cerr << "tb_balance: unknown option " << a << "; see --help\n";
                return false;
            }
        } catch (const std::exception&) {
            std::cerr << "tb_balance: " << a << ": '" << v << "' is not a number\n";
            return false;
        }
    }
    for (float s : o.skills) {
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        // Skills later serve as map keys, and NaN would break their ordering.
        if (!(s >= 0 && s <= 1)) {
            std::cerr << "tb_balance: --skills: each skill must be from 0 to 1\n";
            return false;
        }
    }
    if (o.seeds < 1 || o.runs < 1 || o.jobs < 1 || !(o.limit > 0) || o.skills.empty()) {
        std::cerr << "tb_balance: --seeds, --runs, --jobs and --limit must be positive\n";
        return false;
    }
    return true;
}

// One child process: what it plays, the file it leaves its result in, and how it ended. The parent
// fills pid and status; the child's own copy of the struct is never seen by the parent.
struct Job {
    float skill;
    unsigned seed;
    std::string out;
    pid_t pid = -1;
    int status = 0;  // as waitpid gave it
};

// The child plays and writes its runs as JSON to `out`; it never returns.
[[noreturn]] void PlayInChild(const Job& job, const Options& o) {
    tb::Log::SetQuiet(true);
    tb::balance::PlayRequest request;
    request.skill = job.skill;
    request.seed = job.seed;
    // One more than asked for, since the tutorial run is played first and not reported: --runs 2
    // plays 3.
    request.runs = o.runs + 1;
    request.runLimitSeconds = o.limit;
    std::string error;
    const tb::balance::SeedResult result = tb::balance::PlaySeed(request, error);
    tb::Json j{{"error", error},
               {"runs", tb::Json::array()},
               {"short", result.shortBecause},
               {"tutorialCut", result.tutorialCut}};
    for (const RunFigures& r : result.runs) j["runs"].push_back(tb::balance::ToJson(r));
    // The unnamed stream is flushed and closed at the end of this statement, which has to happen
    // before _Exit, as that runs no destructors.
    std::ofstream(job.out) << j.dump();
    // Leaves without exit handlers and without flushing the stdio buffers copied from the parent,
    // which could otherwise be written twice. A failed seed still leaves its file, with the error
    // text in it.
    std::_Exit(error.empty() ? 0 : 1);
}

// Takes the list by value because it sorts it. The quantile is interpolated between neighbours:
// for 10, 20, 40, 80 and q 0.5 the position is 1.5, giving 20 + 20 * 0.5 = 30. An empty list gives
// NaN, and q 0 and 1 give the shortest and longest.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(at));
    // At q 1 lo is already the last element, so the upper neighbour is held inside the list.
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

// Tells which seed and which of its runs an entry of SkillFigures::runs came from.
struct SeedRun {
    unsigned seed;
    int run;  // 1 for the first run after the tutorial one
};

// Everything the report needs for one skill, gathered from its seeds. An entry in runs and the one
// at the same index in which are always added together; missingByLimit is a part of missingRuns,
// not an addition to it.
struct SkillFigures {
    std::vector<RunFigures> runs;
    std::vector<SeedRun> which;        // beside runs
    std::vector<std::string> missing;  // one line for each seed that brought fewer runs, and why
    int missingRuns = 0;
    int missingByLimit = 0;  // not played because an earlier run of the seed outlasted the limit
    int failed = 0;
};

// Decodes a waitpid status, whose signal number and exit code may be read only after the matching
// test has held.
std::string ExitText(int status) {
    if (WIFSIGNALED(status)) return "the process was killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "the process exited with status " + std::to_string(WEXITSTATUS(status));
    return "the process ended oddly";
}

// Used directly as indices into speedBySecond, which holds one entry per second of play.
const int kSpeedTimes[] = {0, 15, 30, 60, 90, 120, 180, 240, 300, 600};

// Prints the tables to standard output, one row per skill in rising order, as the map sorts them.
// The asked count is for one skill over all its seeds, and limit is the run limit in seconds.
void Report(const std::map<float, SkillFigures>& bySkill, int asked, double limit) {
    std::printf("%-5s %4s %4s %8s %8s %8s %7s %8s %7s %9s %9s\n", "skill", "runs", "cut", "median", "p10",
                "p90", "min", "max", "flying", "coins/min", "score/min");
    for (const auto& [skill, f] : bySkill) {
        std::vector<double> lengths;
        // Sums over all runs of the skill, so rates weigh long runs more. A run with 100 coins in
        // 1 minute and one with 500 in 3 give 600 / 4 = 150 a minute, not the 133 that averaging
        // the two rates would give.
        double play = 0, flying = 0, coins = 0, score = 0;
        int cut = 0;
        for (const RunFigures& r : f.runs) {
            lengths.push_back(r.playSeconds);
            play += r.playSeconds;
            flying += r.flyingSeconds;
            coins += r.coins;
            score += r.score;
            cut += r.cut ? 1 : 0;
        }
        const double minutes = play / 60;
        // With no runs the lengths come out as NaN, while the share and the rates are guarded
        // against dividing by zero and print as 0.
        std::printf("%-5.2f %4zu %4d %8.1f %8.1f %8.1f %7.1f %8.1f %6.1f%% %9.0f %9.0f\n", skill,
                    f.runs.size(), cut, Quantile(lengths, 0.5), Quantile(lengths, 0.1),
                    Quantile(lengths, 0.9), Quantile(lengths, 0), Quantile(lengths, 1),
                    play > 0 ? 100 * flying / play : 0.0, minutes > 0 ? coins / minutes : 0.0,
                    minutes > 0 ? score / minutes : 0.0);
        if (f.missingRuns > 0)
            std::printf("      %d of the %d runs asked for are missing (below)\n", f.missingRuns, asked);
        if (f.missingByLimit > 0) {
            // Those runs would have come after a run that outlasted the limit: leaving them out
            // understates the skill, so the median is also given with them as longer than the limit.
            std::vector<double> all = lengths;
            // Each unplayed run counts as exactly the limit. With lengths 400, 900, 1800 and two
            // such runs at a limit of 1800 the median moves from 900 to 1800.
            all.insert(all.end(), static_cast<size_t>(f.missingByLimit), limit);
            std::printf("      median %.1f with the %d runs left unplayed by the limit counted as cut\n",
                        Quantile(all, 0.5), f.missingByLimit);
        }
    }
    bool anyMissing = false;
    for (const auto& [skill, f] : bySkill)
        for (const std::string& line : f.missing) {
            // The heading is printed with the first missing line, so a full report has no empty
            // section.
            if (!anyMissing) std::printf("\nmissing runs:\n");
            anyMissing = true;
            std::printf("%-5.2f %s\n", skill, line.c_str());
        }
    std::printf("\nspeed factor (median of the runs still going) at second:\n%-5s", "skill");
    for (int t : kSpeedTimes) std::printf(" %6d", t);
    std::printf("\n");
    for (const auto& [skill, f] : bySkill) {
        std::printf("%-5.2f", skill);
        for (int t : kSpeedTimes) {
            // Only runs that lasted to this second have an entry for it: a run of 100 s counts at
            // 90 but not at 120. Later columns therefore rest on fewer runs, and a dash means that
            // none got that far.
            std::vector<double> at;
            for (const RunFigures& r : f.runs)
                if (static_cast<size_t>(t) < r.speedBySecond.size()) at.push_back(r.speedBySecond[t]);
            if (at.empty())
                std::printf(" %6s", "-");
            else
                std::printf(" %6.3f", Quantile(at, 0.5));
        }
        std::printf("\n");
    }
    std::printf("\ncrashes by kind (revived ones included):\n");
    for (const auto& [skill, f] : bySkill) {
        std::map<std::string, int> kinds;
        for (const RunFigures& r : f.runs)
            for (const std::string& k : r.crashes) ++kinds[k];
        std::printf("%-5.2f", skill);
        // A fixed list keeps the columns the same for each skill, and a kind that did not occur
        // prints as 0. A new crash kind has to be added here to be shown.
        for (const char* k : {"front", "back", "backScene", "policeCatch", "outOfWorld"})
            std::printf("  %s %d", k, kinds[k]);
        std::printf("\n");
    }
    // Where runs end: the chunk of each run's last crash (a revived crash is not an end).
    std::printf("\nruns ended in chunk (the last crash of each run not cut):\n");
    // A cut run did not end in a crash, so it is left out even if it had crashed and been revived
    // earlier.
    for (const auto& [skill, f] : bySkill) {
        std::map<std::string, int> chunks;
        for (const RunFigures& r : f.runs)
            if (!r.cut && !r.places.empty())
                ++chunks[r.places.back().chunk.empty() ? "?" : r.places.back().chunk];
        std::vector<std::pair<int, std::string>> order;
        // Negated counts make the plain ascending sort put the most frequent chunk first, with
        // ties in order of code: A 2, B 5, C 2 is printed as B 5, A 2, C 2.
        for (const auto& [code, n] : chunks) order.emplace_back(-n, code);
        std::sort(order.begin(), order.end());
        std::printf("%-5.2f", skill);
        for (const auto& [n, code] : order) std::printf("  %s %d", code.c_str(), -n);
        std::printf("\n");
    }
    std::printf(
        "\neach run: seed/run, seconds of play, then each crash: second, kind, chunk, metres into it, "
        "hero x\n");
    for (const auto& [skill, f] : bySkill) {
        for (size_t i = 0; i < f.runs.size(); ++i) {
            const RunFigures& r = f.runs[i];
            // The lookup in which works only because main adds to both vectors in the same step.
            std::printf("%-5.2f %2u/%d %7.1f%s", skill, f.which[i].seed, f.which[i].run, r.playSeconds,
                        r.cut ? " cut" : "");
            for (const tb::balance::CrashPlace& p : r.places)
                std::printf("  %.1f %s %s %.1f x%.1f", p.at, p.kind.c_str(),
                            p.chunk.empty() ? "?" : p.chunk.c_str(), p.intoChunk, p.x);
            std::printf("\n");
        }
    }
}

// Writes two data files and a gnuplot script into the folder, then runs gnuplot on the script. In
// the data files each skill is one data set, in the order of the map, and the plot commands pick
// the sets by that position.
void WritePlots(const std::map<float, SkillFigures>& bySkill, const std::string& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    // Speed: the ramp is the same for every run, so one line per skill (median) shows it and how
    // long the runs of each skill kept it going.
    std::ofstream speed(fs::path(folder) / "speed.dat");
    std::ofstream lengths(fs::path(folder) / "lengths.dat");
    int column = 0;
    for (const auto& [skill, f] : bySkill) {
        speed << "# skill " << skill << "\n";
        size_t longest = 0;
        for (const RunFigures& r : f.runs) longest = std::max(longest, r.speedBySecond.size());
        // Going only as far as the longest run means at least one run has an entry for each
        // second, so no NaN reaches the file.
        for (size_t t = 0; t < longest; ++t) {
            std::vector<double> at;
            for (const RunFigures& r : f.runs)
                if (t < r.speedBySecond.size()) at.push_back(r.speedBySecond[t]);
            speed << t << " " << Quantile(at, 0.5) << "\n";
        }
        // Two blank lines end a data set for gnuplot, which is what the index in the plot commands
        // counts.
        speed << "\n\n";
        lengths << "# skill " << skill << "\n";
        std::vector<double> l;
        for (const RunFigures& r : f.runs) l.push_back(r.playSeconds);
        std::sort(l.begin(), l.end());
        // The sorted position gives the share of runs that were no longer than this one: 100, 200,
        // 400, 800 get 0.25, 0.5, 0.75 and 1.
        for (size_t i = 0; i < l.size(); ++i)
            lengths << l[i] << " " << static_cast<double>(i + 1) / static_cast<double>(l.size()) << "\n";
        lengths << "\n\n";
        ++column;
    }
    // The files must be closed, and so flushed, before gnuplot reads them; the script is closed
    // below for the same reason.
    speed.close();
    lengths.close();
    std::ofstream gp(fs::path(folder) / "plots.gp");
    gp << "set terminal pngcairo size 900,560\nset grid\nset key top left\n";
    gp << "set output '" << (fs::path(folder) / "speed.png").string() << "'\n";
    gp << "set title 'Track speed factor over a run (median of the runs still going)'\n";
    gp << "set xlabel 'seconds of play'\nset ylabel 'speedGame'\n";
    gp << "plot ";
    // Serves both as the data set's index and as the test for a comma before each curve but the
    // first.
    int i = 0;
    for (const auto& [skill, f] : bySkill) {
        gp << (i ? ", " : "") << "'" << (fs::path(folder) / "speed.dat").string() << "' index " << i
           << " with lines lw 2 title 'skill " << skill << "'";
        ++i;
    }
    // These settings come after the first plot command, so the logarithmic axis applies to the run
    // lengths alone.
    gp << "\nset output '" << (fs::path(folder) / "lengths.png").string() << "'\n";
    gp << "set title 'Run length: share of runs ended by then'\nset logscale x\nset key bottom right\n";
    gp << "set xlabel 'seconds of play (log scale)'\nset ylabel 'share of runs'\n";
    gp << "plot ";
    i = 0;
    for (const auto& [skill, f] : bySkill) {
        // Steps hold the share level until the next run's end and then raise it, as nothing ends
        // in between.
        gp << (i ? ", " : "") << "'" << (fs::path(folder) / "lengths.dat").string() << "' index " << i
           << " with steps lw 2 title 'skill " << skill << "'";
        ++i;
    }
    gp << "\n";
    gp.close();
    const std::string command = "gnuplot '" + (fs::path(folder) / "plots.gp").string() + "'";
    // A failure is only reported: the data and the script stay in the folder, and main still
    // returns 0.
    if (std::system(command.c_str()) != 0)
        std::cerr << "tb_balance: gnuplot failed on " << (fs::path(folder) / "plots.gp").string()
                  << " (scripts/install-deps installs it); the data files are written\n";
}

}  // namespace

// Runs in three stages: start one child per skill and seed, collect their JSON files once all have
// ended, then print the report and draw the plots if asked. Bad options give exit code 2; seeds
// that failed are named in the report and on standard error.
int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;
    // The process id keeps two reports running at the same time out of each other's files.
    const auto work =
        std::filesystem::temp_directory_path() / ("tb-balance-jobs-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    // The list is complete before the first fork, so references into it stay valid. The defaults
    // make 4 skills * 12 seeds = 48 jobs.
    std::vector<Job> jobs;
    for (float skill : o.skills)
        for (int seed = 1; seed <= o.seeds; ++seed)
            jobs.push_back(
                Job{skill, static_cast<unsigned>(seed),
                    (work / (std::to_string(skill) + "-" + std::to_string(seed) + ".json")).string()});
    size_t next = 0;
    int running = 0;
    // Fills the free places with children, then waits for one to end before filling again, so no
    // more than --jobs play at once.
    while (next < jobs.size() || running > 0) {
        while (running < o.jobs && next < jobs.size()) {
            Job& job = jobs[next++];
            // Text still buffered at the fork would be copied into the child along with the rest
            // of its memory.
            std::cout.flush();
            job.pid = fork();
            // PlayInChild never returns, so only the parent goes on past this line.
            if (job.pid == 0) PlayInChild(job, o);
            // The job is passed over, not tried again, as next has already moved on. It leaves no
            // file, so its runs are counted as missing below.
            if (job.pid < 0) {
                std::perror("tb_balance: fork");
                continue;
            }
            ++running;
        }
        int status = 0;
        const pid_t ended = waitpid(-1, &status, 0);
        // Anything else means that no child was reaped, for instance when no fork succeeded, so
        // the count stays as it is.
        if (ended > 0) {
            --running;
            for (Job& job : jobs)
                if (job.pid == ended) job.status = status;
        }
    }
    std::map<float, SkillFigures> bySkill;
    // Read in job order after all children have ended, so the report does not depend on which
    // finished first.
    for (const Job& job : jobs) {
        // Creates the entry even if the seed turns out to have failed, so the skill still gets its
        // row.
        SkillFigures& f = bySkill[job.skill];
        std::ifstream in(job.out);
        // With exceptions turned off, broken text gives a discarded value, and a file that cannot
        // be opened gives null. Neither is an object, so the test below catches both.
        const tb::Json j = in ? tb::Json::parse(in, nullptr, false) : tb::Json();
        const std::string seedName = "seed " + std::to_string(job.seed);
        if (!j.is_object() || !j.value("error", std::string("no result")).empty()) {
            ++f.failed;
            f.missingRuns += o.runs;
            const std::string why = j.is_object() ? j.value("error", std::string("no result"))
                                                  : "no result (" + ExitText(job.status) + ")";
            f.missing.push_back(seedName + ": all " + std::to_string(o.runs) + " runs: " + why);
            std::cerr << "tb_balance: skill " << job.skill << " " << seedName << ": " << why << "\n";
            continue;
        }
        int run = 0;
        for (const tb::Json& r : j["runs"]) {
            f.runs.push_back(tb::balance::RunFromJson(r));
            f.which.push_back(SeedRun{job.seed, ++run});
        }
        if (run < o.runs) {
            f.missingRuns += o.runs - run;
            // Testing run > 0 makes sure the last entry in runs belongs to this seed and not to
            // the one before. With 2 runs asked for, a first run cut at the limit leaves 1 missing
            // by it, and a cut tutorial run leaves 2.
            const bool cutBefore =
                j.value("tutorialCut", 0) > 0 || (!f.runs.empty() && run > 0 && f.runs.back().cut);
            if (cutBefore) f.missingByLimit += o.runs - run;
            const std::string why = j.value("short", std::string());
            f.missing.push_back(seedName + ": " + std::to_string(o.runs - run) + " of " +
                                std::to_string(o.runs) + " runs: " + (why.empty() ? "no reason given" : why));
        }
    }
    std::filesystem::remove_all(work);
    std::printf("%d seeds a skill, %d runs a seed after the tutorial run, runs cut at %.0f s of play\n\n",
                o.seeds, o.runs, o.limit);
    Report(bySkill, o.seeds * o.runs, o.limit);
    if (!o.plots.empty()) WritePlots(bySkill, o.plots);
    return 0;
}
