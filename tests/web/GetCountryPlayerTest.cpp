// Country detection: the language guess, and reverse geocoding against a server on loopback.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/device/LocationService.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/web/WebSystem.h"
#include "state/GetCountryPlayer.h"
#include "state/SaveLoadData.h"
#include "tests/prefs/TempDir.h"
#include "tests/web/LoopbackServer.h"

namespace tb::testing {
namespace {

// A location service that initialises for a number of one-second polls, then runs or fails.
class ScriptedLocation : public LocationService {
public:
    bool enabled = true;
    // Mutable because status() is const yet uses up one count per call while started. With 3, the
    // first three calls after Start() answer initializing and the fourth answers `afterwards`.
    mutable int initializingPolls = 0;  // status() calls that still answer "initializing"
    LocationServiceStatus afterwards = LocationServiceStatus::running;
    LocationInfo position{21.0285, 105.8542};
    int starts = 0, stops = 0;

    bool isEnabledByUser() const override { return enabled; }
    void Start() override {
        ++starts;
        started_ = true;
    }
    void Stop() override {
        ++stops;
        started_ = false;
    }
    LocationServiceStatus status() const override {
        // Checked before the countdown, so a status() call made while the service is stopped uses
        // none of the scripted polls.
        if (!started_) return LocationServiceStatus::stopped;
        if (initializingPolls > 0) {
            --initializingPolls;
            return LocationServiceStatus::initializing;
        }
        return afterwards;
    }
    LocationInfo lastData() const override { return position; }

private:
    bool started_ = false;
};

// The components go in as raw XML, so a test can pass entities such as "&lt;b" and have the parser
// decode them.
std::string Answer(const std::string& status, const std::string& components) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse>\n <status>" + status +
           "</status>\n <result>\n"
           "  <type>street_address</type>\n  <formatted_address>1 Trang Tien, Hanoi</formatted_address>\n" +
           components + " </result>\n</GeocodeResponse>\n";
}

// An empty short name drops the whole short_name element, instead of writing an empty one, while
// long_name stays. That is how a test builds a component that has a type but no code.
std::string AddressComponent(const std::string& shortName, const std::string& type) {
    std::string c = "  <address_component>\n   <long_name>Long " + shortName + "</long_name>\n";
    if (!shortName.empty()) c += "   <short_name>" + shortName + "</short_name>\n";
    return c + "   <type>" + type + "</type>\n   <type>political</type>\n  </address_component>\n";
}

// The country is the third of four components, so a reader that took the first or the last short
// name would not arrive at VN.
const std::string kVietnam =
    Answer("OK", AddressComponent("Hoan Kiem", "administrative_area_level_2") +
                     AddressComponent("Ha Noi", "administrative_area_level_1") +
                     AddressComponent("VN", "country") + AddressComponent("100000", "postal_code"));

class GetCountryPlayerTest : public ::testing::Test {
protected:
    GetCountryPlayerTest() : engine(TB_ASSETS_DIR) {
        Log::SetQuiet(true);
        const char* lcAll = std::getenv("LC_ALL");
        // Copied into a string at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        if (lcAll) savedLcAll = lcAll;
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        SaveLoadData::khoaBiMat = "Zq7Tb2";
        // The temporary stream closes at the end of this statement, so the id is on disk before
        // the store is opened with its path.
        std::ofstream(dir / "machine-id") << "0123456789abcdef0123456789abcdef\n";
        store = PreferenceStore::Open({dir.str(), dir / "machine-id"});
        // The engine receives the unique_ptr. `location` is a plain pointer to the same object,
        // through which the tests change the script and read the counters.
        location = static_cast<ScriptedLocation*>(
            engine.AddSystem<LocationService>(std::make_unique<ScriptedLocation>()));
        server.server.Get("/maps/api/geocode/xml", [this](const httplib::Request& q, httplib::Response& r) {
            std::string body;
            int delay = 0;
            {
                std::lock_guard lock(mutex);
                ++requests;
                // Taken from the raw target, not from the decoded parameters, so that a test can
                // check the percent-encoding itself.
                query = q.target.substr(q.target.find('?') + 1);
                body = answer;
                r.status = httpStatus;
                delay = delayMs;
            }
            // Slept outside the lock, on copies of the settings. A handler still sleeping after
            // its client timed out therefore neither blocks Respond() and Requests() nor picks up
            // the next case's answer.
            if (delay) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            r.set_content(body, "application/xml");
        });
        server.Start();
    }
    ~GetCountryPlayerTest() override {
        // No saved value means that LC_ALL was unset before the test, so it is unset again instead
        // of being set to an empty text.
        if (savedLcAll)
            setenv("LC_ALL", savedLcAll->c_str(), 1);
        else
            unsetenv("LC_ALL");
        Log::SetQuiet(false);
    }

    // One start of the component, run until its routine has ended.
    void RunDetection() {
        GameObject* object = engine.CreateObject("CountryPlayer");
        auto* country = object->AddComponent<GetCountryPlayer>();
        country->geocodingAddress = server.base();
        country->geocodingKey = key;
        // Half the 1000 ms delay of the time-out case, so that case ends on the client's side
        // while the handler still sleeps.
        country->requestTimeout = 0.5f;
        // The deadline is real time, while the frames advance the engine's clock by 1/60 s each
        // however fast they run. A 20-second wait in engine time is about 1200 frames and has to
        // fit into these ten real seconds.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Needed before the loop: until Start has run there may be no routine to count, and the
        // loop would end before detection began.
        engine.Frame(1.0f / 60.0f);  // Start
        while (engine.routineCount() > 0 && std::chrono::steady_clock::now() < until) {
            engine.Frame(1.0f / 60.0f);
            WebSystem::Of(engine).Poll(2);
        }
        EXPECT_EQ(engine.routineCount(), 0u);
        // Removed at once, so that a second run in the same test starts a new component and the
        // old one takes no part in it.
        engine.DestroyImmediate(object);
    }
    std::string Stored() const { return SaveLoadData::LoadData("CodeCountry", true); }

    // What the geocoder answers, guarded by the mutex: the server reads it on its own threads.
    void Respond(std::string body, int status, int delay) {
        std::lock_guard lock(mutex);
        answer = std::move(body);
        httpStatus = status;
        delayMs = delay;
    }
    int Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }
    std::string Query() {
        std::lock_guard lock(mutex);
        return query;
    }

    // Destroyed in reverse: the engine first (its web system closes the kept-alive connections),
    // then the server (waiting for its handlers), then what the handlers read.
    std::mutex mutex;
    int requests = 0;
    std::string query;
    std::string answer = kVietnam;
    int httpStatus = 200;
    int delayMs = 0;

    LoopbackServer server;
    TempDir dir;
    Engine engine;
    // Declared after `dir` and `engine`, so it is destroyed before the directory it was opened in.
    std::unique_ptr<PreferenceStore> store;
    ScriptedLocation* location = nullptr;
    std::optional<std::string> savedLcAll;
    std::string key;
};

// The expected codes are the table's own, not the ISO ones: Czech gives HK and Greek gives JR. A
// language that is not listed gives the text "Null", which the detection treats as no answer yet.
TEST_F(GetCountryPlayerTest, LanguageCodesFollowTheTableAsListed) {
    struct Case {
        const char* language;
        const char* code;
    };
    for (const Case& c : {Case{"German", "DE"}, Case{"Czech", "HK"}, Case{"Greek", "JR"},
                          Case{"English", "US"}, Case{"Bulgarian", "BJ"}, Case{"Chinese (traditional)", "CN"},
                          Case{"unknown", "Null"}, Case{"Klingon", "Null"}, Case{"", "Null"}}) {
        EXPECT_EQ(GetCountryPlayer::ToCountryCode(c.language), c.code) << c.language;
    }
}

TEST_F(GetCountryPlayerTest, WithLocationOffTheLanguageGuessIsStoredOnce) {
    location->enabled = false;
    RunDetection();
    EXPECT_EQ(Stored(), "DE");
    EXPECT_EQ(location->starts, 0);

    // A later start on a device now set to Czech keeps the first guess.
    setenv("LC_ALL", "cs_CZ.UTF-8", 1);
    // Czech would give HK, so a DE still stored shows that the second run did not overwrite the
    // first guess.
    RunDetection();
    EXPECT_EQ(Stored(), "DE");
    EXPECT_EQ(Requests(), 0);
}

TEST_F(GetCountryPlayerTest, AStoredNullIsReplacedByTheGuess) {
    location->enabled = false;
    SaveLoadData::SaveData("CodeCountry", "Null", true);
    setenv("LC_ALL", "el_GR.UTF-8", 1);
    RunDetection();
    EXPECT_EQ(Stored(), "JR");
}

TEST_F(GetCountryPlayerTest, TheGeocodedCountryReplacesTheGuess) {
    key = "k3y/with+odd&chars";
    location->position = {-33.5, 151.25};
    RunDetection();
    EXPECT_EQ(Stored(), "VN");
    EXPECT_EQ(Requests(), 1);
    // The slash, plus and ampersand of the key must arrive as %2F, %2B and %26, since a bare
    // ampersand would end the key parameter early. Both coordinates are exact in binary, so their
    // short decimal form is unambiguous.
    EXPECT_EQ(Query(), "latlng=-33.5,151.25&sensor=true&key=k3y%2Fwith%2Bodd%26chars");
    EXPECT_EQ(location->stops, 1);
}

TEST_F(GetCountryPlayerTest, CoordinatesKeepTheFullStopInACommaLocale) {
    // Where the machine has such a locale, the process switches to it as a localised desktop would.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that the returned pointer
    // refers to.
    const std::string restore = previous ? previous : "C";
    const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    GetCountryPlayer country;
    // The trailing slash is deliberate input: the expected address has a single slash before
    // "maps".
    country.geocodingAddress = "http://geo.example/";
    const std::string request = country.GeocodingRequest({48.8566, 2.3522});
    // Restored before the check, so that the comma locale does not reach the tests that follow.
    // With a decimal comma the pair would read 48,8566,2,3522, which is four fields instead of
    // two.
    std::setlocale(LC_ALL, restore.c_str());
    EXPECT_EQ(request, "http://geo.example/maps/api/geocode/xml?latlng=48.8566,2.3522&sensor=true");
    if (!switched) GTEST_LOG_(INFO) << "no comma locale installed; checked in the C locale only";
}

TEST_F(GetCountryPlayerTest, EveryFailureLeavesTheStoredCodeAsItWas) {
    struct Case {
        const char* what;
        std::string answer;
        int status;
        int delayMs;
    };
    // Cases that contain VN would store it if their failure were overlooked. "V1" and "&lt;b",
    // which decodes to "<b", are both two characters long, so a check of the length alone would
    // let them through.
    const std::vector<Case> cases{
        {"status not OK", Answer("ZERO_RESULTS", AddressComponent("VN", "country")), 200, 0},
        {"denied", Answer("REQUEST_DENIED", ""), 200, 0},
        {"HTTP error", kVietnam, 500, 0},
        {"time-out", kVietnam, 200, 1000},
        {"malformed XML", kVietnam.substr(0, kVietnam.size() / 2), 200, 0},
        {"not XML at all", "Service Unavailable", 200, 0},
        {"no country component", Answer("OK", AddressComponent("Ha Noi", "locality")), 200, 0},
        {"no result", "<GeocodeResponse><status>OK</status></GeocodeResponse>", 200, 0},
        // The country component has no code of its own; the previous component's must not count.
        {"country without short name",
         Answer("OK", AddressComponent("HN", "locality") + AddressComponent("", "country")), 200, 0},
        // The code is kept and sent to the score server: only two letters are a code.
        {"a huge code", Answer("OK", AddressComponent(std::string(200000, 'V'), "country")), 200, 0},
        {"three letters", Answer("OK", AddressComponent("VNM", "country")), 200, 0},
        {"one letter", Answer("OK", AddressComponent("V", "country")), 200, 0},
        {"a digit", Answer("OK", AddressComponent("V1", "country")), 200, 0},
        {"markup", Answer("OK", AddressComponent("&lt;b", "country")), 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // FR is neither the guess for the German locale (DE) nor the geocoder's answer (VN), so
        // overwriting by either one would show.
        SaveLoadData::SaveData("CodeCountry", "FR", true);
        Respond(c.answer, c.status, c.delayMs);
        const int before = Requests();
        RunDetection();
        // Exactly one more request means that the failure came from the answer and was not
        // retried. The handler counts before it sleeps, so the timed-out request is included.
        EXPECT_EQ(Requests(), before + 1);
        EXPECT_EQ(Stored(), "FR");
    }
}

TEST_F(GetCountryPlayerTest, ALocationServiceThatNeverSettlesIsGivenUpAfterTwentySeconds) {
    struct Case {
        const char* what;
        int initializingPolls;
        LocationServiceStatus afterwards;
        int requests;
    };
    for (const Case& c : {Case{"settles late", 10, LocationServiceStatus::running, 1},
                          Case{"never settles", 1000000, LocationServiceStatus::running, 0},
                          Case{"fails", 3, LocationServiceStatus::failed, 0}}) {
        SCOPED_TRACE(c.what);
        SaveLoadData::SaveData("CodeCountry", "FR", true);
        // Set anew for each case, because status() counts it down during a run. Ten one-second
        // polls end within the twenty-second limit, while a million outlast it.
        location->initializingPolls = c.initializingPolls;
        location->afterwards = c.afterwards;
        const int before = Requests();
        const int stopsBefore = location->stops;
        const double started = engine.time.time;
        RunDetection();
        EXPECT_EQ(Requests() - before, c.requests);
        // The service is stopped once in each case, including those that send no request.
        EXPECT_EQ(location->stops - stopsBefore, 1);
        EXPECT_EQ(Stored(), c.requests ? "VN" : "FR");
        if (c.initializingPolls > 20) {
            // Measured on the engine's clock. The tolerance of 0.1 s is six frames of 1/60 s.
            EXPECT_NEAR(engine.time.time - started, 20.0, 0.1);
        }
    }
}

TEST_F(GetCountryPlayerTest, TheAccessKeyNeverReachesTheLog) {
    const std::string logPath = dir / "engine.log";
    Log::OpenFile(logPath);
    key = "SECRET-KEY-42";
    // The two runs fail at different points, first on the HTTP status and then on the XML, so both
    // failure paths get a chance to write the address.
    Respond(kVietnam, 403, 0);
    RunDetection();
    Respond("<broken", 200, 0);
    RunDetection();
    Log::CloseFile();
    std::stringstream log;
    log << std::ifstream(logPath).rdbuf();
    // Shows that the requests were logged at all; otherwise an empty log would pass the check
    // below. That check looks for just the start of the key, so a shortened key would be found
    // too.
    EXPECT_NE(log.str().find("/maps/api/geocode/xml"), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("SECRET"), std::string::npos) << log.str();
}

}  // namespace
}  // namespace tb::testing
