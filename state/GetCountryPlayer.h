#pragma once
// The player's country, for the country table of the score service: guessed from the device's
// language the first time, and replaced by the country of the device's position (reverse
// geocoding) on every start at which the player allows location services. The code is kept
// enciphered under "CodeCountry".
//
// The geocoding service is a deployment setting: TRUNDLEBOLT_GEOCODING_ADDRESS (scheme and host,
// default "https://maps.googleapis.com") and its access key TRUNDLEBOLT_GEOCODING_KEY, which is
// sent with the request and never logged or dumped.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

struct LocationInfo;

class GetCountryPlayer : public Component {
public:
    GetCountryPlayer();

    std::string nameVarCodeCountry = "CodeCountry";
    float requestTimeout = 10;  // seconds the geocoding answer may take
    std::string geocodingAddress;
    std::string geocodingKey;  // not a scene field: it stays out of scene data and the state dump

    // Device language ("Czech") → the code stored and sent to the score service ("HK").
    static const std::map<std::string, std::string, std::less<>> COUTRY_CODES;
    // The table's code; "Null" for a language the table lacks.
    static std::string ToCountryCode(std::string_view language);

    // The geocoding request for a position, coordinates written with a full stop.
    std::string GeocodingRequest(const LocationInfo& at) const;
    // The country code of a geocoding answer: the short name of the first result's component
    // whose type is "country"; "" when the status is not "OK", there is no such component, or the
    // answer is not XML (logged).
    static std::string CountryFromAnswer(std::string_view xml);

    void Start() override;
    void OnDisable() override;

    static void Describe(TypeDescriber<GetCountryPlayer>& d);

private:
    Routine LocationRoutine();
    bool locationStarted_ = false;
};

}  // namespace tb
