// The leaderboards page in Debian's headless Chromium, driven through chromedriver's WebDriver
// protocol over loopback: what a viewer sees, markup in a name shown as text, and a post
// appearing on the open page without a reload. TB_WEB_SCREENSHOTS=DIR keeps phone and desktop
// screenshots there.

#include <nlohmann/json.hpp>

#include "tests/scores/ScoresFixture.h"

namespace tb::testing {
namespace {

using nlohmann::json;

const char* const kChromium = "/usr/bin/chromium";
const char* const kDriver = "/usr/bin/chromedriver";

std::string Base64Decode(const std::string& in) {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int value = 0, bits = -8;
    for (char c : in) {
        size_t i = chars.find(c);
        if (i == std::string::npos) continue;
        value = (value << 6) + static_cast<int>(i);
        bits += 6;
        if (bits >= 0) {
            out += static_cast<char>((value >> bits) & 0xFF);
            bits -= 8;
        }
    }
    return out;
}

// One chromedriver and one browser session; the browser ends with the session.
class Browser {
public:
    explicit Browser(const TempDir& dir) : port_(FreePort()) {
        pid_ = Spawn({kDriver, "--port=" + std::to_string(port_)}, dir / "chromedriver.log");
        http_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        http_->set_read_timeout(60, 0);
        for (int i = 0; i < 200 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        json caps = {{"capabilities",
                      {{"alwaysMatch",
                        {{"browserName", "chrome"},
                         {"goog:chromeOptions",
                          {{"binary", kChromium},
                           {"args",
                            {"--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                             "--no-first-run", "--hide-scrollbars", "--user-data-dir=" + (dir / "profile")}},
                           {"prefs", {{"intl.accept_languages", "en-US,en"}}}}},
                         {"goog:loggingPrefs", {{"browser", "ALL"}}}}}}}};
        json answer = Call("POST", "/session", caps);
        if (answer.contains("sessionId"))
            session_ = answer["sessionId"];
        else
            error_ = answer.dump();
    }
    ~Browser() {
        if (!session_.empty()) Call("DELETE", "/session/" + session_, nullptr);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            Wait(pid_);
        }
    }
    bool ok() const { return !session_.empty(); }
    const std::string& error() const { return error_; }

    void Open(const std::string& url) { Command("POST", "/url", {{"url", url}}); }
    void Size(int width, int height) {
        Command("POST", "/window/rect", {{"width", width}, {"height", height}});
    }
    json Run(const std::string& script) {
        return Command("POST", "/execute/sync", {{"script", script}, {"args", json::array()}});
    }
    // Repeats the script until it returns true (it runs in the page, so it sees what a viewer sees).
    bool Until(const std::string& script, std::chrono::milliseconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (Run(script) == true) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // The console lines since the last call.
    json Console() { return Command("POST", "/se/log", {{"type", "browser"}}); }
    std::string Screenshot() {
        return Base64Decode(Command("GET", "/screenshot", nullptr).get<std::string>());
    }

private:
    bool ready() {
        auto r = http_->Get("/status");
        return r && r->status == 200;
    }
    json Command(const std::string& method, const std::string& path, const json& body) {
        return Call(method, "/session/" + session_ + path, body);
    }
    json Call(const std::string& method, const std::string& path, const json& body) {
        httplib::Result r = method == "GET"      ? http_->Get(path.c_str())
                            : method == "DELETE" ? http_->Delete(path.c_str())
                                                 : http_->Post(path.c_str(), body.dump(), "application/json");
        if (!r) return {{"error", "chromedriver did not answer " + path}};
        json j = json::parse(r->body, nullptr, false);
        return j.is_discarded() ? json{{"error", r->body}} : j.value("value", json());
    }

    int port_;
    pid_t pid_ = -1;
    std::unique_ptr<httplib::Client> http_;
    std::string session_;
    std::string error_;
};

class WebBrowserTest : public ScoresBase {
protected:
    void SetUp() override {
        if (access(kChromium, X_OK) != 0 || access(kDriver, X_OK) != 0)
            GTEST_SKIP() << "no " << kChromium << " or " << kDriver
                         << " (Debian's chromium and chromium-driver; scripts/install-deps installs them)";
        ScoresBase::SetUp();
        options_.cacheMs = 1000;  // the page asks again every second
    }
    std::string Url(const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(server_->Port()) + path;
    }
    void Keep(Browser& b, const std::string& name) {
        const char* dir = std::getenv("TB_WEB_SCREENSHOTS");
        if (!dir) return;
        std::filesystem::create_directories(dir);
        std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary) << b.Screenshot();
    }
};

// What the board shows, row by row: rank, name, score and the flag's country, as rendered.
const char* const kRows = R"(return [...document.querySelectorAll('#board .row')].map(li => [
    li.querySelector('.rank').textContent, li.querySelector('.name').textContent,
    li.querySelector('.score').textContent,
    (li.querySelector('.flag') || {dataset: {}}).dataset.country || '']);)";

TEST_F(WebBrowserTest, PageShowsTheListsMarkupAsTextAndAPostWithoutAReload) {
    StartServer();
    const std::string markup = "<img src=x onerror=alert(1)><b>";
    const Form players[] = {
        // An avatar the browser can load (this server's icon), and one that reaches nothing.
        ScoreForm("dev-ann", "Ann", 12500, "VN", 4, 0, 0, Url("/web/icon.svg")),
        ScoreForm("dev-mark", markup, 9000, "US", 7, 1, 0, "http://127.0.0.1:9/x.png\"><i>i</i>"),
        ScoreForm("dev-kenji", "Kenji", 8000, "JP", 0, 0, 0),
        ScoreForm("dev-none", "Null", 700, "Null", 0, 3, 0),
    };
    for (const auto& f : players) ASSERT_EQ(Body("PostScoreTB.php", f), "Done");

    Browser b(dir_);
    // A machine whose Chromium cannot start (no display libraries, no memory) cannot run this test.
    if (!b.ok())
        GTEST_SKIP() << "Chromium did not start under chromedriver: " << b.error() << "\n"
                     << ReadFile(dir_ / "chromedriver.log");
    b.Size(390, 844);
    b.Open(Url("/"));
    ASSERT_TRUE(
        b.Until("return document.querySelectorAll('#board .row').length === 4 && "
                "document.getElementById('status').textContent === 'Live';",
                std::chrono::seconds(10)));
    json rows = b.Run(kRows);
    EXPECT_EQ(rows,
              json::parse(R"([["1","Ann","12,500","VN"],["2","<img src=x onerror=alert(1)><b>","9,000","US"],
        ["3","Kenji","8,000","JP"],["4","No name","700",""]])"));
    // The markup made no element, neither from the name nor from the avatar address; the avatar
    // that cannot load shows the placeholder.
    EXPECT_EQ(b.Run("return document.querySelectorAll('#board .name *, #board i, #board b').length;"), 0);
    EXPECT_TRUE(
        b.Until("return document.querySelector('#board .row:nth-child(2) .avatar').src.endsWith("
                "'/web/avatar.svg');",
                std::chrono::seconds(10)));
    EXPECT_EQ(b.Run("return document.title;"), "TOP WORLD · Leaderboards · Trundlebolt");
    Keep(b, "world-phone");

    // Open page, new post: the first row changes and the page was not loaded again.
    b.Run("window.sameLoad = true; return 0;");
    ASSERT_EQ(Body("PostScoreTB.php", ScoreForm("dev-zed", "Zed <Live>", 20000, "DE", 9, 0, 0)), "Done");
    EXPECT_TRUE(
        b.Until("const r = document.querySelector('#board .row'); return r !== null && "
                "r.querySelector('.name').textContent === 'Zed <Live>' && "
                "r.querySelector('.score').textContent === '20,000';",
                std::chrono::seconds(10)));
    EXPECT_EQ(b.Run("return window.sameLoad === true;"), true);
    EXPECT_EQ(b.Run("return document.querySelectorAll('#board .row').length;"), 5);

    // The race table counts wins and leaves out players without one.
    b.Open(Url("/races"));
    ASSERT_TRUE(
        b.Until("return document.querySelectorAll('#board .row').length === 3;", std::chrono::seconds(10)));
    EXPECT_EQ(b.Run(kRows),
              json::parse(R"([["1","Zed <Live>","9","DE"],["2","<img src=x onerror=alert(1)><b>","7","US"],
        ["3","Ann","4","VN"]])"));

    // A country's page in the language asked for; the heading names the country in it.
    b.Size(1280, 860);
    b.Open(Url("/country/VN?lang=ja"));
    ASSERT_TRUE(b.Until("return document.getElementById('status').textContent === 'ライブ';",
                        std::chrono::seconds(10)));
    EXPECT_EQ(b.Run("return document.documentElement.lang;"), "ja");
    EXPECT_EQ(b.Run("return document.getElementById('heading').textContent;"), "ベトナム");
    EXPECT_EQ(b.Run(kRows), json::parse(R"([["1","Ann","12,500",""]])"));
    EXPECT_EQ(b.Run("return [...document.querySelectorAll('nav a')].map(a => a.getAttribute('href'));"),
              json::parse(R"(["/?lang=ja","/country/VN?lang=ja","/races?lang=ja"])"));
    Keep(b, "country-desktop-ja");

    // The policy refused nothing the page itself does (the unreachable avatars only fail to load).
    json console = b.Console();
    for (const auto& line : console) {
        std::string text = line.value("message", "");
        EXPECT_EQ(text.find("Content Security Policy"), std::string::npos) << text;
        EXPECT_EQ(text.find("Trusted Type"), std::string::npos) << text;
    }

    // For the eye: the other widths and scripts.
    if (std::getenv("TB_WEB_SCREENSHOTS")) {
        b.Open(Url("/?lang=ar"));
        b.Until("return document.querySelectorAll('#board .row').length === 5;", std::chrono::seconds(10));
        Keep(b, "world-desktop-ar");
        b.Size(390, 844);
        Keep(b, "world-phone-ar");
        b.Open(Url("/races?lang=ja"));
        b.Until("return document.querySelectorAll('#board .row').length === 3;", std::chrono::seconds(10));
        Keep(b, "races-phone-ja");
        b.Open(Url("/country/FR"));
        b.Until("return document.getElementById('status').textContent === 'Live';", std::chrono::seconds(10));
        Keep(b, "country-empty-phone");
    }
}

}  // namespace
}  // namespace tb::testing
