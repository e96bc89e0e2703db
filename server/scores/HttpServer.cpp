/*
 * Serves the game's form-posted scripts and the browser leaderboard over one HTTP server, and
 * writes the log. The constructor sets up the library and maps paths to handlers; Bind must then
 * succeed before Run, which blocks until Stop is called. A script handler asks the rate limiter
 * first, then checks the form fields, then turns to the store, the cache or the daily goals.
 * Rankings, pages and JSON read their lists through the same cache, and a stored post drops what
 * it changed there. Handlers run on several worker threads at once, so the members they share must
 * bear concurrent calls.
 */
#include "server/scores/HttpServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>

namespace tb::scores {

// With an empty name out_ keeps its initial value, standard error, and own_ stays false.
Log::Log(const std::string& file) {
    if (file.empty()) return;
    out_ = std::fopen(file.c_str(), "a");
    if (!out_) {
        // out_ must point at standard error again before Line is called, because Line writes
        // through it. own_ is still false here, so the destructor will not close a stream this
        // object did not open.
        out_ = stderr;
        Line("cannot open log file " + file + "; logging to standard error");
        return;
    }
    own_ = true;
}

// Closes only a file that the constructor opened; standard error belongs to the process.
Log::~Log() {
    if (own_) std::fclose(out_);
}

// The stamp is built before the lock is taken, so the lock covers just the write. Two threads may
// therefore write their lines in the other order than their stamps. A stamp such as
// 2027-01-02T03:04:05Z takes 20 characters and a terminator, well within the 32 bytes.
void Log::Line(const std::string& text) {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::lock_guard lock(mutex_);
    std::fprintf(out_, "%s scores: %s\n", stamp, text.c_str());
    // Flushed line by line, so what was logged before a crash is already out of the buffer.
    std::fflush(out_);
}

namespace {

// The answers that the game reads as a failed request.
constexpr const char* kPostFailed = "Err";
// This is the plain text of four letters that the game looks for, not a JSON answer.
constexpr const char* kRankingFailed = "null";
constexpr const char* kGoalFailed = "";

// The first value of a form field, and whether it was sent at all.
bool Field(const httplib::Request& req, const char* name, std::string& out) {
    // On a missing field out keeps what it held. Callers pass empty strings, so their refusals
    // show a missing field as ''.
    auto it = req.params.find(name);
    if (it == req.params.end()) return false;
    out = it->second;
    return true;
}

// For a log line: short, printable, never a secret (callers do not pass one).
std::string Shown(const std::string& text) {
    // The cut is by bytes: a value of 70 bytes gives its first 64, then "...", and may end inside
    // a UTF-8 character. A line break becomes '?', so one value cannot spread over two log lines.
    // The cast matters where char is signed: without it bytes from 0x80 up would count as negative
    // and be replaced too.
    std::string out;
    for (char c : text.substr(0, 64)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    if (text.size() > 64) out += "...";
    return "'" + out + "'";
}

// What a script answers when it fails.
const char* FailureAnswer(const std::string& path) {
    // Used by the exception handler, which knows the path but not the handler that threw. Paths
    // not named here, the browser's included, get the ranking answer.
    if (path == "/PostScoreTB.php") return kPostFailed;
    if (path == "/GetMissions.php" || path == "/GetChallenge.php") return kGoalFailed;
    return kRankingFailed;
}

// Country codes are kept in capitals, whatever case a client sends them in.
std::string UpperCountry(std::string country) {
    // "Null" is the marker for no country and is compared by exact spelling elsewhere, so it must
    // not become "NULL". Other text changes only in its ASCII letters: "fr" gives "FR".
    if (country == "Null") return country;
    for (char& c : country)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return country;
}

// Everything the page loads comes from this server; player avatars are the one exception, as
// images only. Nothing may frame the page, and no inline script or style runs even if markup
// slipped through.
constexpr const char* kPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' https: http:; "
    "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'; "
    "require-trusted-types-for 'script'";

// Called before a web handler does anything else, so that refusals and errors carry these headers
// as well.
void WebHeaders(httplib::Response& res) {
    res.set_header("Content-Security-Policy", kPolicy);
    res.set_header("X-Content-Type-Options", "nosniff");
    // Avatar hosts learn nothing of which page showed them.
    res.set_header("Referrer-Policy", "no-referrer");
    // An idle keep-alive connection holds a worker thread; an open page asks every few seconds,
    // so it would hold one for as long as it is open and starve the game of workers.
    res.set_header("Connection", "close");
}

// A short tag of a body, for If-None-Match: pollers whose list did not change get a 304.
std::string Tag(const std::string& body) {
    // Sixteen hex digits and a terminator fit the 20 bytes; the quotes are part of an ETag's
    // syntax. std::hash need only agree with itself within one run of the program, so after a
    // restart a browser's old tag may miss, which costs one full answer.
    char hex[20];
    std::snprintf(hex, sizeof hex, "%016zx", std::hash<std::string>{}(body));
    return std::string("\"") + hex + "\"";
}

}  // namespace

// The store and the log are held by reference, and the goals' callback refers to the log too, so
// both must outlive the server. The handlers below capture this, which is one reason the object
// cannot be copied.
ScoreServer::ScoreServer(const ServerOptions& options, Store& store, Log& log,
                         std::function<std::time_t()> clock)
    : options_(options),
      store_(store),
      log_(log),
      clock_(std::move(clock)),
      limiter_(options.requestsPerSecond, options.requestBurst, options.postsPerMinute, options.postBurst),
      cache_(std::chrono::milliseconds(options.cacheMs)),
      goals_(options.dailySeed, options.goals, options.goalsFile,
             [&log](const std::string& s) { log.Line(s); }),
      http_(std::make_unique<httplib::Server>()) {
    // The factory runs later, when the library starts to listen, so the count is captured by
    // value. The library takes ownership of the pool it returns.
    int threads = WorkerThreads(options_);
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http_->set_tcp_nodelay(true);
    // A game client keeps its connection for many requests; the idle timeout frees its thread.
    http_->set_keep_alive_max_count(100000);
    // The library counts this timeout in whole seconds, so milliseconds are rounded down: 4999
    // gives 4. Anything below 1000 would give 0, hence the floor of 1.
    http_->set_keep_alive_timeout(std::max<time_t>(1, options_.keepAliveMs / 1000));
    // The two arguments are seconds and the rest in microseconds: 2500 ms becomes 2 and 500000.
    http_->set_read_timeout(options_.timeoutMs / 1000, (options_.timeoutMs % 1000) * 1000);
    http_->set_write_timeout(options_.timeoutMs / 1000, (options_.timeoutMs % 1000) * 1000);
    http_->set_payload_max_length(options_.maxBody);
    // Last resort for what a handler lets through, such as an exception while a daily goal is
    // picked. Store errors in the ranking, post and web list handlers are caught there and
    // answered with 503 instead.
    http_->set_exception_handler(
        [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr e) {
            std::string what = "unknown error";
            try {
                // Rethrowing is the way to get at the text of an exception_ptr. Something not
                // derived from std::exception keeps the "unknown error" set above.
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                what = ex.what();
            } catch (...) {
            }
            log_.Line(req.path + " from " + req.remote_addr + ": " + what);
            Answer(res, 500, FailureAnswer(req.path));
        });
    http_->Post("/PostScoreTB.php",
                [this](const httplib::Request& q, httplib::Response& r) { PostScore(q, r); });
    http_->Post("/GetScoreTB.php",
                [this](const httplib::Request& q, httplib::Response& r) { Ranking(q, r, ListKind::World); });
    http_->Post("/GetScoreCountryTB.php", [this](const httplib::Request& q, httplib::Response& r) {
        Ranking(q, r, ListKind::Country);
    });
    http_->Post("/GetDataMultiplayerTB.php",
                [this](const httplib::Request& q, httplib::Response& r) { Ranking(q, r, ListKind::Race); });
    http_->Post("/GetMissions.php",
                [this](const httplib::Request& q, httplib::Response& r) { Goal(q, r, true); });
    http_->Post("/GetChallenge.php",
                [this](const httplib::Request& q, httplib::Response& r) { Goal(q, r, false); });

    http_->Get(
        "/", [this](const httplib::Request& q, httplib::Response& r) { WebPage(q, r, ListKind::World, ""); });
    http_->Get("/races", [this](const httplib::Request& q, httplib::Response& r) {
        WebPage(q, r, ListKind::Race, "");
    });
    // The pattern takes either case, and a code not in capitals is sent on to its capital form:
    // /country/fr?lang=xx goes to /country/FR, with ?lang= kept only when it names a language the
    // board has. The address is built from the board's own tag and not from the client's text.
    http_->Get(R"(/country/([A-Za-z]{2}))", [this](const httplib::Request& q, httplib::Response& r) {
        std::string code = q.matches[1];
        if (code != UpperCountry(code)) {
            // One address per list, so shared links and caches agree.
            std::string lang = q.get_param_value("lang");
            const WebLanguage& l = web_.Choose("", lang);
            r.set_redirect("/country/" + UpperCountry(code) + (lang == l.tag ? "?lang=" + l.tag : ""), 301);
            return;
        }
        WebPage(q, r, ListKind::Country, code);
    });
    http_->Get("/api/top", [this](const httplib::Request& q, httplib::Response& r) { WebTop(q, r); });
    http_->Get(R"(/(web|flags)/[A-Za-z0-9.]+)",
               [this](const httplib::Request& q, httplib::Response& r) { WebStatic(q, r); });
    // The library calls this for error statuses. An unknown path and a file WebStatic does not
    // find both arrive as a 404 with an empty body and get the page here; a handler that wrote its
    // own body keeps it.
    http_->set_error_handler([this](const httplib::Request& q, httplib::Response& r) {
        // Only the browser's pages get a page; the game's scripts keep their empty answers.
        if (q.method != "GET" || r.status != 404 || !r.body.empty()) return;
        WebHeaders(r);
        r.set_content(
            web_.NotFound(web_.Choose(q.get_header_value("Accept-Language"), q.get_param_value("lang"))),
            "text/html; charset=utf-8");
    });
}

// Stop only asks the loop to end. The owner must see Run return before destroying the object,
// since Run works on http_ until then.
ScoreServer::~ScoreServer() { Stop(); }

// Must succeed before Run. On failure port_ is left at 0 or below, so Port() gives a usable number
// only after a true result.
bool ScoreServer::Bind() {
    int listening = -1;
    // Setting this callback replaces the library's default socket options. SO_REUSEADDR lets a
    // restarted server bind while connections of the former one are still winding down. The
    // callback also notes the socket for the second listen call below; it refers to a local
    // variable, so it may run only while Bind is active, which is when the library creates the
    // socket.
    http_->set_socket_options([&listening](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = sock;
    });
    if (options_.port == 0) {
        port_ = http_->bind_to_any_port(options_.host);
    } else {
        port_ = http_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        log_.Line("cannot listen on " + options_.host + ":" + std::to_string(options_.port) +
                  " (address in use, or not an address of this machine)");
        return false;
    }
    // The library listens with a backlog of 5, which drops connections when many clients connect
    // at once; listening again on the bound socket only raises the backlog.
    if (listening >= 0) ::listen(listening, 4096);
    return true;
}

// Blocks the calling thread. It logs port_, the port really bound, which differs from
// options_.port when that is 0.
void ScoreServer::Run() {
    log_.Line("listening on " + options_.host + ":" + std::to_string(port_) + " with " +
              std::to_string(WorkerThreads(options_)) + " workers");
    http_->listen_after_bind();
}

void ScoreServer::Stop() { http_->stop(); }

// Turns true only once Run has entered the library's loop; a successful Bind is not enough.
bool ScoreServer::Running() const { return http_->is_running(); }

void ScoreServer::Answer(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "text/plain; charset=utf-8");
}

// Only writes the log line. The caller still has to send the answer.
void ScoreServer::Refuse(const httplib::Request& req, const std::string& script, const std::string& why) {
    log_.Line(script + " from " + req.remote_addr + " refused: " + why);
}

// True means the 429 has already been written to res, and the caller must return without doing the
// work. The post flag chooses the limiter's stricter per-minute count or the general one, and
// failure is the body that the caller's client understands.
bool ScoreServer::Limited(const httplib::Request& req, httplib::Response& res, bool post,
                          const char* failure) {
    if (limiter_.Allow(req.remote_addr, post)) return false;
    Refuse(req, req.path, post ? "too many posts from this address" : "too many requests from this address");
    Answer(res, 429, failure);
    return true;
}

// Checks run in a fixed order and the first one that fails ends the request, so nothing reaches
// the store unless the whole post is valid. Only the secret may be left out.
void ScoreServer::PostScore(const httplib::Request& req, httplib::Response& res) {
    const std::string script = "PostScoreTB.php";
    if (Limited(req, res, true, kPostFailed)) return;
    // A refused post still has status 200: the body tells the game that it failed, and the reason
    // goes to the log alone.
    auto refuse = [&](const std::string& why) {
        Refuse(req, script, why);
        Answer(res, 200, kPostFailed);
    };
    std::string table, id, name, avatar, score, country, win, lose, fail, secret;
    const std::pair<const char*, std::string*> fields[] = {
        {"table", &table},     {"idUser", &id}, {"name", &name}, {"avatar", &avatar}, {"score", &score},
        {"country", &country}, {"win", &win},   {"lose", &lose}, {"fail", &fail}};
    // After this loop the nine fields are known to be present, though they may be empty; the
    // checks below deal with that.
    for (const auto& [key, out] : fields)
        if (!Field(req, key, *out)) return refuse(std::string("no \"") + key + "\" field");
    if (table != kScoreTable) return refuse("unknown table " + Shown(table));
    if (!ValidIdUser(id)) return refuse("idUser must be 1 to 128 printable characters, not " + Shown(id));
    PlayerPost p;
    p.idUser = id;
    // What gets stored is the cleaned name, which may differ from the one sent.
    auto cleaned = CleanName(name);
    if (!cleaned) return refuse("name must be UTF-8 of at most 32 characters, not " + Shown(name));
    p.name = *cleaned;
    if (!ValidAvatar(avatar)) return refuse("avatar must be Null or an http(s) address of at most 512 bytes");
    p.avatar = avatar;
    auto s = ParseCount(score, options_.maxScore);
    if (!s)
        return refuse("score must be a whole number from 0 to " + std::to_string(options_.maxScore) +
                      ", not " + Shown(score));
    p.score = *s;
    if (!ValidCountry(country)) return refuse("country must be Null or two letters, not " + Shown(country));
    p.country = UpperCountry(country);
    // Ties each text field to the number it fills, so one loop checks all three. The message below
    // spells the upper bound as 100 and has to change along with kMaxTallyPerPost.
    const std::pair<const char*, std::pair<std::string*, int64_t*>> tallies[] = {
        {"win", {&win, &p.win}}, {"lose", {&lose, &p.lose}}, {"fail", {&fail, &p.fail}}};
    for (const auto& [key, io] : tallies) {
        auto v = ParseCount(*io.first, kMaxTallyPerPost);
        if (!v)
            return refuse(std::string(key) + " must be a whole number from 0 to 100, not " +
                          Shown(*io.first));
        *io.second = *v;
    }
    // A missing secret and an empty one are treated alike: secretHash stays empty, which is also
    // how the refusal further down tells "sent none" from "sent another". The message on a wrong
    // length does not repeat the secret, because refusals are logged.
    if (Field(req, "secret", secret) && !secret.empty()) {
        if (secret.size() < kMinSecretBytes || secret.size() > kMaxSecretBytes)
            return refuse("secret must be 8 to 256 bytes");
        p.secretHash = HashSecret(id, secret);
    }
    PostOutcome out;
    try {
        out = store_.Post(p);
    } catch (const StoreError& e) {
        log_.Line(script + ": " + e.what());
        Answer(res, 503, kPostFailed);
        return;
    }
    // An unstored post is not a database failure: the player has a secret that this post did not
    // match.
    if (!out.stored) {
        return refuse(
            "idUser " + Shown(id) +
            (p.secretHash.empty() ? " has a secret and the post sent none" : " has another secret"));
    }
    // The order matters: the score is in the store before the cached lists are dropped. Dropped
    // first, a list could be read again by another thread in between and be cached without this
    // score.
    cache_.Invalidate(p, out);
    Answer(res, 200, "Done");
}

void ScoreServer::Ranking(const httplib::Request& req, httplib::Response& res, ListKind kind) {
    // Takes the slash off for the log: "/GetScoreTB.php" becomes "GetScoreTB.php".
    std::string script = req.path.substr(1);
    if (Limited(req, res, false, kRankingFailed)) return;
    auto refuse = [&](const std::string& why) {
        Refuse(req, script, why);
        Answer(res, 200, kRankingFailed);
    };
    std::string table, limitText, country;
    if (!Field(req, "table", table) || table != kScoreTable) return refuse("unknown table " + Shown(table));
    if (!Field(req, "limit", limitText)) return refuse("no \"limit\" field");
    // A limit above kMaxLimit but within 1000000 is lowered to kMaxLimit rather than refused,
    // unlike in WebTop. The bound also keeps the cast to int in range.
    auto limit = ParseCount(limitText, 1000000);
    if (!limit || *limit < 1) return refuse("limit must be a whole number from 1, not " + Shown(limitText));
    int rows = static_cast<int>(std::min<int64_t>(*limit, kMaxLimit));
    if (kind == ListKind::Country) {
        if (!Field(req, "country", country) || !ValidCountry(country))
            return refuse("country must be Null or two letters, not " + Shown(country));
        // The cache is asked by country code, so "fr" and "FR" must have become the same text by
        // now. For the other kinds country stays empty.
        country = UpperCountry(country);
    }
    try {
        // The query is handed over as a callback, and a StoreError thrown inside it surfaces here
        // and ends in the catch below. Race leaves the switch by break, so the function has a
        // return on every path while the compiler can still warn of a kind without a case.
        std::string answer = cache_.Get(kind, country, rows, [&] {
            switch (kind) {
                case ListKind::World:
                    return store_.TopWorld(rows);
                case ListKind::Country:
                    return store_.TopCountry(country, rows);
                case ListKind::Race:
                    break;
            }
            return store_.TopRace(rows);
        });
        Answer(res, 200, answer);
    } catch (const StoreError& e) {
        log_.Line(script + ": " + e.what());
        Answer(res, 503, kRankingFailed);
    }
}

// The web's counterpart of the query in Ranking, giving rows instead of finished text. It returns
// a copy, so the caller's rows do not depend on what the cache does next. A StoreError passes
// through, and both callers catch it.
std::vector<RankRow> ScoreServer::TopRows(ListKind kind, const std::string& country, int limit) {
    auto rows = cache_.GetRows(kind, country, limit, [&] {
        switch (kind) {
            case ListKind::World:
                return store_.TopWorld(limit);
            case ListKind::Country:
                return store_.TopCountry(country, limit);
            case ListKind::Race:
                break;
        }
        return store_.TopRace(limit);
    });
    return *rows;
}

void ScoreServer::WebPage(const httplib::Request& req, httplib::Response& res, ListKind kind,
                          const std::string& country) {
    WebHeaders(res);
    if (Limited(req, res, false, "Too many requests from this address; try again in a moment.")) return;
    std::string accept = req.get_header_value("Accept-Language");
    std::string lang = req.get_param_value("lang");
    WebPageView view;
    view.kind = kind;
    view.country = country;
    view.language = &web_.Choose(accept, lang);
    // Links carry the language only if the address asked for one the board has. With no lang, or
    // an unknown one, it stays out and the browser's own setting goes on deciding.
    view.languageInLinks = !lang.empty() && lang == view.language->tag;
    view.viewerCountry = WebBoard::ViewerCountry(accept, *view.language);
    // A cacheMs of 0 would make the page poll without pause, so it waits at least 1000 ms; the
    // default of 2000 is used as it is.
    view.pollMs = std::max(1000, options_.cacheMs);
    std::vector<RankRow> rows;
    try {
        rows = TopRows(kind, country, kWebRows);
    } catch (const StoreError& e) {
        log_.Line(req.path + ": " + e.what());
        // The page is still built, with no rows and the failed flag set. The error handler leaves
        // it alone, since it acts on 404 only.
        res.status = 503;
        view.failed = true;
    }
    // The page is never cached: it opens with the list as it is now.
    res.set_header("Cache-Control", "no-cache");
    res.set_content(web_.Page(view, rows), "text/html; charset=utf-8");
}

void ScoreServer::WebTop(const httplib::Request& req, httplib::Response& res) {
    WebHeaders(res);
    // Lets scripts on other sites read these lists.
    res.set_header("Access-Control-Allow-Origin", "*");
    // The reason goes into the JSON without escaping, so pass only fixed text free of quotes and
    // backslashes, never a client's value.
    auto fail = [&](int status, const std::string& why) {
        res.status = status;
        res.set_content("{\"error\":\"" + why + "\"}", "application/json");
    };
    // Limited has already written an empty plain-text answer; fail replaces it with JSON.
    if (Limited(req, res, false, "")) {
        fail(429, "too many requests from this address");
        return;
    }
    std::string list = req.get_param_value("list");
    std::string country = UpperCountry(req.get_param_value("country"));
    ListKind kind;
    // No list at all means the world list. Country is cleared here and for races, so a stray
    // parameter does not reach the cache as part of the request.
    if (list == "world" || list.empty()) {
        kind = ListKind::World;
        country.clear();
    } else if (list == "country") {
        kind = ListKind::Country;
        // "Null" passes ValidCountry because players may have no country, but this list needs a
        // real code.
        if (!ValidCountry(country) || country == "Null") return fail(400, "country must be two letters");
    } else if (list == "races") {
        kind = ListKind::Race;
        country.clear();
    } else {
        return fail(400, "list must be world, country or races");
    }
    int limit = kWebRows;
    if (req.has_param("limit")) {
        auto n = ParseCount(req.get_param_value("limit"), kMaxLimit);
        if (!n || *n < 1)
            return fail(400, "limit must be a whole number from 1 to " + std::to_string(kMaxLimit));
        limit = static_cast<int>(*n);
    }
    std::string body;
    try {
        body = WebBoard::Json(kind, country, TopRows(kind, country, limit));
    } catch (const StoreError& e) {
        log_.Line(req.path + ": " + e.what());
        return fail(503, "the database did not answer");
    }
    // The tag comes from the finished body, so a 304 spares the transfer but not the work of
    // building the list. Both headers are set before the comparison so that the 304 carries them
    // too.
    std::string tag = Tag(body);
    res.set_header("Cache-Control", "no-cache");
    res.set_header("ETag", tag);
    if (req.get_header_value("If-None-Match") == tag) {
        res.status = 304;
        return;
    }
    res.set_content(body, "application/json");
}

void ScoreServer::WebStatic(const httplib::Request& req, httplib::Response& res) {
    const WebFile* f = WebBoard::File(req.path);
    WebHeaders(res);
    if (!f) {
        // /flags/XX.svg
        std::optional<std::string> flag;
        // The 13 characters are 7 for "/flags/", 2 for the code and 4 for ".svg", as in
        // /flags/FR.svg. The length is tested first, so the substr calls stay within the path.
        if (req.path.size() == 13 && req.path.rfind("/flags/", 0) == 0 && req.path.substr(9) == ".svg")
            flag = WebBoard::FlagImage(req.path.substr(7, 2));
        if (!flag) {
            // The body is left empty on purpose: that is what makes the error handler put the
            // not-found page in.
            res.status = 404;
            return;
        }
        res.set_header("Cache-Control", "public, max-age=3600");
        res.set_content(*flag, "image/svg+xml");
        return;
    }
    // The files change only with the server; an hour keeps a reloading page quick.
    res.set_header("Cache-Control", "public, max-age=3600");
    std::string type(f->type);
    // Only text types get a charset: "text/css" becomes "text/css; charset=utf-8", while an image
    // type stays as it is.
    if (type.rfind("text/", 0) == 0) type += "; charset=utf-8";
    res.set_content(std::string(f->body), type);
}

void ScoreServer::Goal(const httplib::Request& req, httplib::Response& res, bool mission) {
    std::string script = mission ? "GetMissions.php" : "GetChallenge.php";
    if (Limited(req, res, false, kGoalFailed)) return;
    std::string table;
    std::string_view expected = mission ? kMissionsTable : kChallengeTable;
    if (!Field(req, "table", table) || table != expected) {
        Refuse(req, script, "unknown table " + Shown(table));
        Answer(res, 200, kGoalFailed);
        return;
    }
    // The clock is read on each request, so the goal changes with the day while the server runs.
    Answer(res, 200, mission ? goals_.Mission(clock_()) : goals_.Challenge(clock_()));
}

}  // namespace tb::scores
