/*
 * Saves a country code in two steps: Start derives one from the device language when none is
 * saved, then LocationRoutine tries to replace it with a geocoded one. The routine waits for the
 * location service, takes one position, stops the service and only then sends the web request. A
 * failure at any of these stages leaves the saved code as it was. locationStarted_ tells OnDisable
 * whether the service still has to be stopped.
 */
#include "state/GetCountryPlayer.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/device/LocationService.h"
#include "platform/device/SystemLanguage.h"
#include "platform/web/WebSystem.h"
#include "platform/web/XmlDocument.h"
#include "state/SaveLoadData.h"

namespace tb {
namespace {

constexpr const char* kNull = "Null";
// One-second waits, so the service gets about 20 seconds to come up.
constexpr int kLocationWaits = 20;

// A variable that is set but empty counts as unset and gives the fallback.
std::string Setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// Shortest round-trip decimal text; to_chars never uses the locale's decimal comma.
std::string Coordinate(double value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "0";
}

// Percent-encodes every byte outside the unreserved URL characters: "a+b" becomes "a%2Bb", since
// '+' is 0x2B. The loop reads unsigned char because a negative char would index outside kHex.
std::string QueryEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

// std::less<> lets ToCountryCode search with a string_view without building a string. Keys must
// match exactly: "english" is not found and gives "Null".
const std::map<std::string, std::string, std::less<>> GetCountryPlayer::COUTRY_CODES{
    {"Afrikaans", "ZA"},
    {"Arabic", "SA"},
    {"Basque", "US"},
    {"Belarusian", "BY"},
    {"Bulgarian", "BJ"},
    {"Catalan", "ES"},
    {"Chinese", "CN"},
    {"Czech", "HK"},
    {"Danish", "DK"},
    {"Dutch", "BE"},
    {"English", "US"},
    {"Estonian", "EE"},
    {"Faroese", "FU"},
    {"Finnish", "FI"},
    {"French", "FR"},
    {"German", "DE"},
    {"Greek", "JR"},
    {"Hebrew", "IL"},
    {"Hungarian", "HU"},
    {"Icelandic", "IS"},
    {"Indonesian", "ID"},
    {"Italian", "IT"},
    {"Japanese", "JP"},
    {"Korean", "KR"},
    {"Latvian", "LV"},
    {"Lithuanian", "LT"},
    {"Norwegian", "NO"},
    {"Polish", "PL"},
    {"Portuguese", "PT"},
    {"Romanian", "RO"},
    {"Russian", "RU"},
    {"Serbo-Croatian", "SP"},
    {"Slovak", "SK"},
    {"Slovenian", "SI"},
    {"Spanish", "ES"},
    {"Swedish", "SE"},
    {"Thai", "TH"},
    {"Turkish", "TR"},
    {"Ukrainian", "UA"},
    {"Vietnamese", "VN"},
    {"Chinese (simplified)", "CN"},
    {"Chinese (traditional)", "CN"},
    {"unknown", kNull},
};

// The environment is read once per component, at construction; later changes to it do not reach an
// existing one.
GetCountryPlayer::GetCountryPlayer()
    : geocodingAddress(Setting("TRUNDLEBOLT_GEOCODING_ADDRESS", "https://maps.googleapis.com")),
      geocodingKey(Setting("TRUNDLEBOLT_GEOCODING_KEY", "")) {}

std::string GetCountryPlayer::ToCountryCode(std::string_view language) {
    auto it = COUTRY_CODES.find(language);
    return it == COUTRY_CODES.end() ? kNull : it->second;
}

std::string GetCountryPlayer::GeocodingRequest(const LocationInfo& at) const {
    // Trailing slashes are removed because the path added next begins with one.
    std::string address = geocodingAddress;
    while (!address.empty() && address.back() == '/') address.pop_back();
    // Latitude comes first: 48.5 and 2.25 give "latlng=48.5,2.25".
    address += "/maps/api/geocode/xml?latlng=" + Coordinate(at.latitude) + "," + Coordinate(at.longitude) +
               "&sensor=true";
    // Encoded because a raw '&' or '#' in the key would end the parameter early.
    if (!geocodingKey.empty()) address += "&key=" + QueryEncode(geocodingKey);
    return address;
}

std::string GetCountryPlayer::CountryFromAnswer(std::string_view xml) {
    std::string error;
    const auto document = XmlDocument::Parse(xml, error);
    if (!document) {
        Log::Error("GetCountryPlayer: the geocoding answer is not XML (" + error + "); the country stays");
        return "";
    }
    const std::string_view status = document->FindFirst("status").text();
    if (status != "OK") {
        Log::Warning("GetCountryPlayer: geocoding status \"" + std::string(status) + "\"; the country stays");
        return "";
    }
    // Only the first result is searched. A component with short name "75001" and type
    // "postal_code" is passed over; one with "FR" and "country" ends the search.
    for (const XmlElement& component : document->FindFirst("result").children()) {
        if (component.name() != "address_component") continue;
        // Each component names its own code: a country component without a short name must not
        // inherit the previous component's.
        std::string candidate;
        bool country = false;
        // All parts are read before deciding, as the type may stand before or after the short name
        // and a component may have several types.
        for (const XmlElement& part : component.children()) {
            if (part.name() == "short_name") candidate = part.text();
            if (part.name() == "type" && part.text() == "country") country = true;
        }
        if (!country) continue;
        // The code is stored and later sent to the score server: anything but two letters is an
        // answer we do not understand (one once carried 200,000 characters).
        const bool twoLetters = candidate.size() == 2 &&
                                std::isalpha(static_cast<unsigned char>(candidate[0])) &&
                                std::isalpha(static_cast<unsigned char>(candidate[1]));
        // Only the length is logged, never the text. Accepted letters keep the case they came in.
        if (!twoLetters) {
            Log::Warning("GetCountryPlayer: the geocoded country code is not two letters (" +
                         std::to_string(candidate.size()) + " bytes); the country stays");
            return "";
        }
        return candidate;
    }
    return "";
}

void GetCountryPlayer::Start() {
    // A stored "Null" counts as no code, so the language is tried again at each start until it
    // yields one.
    const std::string stored = SaveLoadData::LoadData(nameVarCodeCountry, true);
    if (stored.empty() || stored == kNull)
        SaveLoadData::SaveData(nameVarCodeCountry, ToCountryCode(SystemLanguage::Current()), true);
    // Checked after the language step, so a player who has location switched off still gets a
    // code.
    if (!LocationService::Of(engine()).isEnabledByUser()) return;
    StartRoutine(LocationRoutine());
}

void GetCountryPlayer::OnDisable() {
    // The routine stops with this object; the service must not be left running.
    if (locationStarted_) LocationService::Of(engine()).Stop();
    locationStarted_ = false;
}

Routine GetCountryPlayer::LocationRoutine() {
    LocationService& location = LocationService::Of(engine());
    location.Start();
    // Set with no wait since Start, so an OnDisable during any later wait knows the service is
    // running.
    locationStarted_ = true;
    int maxWait = kLocationWaits;
    while (location.status() == LocationServiceStatus::initializing && maxWait > 0) {
        co_await WaitSeconds(1);
        --maxWait;
    }
    // A service that neither runs nor failed has no position to give either.
    if (maxWait < 1 || location.status() != LocationServiceStatus::running) {
        location.Stop();
        locationStarted_ = false;
        co_return;
    }
    // The position is copied before the service stops, and the flag is cleared before the web
    // wait, so OnDisable during that wait does not stop the service again.
    const LocationInfo at = location.lastData();
    location.Stop();
    locationStarted_ = false;

    WebRequestOptions options;
    options.timeoutSeconds = requestTimeout;
    // Caps the answer at 1 MiB.
    options.maxBytes = 1024 * 1024;
    // The access key is in the address: a redirect would hand it to whoever the answer names.
    if (!geocodingKey.empty()) options.maxRedirects = 0;
    const WebRequestRef request = WebSystem::Of(engine()).Get(GeocodingRequest(at), options);
    co_await WaitForRequest(request);
    if (!request->error().empty()) co_return;  // logged by the web layer
    const std::string code = CountryFromAnswer(request->text());
    // An empty code means the answer gave no usable country, and saving it would wipe the earlier
    // one.
    if (!code.empty()) SaveLoadData::SaveData(nameVarCodeCountry, code, true);
}

void GetCountryPlayer::Describe(TypeDescriber<GetCountryPlayer>& d) {
    d.Field("nameVarCodeCountry", &GetCountryPlayer::nameVarCodeCountry)
        .Field("requestTimeout", &GetCountryPlayer::requestTimeout);
}

TB_COMPONENT(GetCountryPlayer)

}  // namespace tb
