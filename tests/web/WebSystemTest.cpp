// Web requests against a server on loopback: answers, errors, limits and the routine wait.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stb/stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/web/WebSystem.h"
#include "tests/web/LoopbackServer.h"

namespace tb::testing {
namespace {

// Encodes a PNG whose source byte i holds i * 7 modulo 256, so neighbouring pixels differ and a
// test can work out the value at any position. Byte 20, for example, holds 140.
std::string Png(int width, int height) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(i * 7);
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<char*>(data), static_cast<size_t>(size));
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

// A single flat grey of 200, since JPEG is lossy: a uniform area comes back almost unchanged, and
// the test can compare within a small tolerance.
std::string Jpeg(int width, int height) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 200);
    std::string out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            // Appended, not assigned, because the JPEG writer hands over its output in several
            // pieces.
            static_cast<std::string*>(context)->append(static_cast<char*>(data), static_cast<size_t>(size));
        },
        &out, width, height, 3, rgb.data(), 90);
    return out;
}

class WebSystemTest : public ::testing::Test {
protected:
    WebSystemTest() {
        Log::SetQuiet(true);
        auto& s = server.server;
        s.Get("/hello",
              [](const httplib::Request&, httplib::Response& r) { r.set_content("hi there", "text/plain"); });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("no such page", "text/plain");
        });
        s.Get("/broken", [](const httplib::Request&, httplib::Response& r) {
            r.status = 500;
            r.set_content("oops", "text/plain");
        });
        // Longer than the 0.3 s time-out used below, and long enough for a request to be still
        // pending when a test aborts it or destroys its system.
        s.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            r.set_content("late", "text/plain");
        });
        s.Get("/moved", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/hello"); });
        // The server itself is reached over http, so the refusal has to come from the client's
        // check of the redirect target.
        s.Get("/to-file",
              [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/hostname"); });
        s.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
            std::string out = q.get_header_value("Content-Type") + "\n";
            // The parameters are held in a map sorted by name, so the reply lists them
            // alphabetically and not in the order sent.
            for (const auto& [name, value] : q.params) out += name + "=" + value + "\n";
            r.set_content(out, "text/plain");
        });
        s.Get("/picture.png",
              [](const httplib::Request&, httplib::Response& r) { r.set_content(Png(3, 2), "image/png"); });
        s.Get("/picture.jpg", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(Jpeg(16, 8), "image/jpeg");
        });
        // One pixel over the limit of 2048 in width and tiny in bytes, so the dimension check is
        // what rejects it.
        s.Get("/wide.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(Png(2049, 1), "image/png");
        });
        // The signature and the header chunk take the first 33 bytes, so 80 bytes leave the size
        // readable and cut the pixel data short.
        s.Get("/cut.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(Png(64, 64).substr(0, 80), "image/png");
        });
        s.Get("/picture.gif", [](const httplib::Request&, httplib::Response& r) {
            // The length is given because the data contains zero bytes, at the first of which a
            // plain C string would end.
            r.set_content(std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14), "image/gif");
        });
        // Starts with a complete, valid PNG, so the size of the answer is the one reason to reject
        // it.
        s.Get("/huge.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(Png(8, 8) + std::string(WebSystem::kMaxPictureBytes, 'x'), "image/png");
        });
        // No length announced: the limit has to hold while the bytes arrive.
        s.Get("/endless.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("image/png", [](size_t offset, httplib::DataSink& sink) {
                // `offset` is the number of bytes sent so far. The source stops past three times
                // the limit, so a client that failed to cut the transfer off would still come to
                // an end and fail the test.
                if (offset > 3 * WebSystem::kMaxPictureBytes) return false;
                const std::string block = offset == 0 ? Png(8, 8) : std::string(64 * 1024, 'x');
                return sink.write(block.data(), block.size());
            });
        });
        server.Start();
    }
    ~WebSystemTest() override { Log::SetQuiet(false); }

    // Polls until the request is done or ten seconds of real time have passed.
    void Wait(const WebRequestRef& request) {
        // Real time, because the server answers on its own threads. The deadline turns a request
        // that hangs into a failed check.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request->isDone() && std::chrono::steady_clock::now() < until) web.Poll(20);
        // A failed ASSERT_ returns from this helper, not from the test that called it.
        ASSERT_TRUE(request->isDone());
    }
    std::string At(const std::string& path) const { return server.base() + path; }

    // Declared before `web`, so the client is destroyed first and its connections are gone when
    // the server stops and joins its thread.
    LoopbackServer server;
    WebSystem web;
};

TEST_F(WebSystemTest, GetGivesTextAndStatusAndFollowsRedirects) {
    for (const char* path : {"/hello", "/moved"}) {
        SCOPED_TRACE(path);
        auto request = web.Get(At(path));
        Wait(request);
        EXPECT_TRUE(request->succeeded());
        // For /moved this is the status of the final answer, not that of the redirect on the way.
        EXPECT_EQ(request->responseCode(), 200);
        EXPECT_EQ(request->text(), "hi there");
        EXPECT_EQ(request->error(), "");
    }
}

TEST_F(WebSystemTest, RedirectsStayOnHttpsAndCanBeRefused) {
    // A request that starts on https may be redirected to https alone, so it cannot be downgraded.
    // The scheme is compared without regard to case, and an address with no "://" gets the wider
    // list.
    EXPECT_STREQ(RedirectProtocolsFor("https://maps.example/x"), "https");
    EXPECT_STREQ(RedirectProtocolsFor("HTTPS://maps.example/x"), "https");
    EXPECT_STREQ(RedirectProtocolsFor("http://127.0.0.1:8765/x"), "http,https");
    EXPECT_STREQ(RedirectProtocolsFor("http"), "http,https");

    // A request that carries a secret in its address follows no redirect at all.
    WebRequestOptions noRedirects;
    // With a limit of zero the redirect is a failure of the request, not an ordinary answer with a
    // 3xx status.
    noRedirects.maxRedirects = 0;
    auto request = web.Get(At("/moved"), noRedirects);
    Wait(request);
    EXPECT_FALSE(request->succeeded());
    EXPECT_NE(request->text(), "hi there");
}

TEST_F(WebSystemTest, HttpErrorsReportTheStatusAndKeepTheBody) {
    struct Case {
        const char* path;
        long status;
        const char* body;
    };
    for (const Case& c : {Case{"/missing", 404, "no such page"}, Case{"/broken", 500, "oops"}}) {
        SCOPED_TRACE(c.path);
        auto request = web.Get(At(c.path));
        Wait(request);
        EXPECT_FALSE(request->succeeded());
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->error(), "HTTP " + std::to_string(c.status));
        // The body stays readable after a failure, so a caller can show or parse what the server
        // said about it.
        EXPECT_EQ(request->text(), c.body);
    }
}

TEST_F(WebSystemTest, FormPostArrivesEncodedAndIntact) {
    auto request =
        web.PostForm(At("/echo"), {{"name", "Lumka & co=1"}, {"score", "12 500"}, {"city", "Hà Nội/Ü?"}});
    // An ampersand, equals sign or plus left unencoded would split a value or change it. The
    // fields come back sorted by name, so city is first although it was sent last.
    Wait(request);
    ASSERT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->text(),
              "application/x-www-form-urlencoded\n"
              "city=Hà Nội/Ü?\nname=Lumka & co=1\nscore=12 500\n");
}

TEST_F(WebSystemTest, FailuresEndWithAnErrorAndNoAnswer) {
    // A port that is bound but not listening refuses every connection.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    // The port in the zeroed address is 0, so the system picks a free one, and getsockname below
    // reads which. The socket stays open until the loop is over, so no other program can take the
    // port meanwhile.
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    ASSERT_EQ(::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length), 0);
    const std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(local.sin_port)) + "/hello";

    struct Case {
        std::string address;
        float timeout;
        std::string error;  // expected start of the error text
    };
    // /to-file must fail with the same message as a direct file address, which shows that the
    // protocol limit also holds for redirect targets.
    const std::vector<Case> cases{
        {At("/slow"), 0.3f, "timed out after 0.3 s"},
        {"file:///etc/hostname", 5, "Protocol \"file\" not supported"},
        {"ftp://127.0.0.1:1/x", 5, "Protocol \"ftp\" not supported"},
        {At("/to-file"), 5, "Protocol \"file\" not supported"},
        {"not an address", 5, ""},
        {refused, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        WebRequestOptions options;
        options.timeoutSeconds = c.timeout;
        auto request = web.Get(c.address, options);
        Wait(request);
        EXPECT_FALSE(request->succeeded());
        EXPECT_FALSE(request->error().empty());
        // Compared just up to the length of the expected text, so whatever detail follows it may
        // vary.
        EXPECT_EQ(request->error().substr(0, c.error.size()), c.error);
        EXPECT_NE(request->text(), "hi there");
    }
    ::close(socket);
}

TEST_F(WebSystemTest, PicturesDecodeToRgba) {
    auto png = web.GetPicture(At("/picture.png"));
    auto jpeg = web.GetPicture(At("/picture.jpg"));
    // Both requests are pending together. Polling for the first also moves the second along, so
    // the second wait may find it already done.
    Wait(png);
    Wait(jpeg);
    ASSERT_TRUE(png->succeeded()) << png->error();
    ASSERT_TRUE(jpeg->succeeded()) << jpeg->error();
    EXPECT_EQ(png->picture().width, 3);
    EXPECT_EQ(png->picture().height, 2);
    // An ASSERT_, since the indexes below would run past a shorter buffer. Of the 24 bytes, byte
    // 20 begins the last pixel; with the rows flipped, column 2 of row 0 begins at byte 2 * 4 = 8.
    ASSERT_EQ(png->picture().rgba.size(), 3u * 2u * 4u);
    // Row 1, column 2 is byte (1 * 3 + 2) * 4 of the source: lossless, top row first.
    EXPECT_EQ(png->picture().rgba[20], static_cast<uint8_t>(20 * 7));
    // Bottom-up, for textures, that pixel is in row 0.
    EXPECT_EQ(png->picture().BottomUpRows()[8], static_cast<uint8_t>(20 * 7));
    EXPECT_EQ(jpeg->picture().width, 16);
    EXPECT_EQ(jpeg->picture().height, 8);
    EXPECT_NEAR(jpeg->picture().rgba[0], 200, 4);
    // JPEG stores no alpha, so the decoder has to fill it in as opaque.
    EXPECT_EQ(jpeg->picture().rgba[3], 255);
}

TEST_F(WebSystemTest, PicturesOutsideTheLimitsFail) {
    struct Case {
        const char* path;
        const char* error;
    };
    // /huge.png announces its length and /endless.png does not, yet both must end with the same
    // message.
    for (const Case& c :
         {Case{"/hello", "not a PNG or JPEG picture"}, Case{"/picture.gif", "not a PNG or JPEG picture"},
          Case{"/wide.png", "picture of 2049x1 pixels, more than 2048x2048"},
          Case{"/cut.png", "damaged picture"}, Case{"/huge.png", "answer larger than 2097152 bytes"},
          Case{"/endless.png", "answer larger than 2097152 bytes"}}) {
        SCOPED_TRACE(c.path);
        auto request = web.GetPicture(At(c.path));
        Wait(request);
        EXPECT_FALSE(request->succeeded());
        EXPECT_EQ(request->error().substr(0, std::string(c.error).size()), c.error);
        EXPECT_TRUE(request->picture().rgba.empty());
    }
}

TEST_F(WebSystemTest, LogLinesLeaveTheQueryOut) {
    // The page is missing on purpose: the failure writes the log line that is examined here.
    auto request = web.Get(At("/missing?key=S3CRET&latlng=1,2"));
    Wait(request);
    EXPECT_EQ(Log::LastLine().find("S3CRET"), std::string::npos) << Log::LastLine();
    EXPECT_NE(Log::LastLine().find("/missing"), std::string::npos) << Log::LastLine();
    // User, password, query and fragment go, while the port stays. The @ in the path stays too,
    // since just the one before the host separates a login.
    EXPECT_EQ(SafeAddress("https://user:pw@host:8/a/b@c?key=1#top"), "https://host:8/a/b@c");
}

// A caller that reports its own failures gets the same error and writes the only line.
TEST_F(WebSystemTest, ACallerMayTakeOverTheFailureLine) {
    for (bool logFailure : {true, false}) {
        SCOPED_TRACE(logFailure ? "logged" : "left to the caller");
        WebRequestOptions options;
        options.logFailure = logFailure;
        // The count runs on across requests and tests, so the difference is what gets compared.
        const int errorsBefore = Log::ErrorCount();
        auto request = web.Get(At("/missing"), options);
        Wait(request);
        EXPECT_FALSE(request->succeeded());
        EXPECT_FALSE(request->error().empty());
        EXPECT_EQ(Log::ErrorCount() - errorsBefore, logFailure ? 1 : 0);
    }
}

TEST_F(WebSystemTest, AbortAndShutDownEndPendingRequestsOnce) {
    int calls = 0;
    auto aborted = web.Get(At("/slow"));
    aborted->onDone = [&](const WebRequest& r) {
        ++calls;
        EXPECT_EQ(r.error(), "aborted");
    };
    web.Abort(aborted);
    // The first abort has already ended the request and called onDone, so the second must change
    // nothing.
    web.Abort(aborted);
    EXPECT_EQ(calls, 1);

    WebRequestRef cancelled;
    {
        // Leaving this block destroys the system with its request still pending. The reference
        // held outside keeps the request alive, so its final state can be read afterwards.
        WebSystem shortLived;
        cancelled = shortLived.Get(At("/slow"));
        shortLived.Poll(10);
    }
    EXPECT_TRUE(cancelled->isDone());
    EXPECT_EQ(cancelled->error(), "cancelled");
    EXPECT_EQ(web.pendingCount(), 0u);
}

// A component whose routine awaits one request.
class WebAwaiter : public Component {
public:
    std::string address;
    std::string answer;
    bool finished = false;
    // Runs in a later frame, not inside AddComponent, which gives the test time to fill in
    // `address` first.
    void Start() override { StartRoutine(Fetch()); }
    Routine Fetch() {
        auto request = WebSystem::Of(engine()).Get(address);
        // The routine is suspended here until the request is done. The local reference lives in
        // the coroutine's frame and keeps the request alive across the wait.
        co_await WaitForRequest(request);
        answer = request->text();
        // Set last, so a test that sees it true can rely on `answer` being filled in.
        finished = true;
    }
};
TB_COMPONENT(WebAwaiter)

TEST_F(WebSystemTest, RoutinesResumeInTheFrameTheAnswerArrives) {
    Engine engine(TB_ASSETS_DIR);
    auto* awaiter = engine.CreateObject("Fetcher")->AddComponent<WebAwaiter>();
    awaiter->address = At("/hello");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!awaiter->finished && std::chrono::steady_clock::now() < until) {
        engine.Frame(1.0f / 60.0f);
        // A frame does not wait for the network, so the pause leaves the server real time to
        // answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(awaiter->finished);
    EXPECT_EQ(awaiter->answer, "hi there");
    EXPECT_EQ(WebSystem::Of(engine).pendingCount(), 0u);
}

}  // namespace
}  // namespace tb::testing
