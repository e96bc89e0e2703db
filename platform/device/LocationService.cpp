/*
 * Finds or installs an engine's location service and turns a text setting into fixed coordinates.
 * The first lookup on an engine without a service adds one built from the environment. The text is
 * parsed strictly: one bad half drops both, and the service is then built without coordinates.
 * Start reads only that outcome.
 */
#include "platform/device/LocationService.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace tb {
namespace {

constexpr const char* kSetting = "TRUNDLEBOLT_LOCATION";

// Trims spaces and one leading plus, which from_chars does not accept. The whole remainder must be
// a finite number, so "1.5x", "inf" and an empty field give nullopt.
std::optional<double> ParseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    // from_chars reads the C locale's full stop whatever the process locale says.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

LocationService& LocationService::Of(Engine& engine) {
    if (auto* service = engine.GetSystem<LocationService>()) return *service;
    return *engine.AddSystem<LocationService>(FixedLocationService::FromSettings());
}

std::optional<LocationInfo> FixedLocationService::ParseCoordinates(std::string_view text) {
    // Splits at the first comma, so "1,2,3" leaves "2,3" as the longitude, which the number parser
    // rejects.
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto latitude = ParseNumber(text.substr(0, comma));
    const auto longitude = ParseNumber(text.substr(comma + 1));
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return std::nullopt;
    return LocationInfo{*latitude, *longitude};
}

std::unique_ptr<FixedLocationService> FixedLocationService::FromSettings() {
    const char* value = std::getenv(kSetting);
    if (!value || !*value) return std::make_unique<FixedLocationService>(std::nullopt);
    auto coordinates = ParseCoordinates(value);
    if (!coordinates) {
        Log::Error(std::string(kSetting) +
                   " is not \"latitude,longitude\" in decimal degrees; the location service stays off");
    }
    return std::make_unique<FixedLocationService>(coordinates);
}

void FixedLocationService::Start() {
    // There is nothing to wait for, so the status goes straight to its final value and skips
    // initializing.
    status_ = coordinates_ ? LocationServiceStatus::running : LocationServiceStatus::failed;
}

}  // namespace tb
